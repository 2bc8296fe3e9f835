/*
** action_names.cpp: the names the actions mode adds, looked up in small
** tables: they are asked only for names the main tables did not know.
*/
#include "markup/action_names.h"

#include "core/proc_record.h"
#include "core/text_utils.h"

namespace wml {

namespace {

struct ActionName {
    const char* name;
    uint8_t id;
};

constexpr ActionName kElements[] = {
    {"do", EL_DO},
    {"go", EL_GO},
    {"prev", EL_PREV},
    {"refresh", EL_REFRESH},
    {"noop", EL_NOOP},
    {"postfield", EL_POSTFIELD},
    {"setvar", EL_SETVAR},
    {"onevent", EL_ONEVENT},
    {"timer", EL_TIMER},
    {"template", EL_TEMPLATE},
    {"fieldset", EL_FIELDSET},
    {"optgroup", EL_OPTGROUP},
};

constexpr NameCode kAttributes[] = {
    {"label", ATTRID_LABEL},
    {"onpick", ATTRID_ONPICK},
    {"emptyok", ATTRID_EMPTYOK},
    {"ivalue", ATTRID_IVALUE},
    {"iname", ATTRID_INAME},
    {"ontimer", ATTRID_ONTIMER},
    {"onenterforward", ATTRID_ONENTERFORWARD},
    {"onenterbackward", ATTRID_ONENTERBACKWARD},
};

/* The whole-tag reader takes a word that begins with no letter for no
** attribute name without looking it up (markup/attribute_tag.cpp). */
static_assert(NamesBeginWithLetters(kAttributes), "an attribute name that begins with no letter");

/* A name ends where a tag word would end it. */
bool EndsName(uint8_t c) {
    return c == 0 || IsBlank(c) || c == '/' || c == '>' || c == '<' || c == '=' || c == '!' || c == '"' || c == '\'';
}

/* name[0, n) against a lower-case word, ASCII case folded. */
bool SameFolded(const uint8_t* name, uint32_t n, const char* word) {
    uint32_t i = 0;
    for (; i < n; ++i)
        if (word[i] == 0 || AsciiFold(name[i]) != static_cast<uint8_t>(word[i])) return false;
    return word[i] == 0;
}

} // namespace

uint8_t ActionElementOfTag(const uint8_t* text, uint8_t* pad) {
    if (text[0] != '<') return EL_NONE;
    uint32_t at = 1;
    if (text[at] == '/') ++at;
    const uint8_t* name = text + at;
    uint32_t n = 0;
    while (n < 16 && !EndsName(name[n])) ++n;
    if (n == 0 || !EndsName(name[n])) return EL_NONE;
    if (SameFolded(name, n, "anchor")) {
        *pad = TOKEN_PAD_ANCHOR;
        return EL_A;
    }
    for (const ActionName& e : kElements)
        if (SameFolded(name, n, e.name)) return e.id;
    return EL_NONE;
}

uint16_t LookupActionAttribute(const char* name) {
    uint32_t n = 0;
    while (n < 32 && name[n] != 0) ++n;
    if (name[n] != 0) return 0;
    return LookupActionAttributeBytes(reinterpret_cast<const uint8_t*>(name), n);
}

uint16_t LookupActionAttributeBytes(const uint8_t* name, uint32_t length) {
    for (const NameCode& a : kAttributes)
        if (SameFolded(name, length, a.name)) return a.code;
    return 0;
}

} // namespace wml
