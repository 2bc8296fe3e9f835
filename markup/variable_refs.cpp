/*
** variable_refs.cpp: reading a variable reference.
*/
#include "markup/variable_refs.h"

#include "core/text_utils.h"

namespace wml {

namespace {

constexpr bool StartsName(uint8_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
constexpr bool InName(uint8_t c) { return StartsName(c) || (c >= '0' && c <= '9'); }

/* The conversion named by s[0, n), 0xFF when it names none. */
uint8_t ConversionOf(const uint8_t* s, uint32_t n) {
    // The longest spelling, escape, has six letters, so a word of eight bytes or more matches none
    // and is refused; the zero fill keeps the copy terminated for the comparison.
    char word[8] = {};
    if (n == 0 || n >= sizeof word) return 0xFF;
    for (uint32_t i = 0; i < n; ++i) word[i] = static_cast<char>(AsciiFold(s[i]));
    const struct {
        const char* name;
        uint8_t conversion;
    } kNames[] = {{"e", CONVERT_ESCAPE},       {"escape", CONVERT_ESCAPE}, {"u", CONVERT_UNESCAPE},
                  {"unesc", CONVERT_UNESCAPE}, {"n", CONVERT_NONE},        {"noesc", CONVERT_NONE}};
    for (const auto& k : kNames)
        if (CompareFolded(word, k.name) == 0) return k.conversion;
    return 0xFF;
}

} // namespace

bool ParseVariableRef(const uint8_t* s, uint32_t n, VariableRef* ref) {
    // Two bytes at least, since s[1] is read next.
    if (n < 2 || s[0] != '$') return false;
    uint32_t at = 1;
    const bool braced = s[at] == '(';
    if (braced) ++at;
    const uint32_t nameStart = at;
    if (at >= n || !StartsName(s[at])) return false;
    while (at < n && InName(s[at])) ++at;
    const uint32_t nameLength = at - nameStart;
    if (nameLength > VARIABLE_NAME_MAX) return false;
    uint8_t conversion = CONVERT_NONE;
    if (braced) {
        // Only the braced form takes a conversion: "$ab:e" ends before its colon, with length 3.
        if (at < n && s[at] == ':') {
            const uint32_t start = ++at;
            while (at < n && InName(s[at])) ++at;
            // An empty conversion, as in "$(ab:)", has length 0 and makes the whole reference
            // invalid.
            conversion = ConversionOf(s + start, at - start);
            if (conversion == 0xFF) return false;
        }
        if (at >= n || s[at] != ')') return false;
        ++at;
    }
    // ref is written only on success. "$(ab:u)" gives length 7, nameStart 2, nameLength 2 and
    // CONVERT_UNESCAPE.
    ref->length = at;
    ref->nameStart = nameStart;
    ref->nameLength = nameLength;
    ref->conversion = conversion;
    return true;
}

} // namespace wml
