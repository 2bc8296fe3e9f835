/*
** windows_console.cpp: the standard streams in binary mode, so that the C
** runtime neither adds a carriage return before each line feed it writes
** (the output and the messages are the same bytes as on POSIX) nor drops
** those it reads. (Windows has no SIGPIPE: a closed pipe already comes
** back as EPIPE from the write.) Whether a stream is a console, from
** _isatty.
*/
#include "wmlhost/platform/platform.h"

#include <fcntl.h>
#include <io.h>

namespace platform {

void PrepareStandardStreams() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

bool IsTerminal(std::FILE* stream) { return _isatty(_fileno(stream)) != 0; }

} // namespace platform
