/*
** escape_table.cpp: the ISO 2022 escape sequences the decoder follows.
**
** The Japanese designations take effect at once (ISO-2022-JP switches with
** the escape itself); the Chinese and Korean ones only designate a set, which
** SO or a single shift then brings into use. "$)C" is the ISO-2022-KR
** announcement, whose shifted text falls back to the base at the end of the
** line. The order matters only in that the search stops at the first match.
*/
#include "input/decoder.h"

namespace wml {

const EscapeEntry EscapeTable[ESCAPE_ENTRIES] = {
    {1, {'N', 0, 0}, ESC_TO_G2 | ESC_SINGLE_SHIFT, 0},
    {1, {'O', 0, 0}, ESC_TO_G3 | ESC_SINGLE_SHIFT, 0},
    {2, {'(', 'B', 0}, ESC_TO_BASE, 0},
    {2, {'(', 'J', 0}, ESC_G1 | ESC_TO_G1, CHARSET_JIS_ROMAN},
    {2, {'$', '@', 0}, ESC_G1 | ESC_TO_G1, CHARSET_JIS_X0208},
    {2, {'$', 'B', 0}, ESC_G1 | ESC_TO_G1, CHARSET_JIS_X0208},
    {3, {'$', ')', 'A'}, ESC_G1, CHARSET_GB2312},
    {3, {'$', ')', 'C'}, ESC_G1 | ESC_BASE_AT_BREAK, CHARSET_EUC_KR},
    {3, {'$', ')', 'E'}, ESC_G1, CHARSET_NONE},
    {3, {'$', ')', 'G'}, ESC_G1, CHARSET_BIG5},
    {3, {'$', '*', 'H'}, ESC_G2, CHARSET_BIG5},
    {3, {'$', '+', 'I'}, ESC_G3, CHARSET_BIG5},
    {3, {'$', '+', 'J'}, ESC_G3, CHARSET_BIG5},
    {3, {'$', '+', 'K'}, ESC_G3, CHARSET_BIG5},
    {3, {'$', '+', 'L'}, ESC_G3, CHARSET_BIG5},
    {3, {'$', '+', 'M'}, ESC_G3, CHARSET_BIG5},
};

} // namespace wml
