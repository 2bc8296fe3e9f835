/*
** charset.h: the filter's charset codes, the host's identifier for each, and
** the few rules that move the current code outside the decoder.
**
** A charset code is 16 bits, kept in SaveData, so a resumed read continues
** in the code it stopped in. Its bits 0x6000 mark the multi-byte families.
** The host never sees these codes: every switch is announced to it through
** HostCharsetOf, since the code values handed over mean nothing without it.
*/
#ifndef WML_FILTER_CORE_CHARSET_H
#define WML_FILTER_CORE_CHARSET_H

#include <cstdint>

#include "core/proc_record.h"

namespace wml {

/* Charset codes the decoder knows by value. */
enum : uint16_t {
    CHARSET_NONE = 0x0000,
    /* What a charset name the name table does not know selects (and its
    ** one spelling of UTF-8, UNICODE-1-1-UTF-8, which is not decoded as
    ** UTF-8 either): bytes as in US-ASCII, 0x80-0x9F through the C1 table,
    ** announced as the host's default set. No file type starts in it. */
    CHARSET_UNKNOWN_NAME = 0x1000,
    CHARSET_US_ASCII = 0x9000,
    CHARSET_JIS_ROMAN = 0x9002,
    CHARSET_WINDOWS_1250 = 0x8001,
    CHARSET_WINDOWS_1251 = 0x800A,
    CHARSET_ISO_8859_1 = 0x800C,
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
    /* Ours: UTF-8 read whole, in the UTF-8 mode only. The decoder passes
    ** every byte on as it is (the host decodes the sequences), so it sits
    ** with the single-byte codes: no multi-byte bits, and not the 0x1000
    ** family whose C1 bytes are mapped. */
    CHARSET_UTF8_WHOLE = 0x8800,
};

/* What the host hears for CHARSET_UTF8_WHOLE: "UTF8" as four bytes. */
enum : uint32_t { HOST_CHARSET_UTF8 = 0x55544638u };

/* The host's identifier for a charset code; codes the host has no
** identifier of its own for are announced as its default set. */
uint32_t HostCharsetOf(uint16_t code);

/* Tells the host the current encoding: SOSetCharset(HostCharsetOf(charset)).
** Nothing while rec->charsetQuiet is set: a look-ahead that will undo its
** switches has nothing to tell. Every announcement, the decoder's, the META
** declaration's and the shift resets below, comes through here. */
void AnnounceCharset(ProcRecord* rec);

/* The base code returns after a single shift, announced; both decoder
** flags are cleared. */
void ReturnFromSingleShift(ProcRecord* rec);

/* After a shown character: a single shift held for that one character, so
** the base code returns (and is announced). Nothing when no shift is on:
** inline, since it follows every character shown, and then costs one test
** of the flags word. */
inline void EndSingleShift(ProcRecord* rec) {
    if ((rec->save.flags & FLAG_SINGLE_SHIFT) != 0) ReturnFromSingleShift(rec);
}

/* At a paragraph break: a code that was to hold to the end of the line
** gives way to the base code (announced). Nothing when none is pending. */
void EndLineShift(ProcRecord* rec);

} // namespace wml

#endif
