/*
** windows_file.cpp: 64-bit file positions with _fseeki64 and _ftelli64
** (the C runtime's fseek and ftell stop at 2 GB).
*/
#include "wmlhost/platform/platform.h"

namespace platform {

int SeekFile(std::FILE* file, int64_t offset, int origin) { return _fseeki64(file, offset, origin); }

int64_t TellFile(std::FILE* file) { return _ftelli64(file); }

} // namespace platform
