/*
** posix_console.cpp: the standard streams pass bytes as they are; only
** SIGPIPE is turned off, so that a closed pipe on standard output comes
** back as EPIPE from the write, which the program ends on quietly. And
** whether a stream is a terminal, from isatty, and a terminal's width, the
** kernel's (TIOCGWINSZ).
*/
#include "wmlhost/platform/platform.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <csignal>

namespace platform {

void PrepareStandardStreams() { std::signal(SIGPIPE, SIG_IGN); }

bool IsTerminal(std::FILE* stream) { return ::isatty(::fileno(stream)) != 0; }

unsigned TerminalColumns(std::FILE* f) {
    int fd = fileno(f);
    if (fd < 0 || isatty(fd) == 0) return 0;
    struct winsize size = {};
    if (ioctl(fd, TIOCGWINSZ, &size) != 0) return 0;
    return size.ws_col;
}

} // namespace platform
