/*
** posix_console.cpp: the standard streams pass bytes as they are; only
** SIGPIPE is turned off, so that a closed pipe on standard output comes
** back as EPIPE from the write, which the program ends on quietly. And
** whether a stream is a terminal, from isatty.
*/
#include "wmlhost/platform/platform.h"

#include <unistd.h>

#include <csignal>

namespace platform {

void PrepareStandardStreams() { std::signal(SIGPIPE, SIG_IGN); }

bool IsTerminal(std::FILE* stream) { return ::isatty(::fileno(stream)) != 0; }

} // namespace platform
