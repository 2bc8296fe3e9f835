/*
** c1_table.cpp: the bytes 0x80-0x9F as Unicode, for the two single-byte
** codes whose text is passed on as Unicode rather than as code values.
**
** This is windows-1252 with five places changed: 0x80 and 0x8E give nothing,
** 0x84 is a second right double quote and 0x88 a caret (U+2038) instead of
** the modifier circumflex, and 0x9E gives nothing. A 0 means the byte is
** dropped.
*/
#include "input/decoder.h"

namespace wml {

const uint16_t C1Table[32] = {
    0,      0,      0x201A, 0x0192, 0x201D, 0x2026, 0x2020, 0x2021, /* 0x80 */
    0x2038, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0,      0,      /* 0x88 */
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, /* 0x90 */
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0,      0x0178, /* 0x98 */
};

} // namespace wml
