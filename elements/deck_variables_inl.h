/*
** deck_variables_inl.h: the conversions of a variable's value, written
** where its callers can have them inline.
*/
#ifndef WML_ELEMENTS_DECK_VARIABLES_INL_H
#define WML_ELEMENTS_DECK_VARIABLES_INL_H

#include "core/text_utils.h"
#include "markup/variable_refs.h"

namespace wml {

namespace deck_variables_detail {
/* What a URL keeps unescaped. */
constexpr bool Unreserved(uint8_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.' || c == '~';
}
} // namespace deck_variables_detail

template <typename Put> void ConvertValue(const uint8_t* value, uint8_t conversion, Put put) {
    static const char kHex[] = "0123456789ABCDEF";
    for (const uint8_t* p = value; *p != 0; ++p) {
        const uint8_t c = *p;
        if (conversion == CONVERT_ESCAPE && !deck_variables_detail::Unreserved(c)) {
            put(static_cast<uint8_t>('%'));
            put(static_cast<uint8_t>(kHex[c >> 4]));
            put(static_cast<uint8_t>(kHex[c & 0x0Fu]));
        } else if (conversion == CONVERT_UNESCAPE && c == '%' && HexDigitValue(p[1]) >= 0 && HexDigitValue(p[2]) >= 0) {
            put(static_cast<uint8_t>(HexDigitValue(p[1]) * 16 + HexDigitValue(p[2])));
            p += 2;
        } else {
            put(c);
        }
    }
}

} // namespace wml

#endif
