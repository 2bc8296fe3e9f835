/*
** xml_references.cpp: decoding character references.
*/
#include "wmlhost/html/xml_references.h"

#include <cstdint>

namespace {

const struct {
    const char32_t* name;
    char32_t ch;
} kNamed[] = {
    {U"amp", U'&'}, {U"lt", U'<'}, {U"gt", U'>'}, {U"quot", U'"'}, {U"apos", U'\''}, {U"nbsp", 0xA0}, {U"shy", 0xAD},
};

/* The digits of a numeric reference in base (10 or 16); false for none, a
** stray character, or a value past U+10FFFF. */
bool ReadNumber(const std::u32string& digits, unsigned base, char32_t* out) {
    if (digits.empty() || digits.size() > 8) return false;
    uint32_t v = 0;
    for (char32_t d : digits) {
        uint32_t k;
        if (d >= U'0' && d <= U'9')
            k = d - U'0';
        else if (base == 16 && d >= U'a' && d <= U'f')
            k = d - U'a' + 10;
        else if (base == 16 && d >= U'A' && d <= U'F')
            k = d - U'A' + 10;
        else
            return false;
        v = v * base + k;
        if (v > 0x10FFFF) return false;
    }
    if (v == 0 || (v >= 0xD800 && v <= 0xDFFF)) return false;
    *out = static_cast<char32_t>(v);
    return true;
}

/* The character the reference body (between '&' and ';') stands for. */
bool Resolve(const std::u32string& body, char32_t* out) {
    if (body.size() >= 2 && body[0] == U'#') {
        if (body[1] == U'x' || body[1] == U'X') return ReadNumber(body.substr(2), 16, out);
        return ReadNumber(body.substr(1), 10, out);
    }
    for (const auto& n : kNamed)
        if (body == n.name) {
            *out = n.ch;
            return true;
        }
    return false;
}

} // namespace

std::u32string DecodeReferences(const std::u32string& value) {
    std::u32string out;
    size_t i = 0;
    while (i < value.size()) {
        if (value[i] != U'&') {
            out += value[i++];
            continue;
        }
        /* The longest reference is a numeric one of eight hex digits. */
        size_t semi = value.find(U';', i + 1);
        char32_t c = 0;
        if (semi != std::u32string::npos && semi - i <= 11 && Resolve(value.substr(i + 1, semi - i - 1), &c)) {
            out += c;
            i = semi + 1;
        } else {
            out += value[i++];
        }
    }
    return out;
}
