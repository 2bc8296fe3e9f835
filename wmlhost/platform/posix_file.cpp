/*
** posix_file.cpp: 64-bit file positions with fseeko and ftello.
*/
#include "wmlhost/platform/platform.h"

namespace platform {

int SeekFile(std::FILE* file, int64_t offset, int origin) { return fseeko(file, offset, origin); }

int64_t TellFile(std::FILE* file) { return ftello(file); }

} // namespace platform
