/*
** posix_file.cpp: 64-bit file positions with fseeko and ftello, what a
** stream is open on, and temporary files from tmpfile.
*/
#include "wmlhost/platform/platform.h"

#include <sys/stat.h>

namespace platform {

int SeekFile(std::FILE* file, int64_t offset, int origin) { return fseeko(file, offset, origin); }

int64_t TellFile(std::FILE* file) { return ftello(file); }

bool IsRegularFile(std::FILE* file) {
    struct stat st;
    return ::fstat(fileno(file), &st) == 0 && S_ISREG(st.st_mode);
}

/* tmpfile unlinks the file at once: nothing is left behind, whatever ends
** the program. */
std::FILE* TemporaryFile() { return std::tmpfile(); }

} // namespace platform
