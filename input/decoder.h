/*
** decoder.h: bytes of the current encoding to 16-bit character codes.
*/
#ifndef WML_INPUT_DECODER_H
#define WML_INPUT_DECODER_H

#include <cstdint>

#include "filter/proc_record.h"

/* Charset codes the decoder knows by value. */
enum : uint16_t {
    CHARSET_NONE = 0x0000,
    CHARSET_UTF8 = 0x1000,
    CHARSET_US_ASCII = 0x9000,
    CHARSET_JIS_ROMAN = 0x9002,
    CHARSET_WINDOWS_1250 = 0x8001,
    CHARSET_WINDOWS_1251 = 0x800A,
    CHARSET_KOI8_R = 0x800B,
    CHARSET_EUC_JP = 0x2004,
    CHARSET_SHIFT_JIS = 0x2005,
    CHARSET_BIG5 = 0x2006,
    CHARSET_CHINESE_EUC = 0x2007,
    CHARSET_GB2312 = 0x2008,
    CHARSET_EUC_KR = 0x2009,
    CHARSET_ISO_2022_KR = 0x201C,
    CHARSET_ISO_2022_JP = 0x401B,
    CHARSET_JIS_X0208 = 0x4003,
    CHARSET_MULTI_BYTE_BITS = 0x6000,
};

/* The next character: END_OF_INPUT (0xFFFF) at the end, 0 for input that
** yields no character (a shift, an escape sequence, NUL, a C1 byte mapped to
** nothing), else the code. Double-byte codes are lead * 256 + trail. */
uint16_t NextChar(ProcRecord* rec);

/* A JIS X 0208 row/cell pair as a Shift-JIS code. */
uint16_t JisToSjis(uint16_t j1, uint16_t j2);

/* Tells the host the current encoding: SOSetCharset(HostCharsetOf(charset)). */
void AnnounceCharset(ProcRecord* rec);

#endif
