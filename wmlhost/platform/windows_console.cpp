/*
** windows_console.cpp: the standard streams in binary mode, so that the C
** runtime neither adds a carriage return before each line feed it writes
** (the output and the messages are the same bytes as on POSIX) nor drops
** those it reads. (Windows has no SIGPIPE: a closed pipe already comes
** back as EPIPE from the write.) Whether a stream is a console, from
** _isatty; a console's width is its window's.
*/
#include "wmlhost/platform/platform.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace platform {

void PrepareStandardStreams() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

bool IsTerminal(std::FILE* stream) { return _isatty(_fileno(stream)) != 0; }

unsigned TerminalColumns(std::FILE* f) {
    int fd = _fileno(f);
    if (fd < 0 || _isatty(fd) == 0) return 0;
    HANDLE console = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (console == INVALID_HANDLE_VALUE || GetConsoleScreenBufferInfo(console, &info) == 0) return 0;
    int columns = info.srWindow.Right - info.srWindow.Left + 1;
    return columns > 0 ? static_cast<unsigned>(columns) : 0u;
}

} // namespace platform
