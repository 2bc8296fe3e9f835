/*
** windows_console.cpp: standard output in binary mode, so that the C
** runtime adds no carriage return before each line feed.
*/
#include "wmlhost/platform/platform.h"

#include <fcntl.h>
#include <io.h>

namespace platform {

void PrepareStandardOutput() { _setmode(_fileno(stdout), _O_BINARY); }

} // namespace platform
