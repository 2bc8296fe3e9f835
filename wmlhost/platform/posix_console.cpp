/*
** posix_console.cpp: standard output needs no setting up; it writes bytes
** as they are.
*/
#include "wmlhost/platform/platform.h"

namespace platform {

void PrepareStandardOutput() {}

} // namespace platform
