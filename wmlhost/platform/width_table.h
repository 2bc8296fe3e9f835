/*
** width_table.h: display widths as ranges, made from glibc's wcwidth by
** tools/gen_width_table.py, for where the C library cannot say: the Windows
** C runtime has no wcwidth, and a POSIX system may lack a UTF-8 locale.
** Only the ranges of width 0 and 2 are listed, in order; every other code
** point takes one column.
*/
#ifndef WMLHOST_PLATFORM_WIDTH_TABLE_H
#define WMLHOST_PLATFORM_WIDTH_TABLE_H

#include <cstddef>
#include <cstdint>

namespace platform {

struct WidthRange {
    uint32_t first, last;
    uint32_t width;
};

extern const WidthRange kWidthRanges[];
extern const size_t kWidthRangeCount;

/* The table's width of c: 0, 1 or 2. */
unsigned TableWidth(char32_t c);

} // namespace platform

#endif
