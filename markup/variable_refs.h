/*
** variable_refs.h: a WML variable reference as a deck writes it: $name,
** $(name) and $(name:conversion), where the conversion is e, escape, u,
** unesc, n or noesc in any case. Read only in the actions mode.
*/
#ifndef WML_MARKUP_VARIABLE_REFS_H
#define WML_MARKUP_VARIABLE_REFS_H

#include <cstdint>

namespace wml {

enum : uint32_t { VARIABLE_NAME_MAX = 64, VARIABLE_REF_MAX = VARIABLE_NAME_MAX + 12 };

/* How a value is changed where it is put in. */
enum VariableConversion : uint8_t { CONVERT_NONE = 0, CONVERT_ESCAPE = 'e', CONVERT_UNESCAPE = 'u' };

struct VariableRef {
    uint32_t length;     /* bytes of the reference, its '$' included */
    uint32_t nameStart;  /* the name, as bytes of the text */
    uint32_t nameLength; /* 1 to VARIABLE_NAME_MAX */
    uint8_t conversion;  /* VariableConversion */
};

/* The reference that s[0, n) begins with (s[0] is '$'): false when there
** is none ("$$", a lone '$', a name too long or a conversion unknown). */
bool ParseVariableRef(const uint8_t* s, uint32_t n, VariableRef* ref);

/* A byte that may stand in a reference after its '$'. */
constexpr bool IsVariableRefByte(uint8_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '(' ||
           c == ')' || c == ':';
}

} // namespace wml

#endif
