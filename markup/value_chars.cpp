/*
** value_chars.cpp: the characters a value can carry, charset by charset.
**
** - In the UTF-8 mode the value's bytes are UTF-8, which the filter widens
**   to UTF-16 for the host: every character is carried, as its sequence.
** - Where the host's identifier is its default set (the codes of the 0x1000
**   family: unknown names, US-ASCII, JIS X 0201 Roman) or ISO-8859-1, the
**   host reads a byte as the code point of the same value, so the
**   characters U+0020-U+007E and U+00A0-U+00FF are carried as one byte.
** - Every other charset is read by the host through tables the filter does
**   not carry (the Windows and Cyrillic code pages, the ISO 8859 parts, the
**   double-byte sets, whose bytes from 0x80 on begin pairs); what they all
**   read alike is printable ASCII, U+0020-U+007E, and only that is carried.
**
** Controls (C0, DEL and C1) are never carried: in a title a LF would end
** the heading's paragraph, and in a target it means nothing. Nor are
** surrogate code points, which stand for no character on their own.
*/
#include "markup/value_chars.h"

#include "core/charset.h"
#include "core/host_call.h"
#include "input/decoder.h"

namespace wml {

namespace {

constexpr bool IsControl(uint16_t code) { return code < 0x20 || (code >= 0x7F && code <= 0x9F); }

/* The charsets whose bytes the host reads as Latin-1. */
constexpr bool ReadAsLatin1(uint16_t charset) {
    return (charset & CHARSET_UNKNOWN_NAME) != 0 || charset == CHARSET_ISO_8859_1;
}

} // namespace

uint16_t HeldBytes(uint16_t charset, uint16_t code, uint8_t* out) {
    if (IsControl(code) || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    if (code < 0x80 || (code <= 0xFF && ReadAsLatin1(charset))) {
        out[0] = static_cast<uint8_t>(code);
        return 1;
    }
    if (charset != CHARSET_UTF8_WHOLE) return 0;
    if (code < 0x800) {
        out[0] = static_cast<uint8_t>(0xC0u | (code >> 6));
        out[1] = static_cast<uint8_t>(0x80u | (code & 0x3Fu));
        return 2;
    }
    out[0] = static_cast<uint8_t>(0xE0u | (code >> 12));
    out[1] = static_cast<uint8_t>(0x80u | ((code >> 6) & 0x3Fu));
    out[2] = static_cast<uint8_t>(0x80u | (code & 0x3Fu));
    return 3;
}

bool IsValuePairLead(uint16_t charset, uint8_t b) {
    DecodeFamily f = DecodeFamilyOf(charset);
    if (f == DECODE_EUC_JP || f == DECODE_JIS) f = DECODE_SHIFT_JIS;
    return IsLeadByte(f, b);
}

bool AnnouncePairCharset(uint16_t pairCharset, ProcRecord* rec) {
    if (pairCharset == 0) return false;
    const uint32_t pairs = HostCharsetOf(pairCharset);
    if (pairs == HostCharsetOf(CharsetHeld(rec))) return false;
    (void)CallHost<WML_RTN_SET_CHARSET>(rec, pairs);
    return true;
}

void EndPairCharset(ProcRecord* rec) { (void)CallHost<WML_RTN_SET_CHARSET>(rec, HostCharsetOf(CharsetHeld(rec))); }

void EmitValueText(const uint8_t* value, uint16_t pairCharset, ProcRecord* rec) {
    const bool announced = AnnouncePairCharset(pairCharset, rec);
    for (const uint8_t* p = value; *p != 0; p++) {
        if (*p == 0x0A) {
            /* A line feed ends the line, but is no point to stop at. */
            (void)CallHost<WML_RTN_EMIT_BREAK>(rec, uint32_t{WML_BREAK_PARAGRAPH}, uint32_t{0});
        } else if (pairCharset != 0 && p[1] != 0 && IsValuePairLead(pairCharset, *p)) {
            (void)CallHost<WML_RTN_EMIT_CHAR>(rec, static_cast<uint16_t>(p[0] << 8 | p[1]));
            p++;
        } else {
            (void)CallHost<WML_RTN_EMIT_CHAR>(rec, uint16_t{*p});
        }
    }
    rec->save.lastChar = 0;
    if (announced) EndPairCharset(rec);
}

} // namespace wml
