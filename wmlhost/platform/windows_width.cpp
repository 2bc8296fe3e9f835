/*
** windows_width.cpp: display widths from the table made from glibc's
** wcwidth, since the Windows C runtime has no wcwidth; the text is then the
** same bytes as on POSIX.
*/
#include "wmlhost/platform/platform.h"

#include "wmlhost/platform/width_table.h"

namespace platform {

unsigned DisplayWidth(char32_t c) {
    if (c >= 0x20 && c < 0x7F) return 1;
    return TableWidth(c);
}

} // namespace platform
