/*
** utf8.h: well-formed UTF-8 sequences, as Unicode defines them: no overlong
** forms, no surrogates, nothing above U+10FFFF.
*/
#ifndef WML_FILTER_CORE_UTF8_H
#define WML_FILTER_CORE_UTF8_H

#include <cstddef>
#include <cstdint>

namespace wml {

/* The length (1 to 4) of the well-formed sequence at s, whose code point
** goes to *cp; 0 when s[0] starts none within the n bytes given (n >= 1). */
size_t Utf8Sequence(const uint8_t* s, size_t n, uint32_t* cp);

/* A zero-terminated byte string as UTF-16: each well-formed sequence as its
** code point (a surrogate pair above U+FFFF), every other byte widened
** alone. Writes at most max units and a terminating 0 (out holds max + 1),
** never half a pair; returns the units written. */
size_t WidenUtf8(const uint8_t* s, uint16_t* out, size_t max);

} // namespace wml

#endif
