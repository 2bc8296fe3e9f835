/*
** utf8.cpp: the well-formed UTF-8 sequences.
**
** The ranges of the second byte are what rule out overlong forms (E0, F0),
** surrogates (ED) and code points above U+10FFFF (F4); every other
** continuation byte is 80-BF.
*/
#include "core/utf8.h"

#include <cstring>

namespace wml {

namespace {
bool IsContinuation(uint8_t b) { return (b & 0xC0u) == 0x80u; }
} // namespace

size_t Utf8Sequence(const uint8_t* s, size_t n, uint32_t* cp) {
    const uint8_t b0 = s[0];
    if (b0 < 0x80) {
        *cp = b0;
        return 1;
    }
    size_t len;
    uint8_t low = 0x80, high = 0xBF; /* the second byte's range */
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        if (b0 == 0xE0) low = 0xA0;
        if (b0 == 0xED) high = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        if (b0 == 0xF0) low = 0x90;
        if (b0 == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (n < len || s[1] < low || s[1] > high) return 0;
    for (size_t i = 2; i < len; ++i)
        if (!IsContinuation(s[i])) return 0;
    uint32_t v = b0 & (0xFFu >> (len + 1));
    for (size_t i = 1; i < len; ++i) v = (v << 6) | (s[i] & 0x3Fu);
    *cp = v;
    return len;
}

size_t WidenUtf8(const uint8_t* s, uint16_t* out, size_t max) {
    const size_t n = std::strlen(reinterpret_cast<const char*>(s));
    size_t i = 0, w = 0;
    while (i < n && w < max) {
        uint32_t cp = 0;
        size_t len = Utf8Sequence(s + i, n - i, &cp);
        if (len == 0) {
            out[w++] = s[i++]; /* starts no sequence: the byte alone */
        } else if (cp < 0x10000u) {
            out[w++] = static_cast<uint16_t>(cp);
            i += len;
        } else {
            if (max - w < 2) break; /* no room for the whole pair */
            cp -= 0x10000u;
            out[w++] = static_cast<uint16_t>(0xD800u + (cp >> 10));
            out[w++] = static_cast<uint16_t>(0xDC00u + (cp & 0x3FFu));
            i += len;
        }
    }
    out[w] = 0;
    return w;
}

} // namespace wml
