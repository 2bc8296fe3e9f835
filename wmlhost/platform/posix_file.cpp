/*
** posix_file.cpp: 64-bit file positions with fseeko and ftello, what a
** stream is open on, and temporary files from mkstemp in TMPDIR.
*/
#include "wmlhost/platform/platform.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace platform {

int SeekFile(std::FILE* file, int64_t offset, int origin) { return fseeko(file, offset, origin); }

int64_t TellFile(std::FILE* file) { return ftello(file); }

bool FactsOf(std::FILE* file, FileFacts* facts) {
    struct stat st;
    if (::fstat(fileno(file), &st) != 0) return false;
    facts->regular = S_ISREG(st.st_mode);
    facts->directory = S_ISDIR(st.st_mode);
    facts->size = facts->regular ? static_cast<int64_t>(st.st_size) : 0;
    return true;
}

std::string TemporaryDirectory() {
    const char* dir = std::getenv("TMPDIR");
    return dir != nullptr && dir[0] != '\0' ? std::string(dir) : std::string("/tmp");
}

/* tmpfile would ignore TMPDIR. mkstemp makes the file with a random name,
** only if no such file exists, readable by this user alone; the name goes
** at once, so nothing is left behind whatever ends the program. */
std::FILE* TemporaryFile() {
    std::string path = TemporaryDirectory();
    if (path.back() != '/') path += '/';
    path += "wmlhost-XXXXXX";
    int fd = ::mkstemp(path.data());
    if (fd < 0) return nullptr;
    ::unlink(path.c_str());
    std::FILE* f = ::fdopen(fd, "w+b");
    if (f == nullptr) {
        int error = errno;
        ::close(fd);
        errno = error;
    }
    return f;
}

} // namespace platform
