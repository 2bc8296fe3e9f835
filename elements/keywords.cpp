/*
** keywords.cpp: the two small interpreters of attribute values: the align
** keyword, and a length with its unit.
**
** A length is a number with an optional unit name (or a percentage, handed
** back negated so callers can tell it from twips), or a hexadecimal number.
** Authors write fractions ("1.5in"); the parse keeps those in hundredths
** and rounds once, after the unit conversion, so no precision is lost to an
** early truncation. Values too large for the 32-bit result saturate.
*/
#include "elements/keywords.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "core/text_utils.h"
#include "markup/attr_values.h"
#include "markup/name_tables.h"

namespace wml {

/* Sorted by name (A-Z folded) for the binary search of ParseLength. */
const UnitName kUnitTable[UNIT_TABLE_SIZE] = {
    {"cm", UNIT_CM},   {"em", UNIT_EM},        {"en", UNIT_EN},    {"in", UNIT_INCH},           {"mm", UNIT_MM},
    {"pi", UNIT_PICA}, {"pixels", UNIT_PIXEL}, {"px", UNIT_PIXEL}, {"relative", UNIT_RELATIVE},
};

namespace {
struct AlignWord {
    const char* word;
    uint16_t code;
};
/* Any other value is left alignment. */
constexpr AlignWord kAlignWords[] = {
    {"right", ALIGN_RIGHT},   {"bleedright", ALIGN_RIGHT}, {"center", ALIGN_CENTER},
    {"middle", ALIGN_CENTER}, {"just", ALIGN_JUSTIFY},     {"indent", ALIGN_JUSTIFY},
};

/* Every paragraph's align is matched against these, so each word is
** compared as a number: its bytes, A-Z folded, packed into two words with
** zeros after its end. Two texts of at most kAlignWordMax bytes, none of
** them zero, pack equal exactly when they are equal with case folded, which
** is what a folded compare of the words one after the other finds. */
constexpr uint32_t kAlignWordMax = 16;
struct PackedWord {
    uint64_t w[2];
    constexpr bool operator==(const PackedWord&) const = default;
};
constexpr void PackByte(PackedWord& p, uint32_t i, uint8_t c) {
    p.w[i / 8] |= static_cast<uint64_t>(AsciiFold(c)) << (8 * (i % 8));
}
constexpr PackedWord PackAlignWord(const char* word) {
    PackedWord p{};
    for (uint32_t i = 0; word[i] != 0; ++i) PackByte(p, i, static_cast<uint8_t>(word[i]));
    return p;
}
struct PackedAlignWord {
    PackedWord key;
    uint16_t code;
};
constexpr std::array<PackedAlignWord, std::size(kAlignWords)> PackAlignWords() {
    std::array<PackedAlignWord, std::size(kAlignWords)> t{};
    for (size_t i = 0; i < t.size(); ++i)
        t[i] = PackedAlignWord{PackAlignWord(kAlignWords[i].word), kAlignWords[i].code};
    return t;
}
constexpr std::array<PackedAlignWord, std::size(kAlignWords)> kPackedAlignWords = PackAlignWords();
constexpr bool AlignWordsFit() {
    for (const AlignWord& w : kAlignWords) {
        uint32_t n = 0;
        while (w.word[n] != 0) ++n;
        if (n > kAlignWordMax) return false;
    }
    return true;
}
static_assert(AlignWordsFit(), "an align word longer than its packed form");

constexpr uint64_t kResultMax = INT32_MAX;

bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }

int32_t Saturate(uint64_t v) { return static_cast<int32_t>(v > kResultMax ? kResultMax : v); }

/* The unit id of a unit text, or 0 when the text names none. Every unit's
** name begins with a letter, so text that does not (nothing at all, after
** a plain number) names none without the search. */
uint16_t FindUnit(const uint8_t* text) {
    const uint8_t first = AsciiFold(*text);
    if (first < 'a' || first > 'z') return 0;
    int row = FindSorted(kUnitTable, UNIT_TABLE_SIZE, reinterpret_cast<const char*>(text), CompareFolded);
    return row < 0 ? 0 : kUnitTable[row].unit;
}

/* A unit as an exact ratio num/den of twips per unit; a unit id outside
** 2-8 leaves the value as it is. */
struct Ratio {
    uint64_t num, den;
};
Ratio UnitRatio(uint16_t unit, const ProcRecord* rec) {
    switch (unit) {
    case UNIT_PICA: return {120, 1};
    case UNIT_INCH: return {1440, 1};
    case UNIT_CM: return {5669280, 10000};
    case UNIT_MM: return {3937u * 1440u, 10u * 10000u};
    case UNIT_EM: return {static_cast<uint64_t>(rec->save.emSize) * 20u, 1};
    case UNIT_PIXEL: return {15, 1};
    default: return {1, 1};
    }
}

/* A whole number of units, with the truncating steps of each unit. v is at
** most INT32_MAX, so every product fits 64 bits. */
uint64_t ConvertWhole(uint64_t v, uint16_t unit, const ProcRecord* rec) {
    if (unit == UNIT_MM) return ((v * 3937u) / 10u) * 1440u / 10000u;
    Ratio r = UnitRatio(unit, rec);
    return v * r.num / r.den;
}

/* A number in hundredths of a unit, converted and rounded to the nearest
** whole result, halves upwards (the value is never negative). h is below
** 100 * 2^31 and num at most 65535 * 20, so h * num fits 64 bits. */
uint64_t ConvertHundredths(uint64_t h, uint16_t unit, const ProcRecord* rec) {
    Ratio r = UnitRatio(unit, rec);
    uint64_t den = r.den * 100u;
    return (h * r.num + den / 2u) / den;
}
} // namespace

uint16_t AlignKeyword(ProcRecord* rec) {
    uint8_t value[16] = {};
    if (!GetAttrValue(ATTRID_ALIGN, value, 15, rec)) return 0;
    /* The value up to its terminator; one longer than any word is none. */
    PackedWord key{};
    uint32_t n = 0;
    for (; n < kAlignWordMax && value[n] != 0; ++n) PackByte(key, n, value[n]);
    if (n == kAlignWordMax) return ALIGN_LEFT;
    for (const PackedAlignWord& w : kPackedAlignWords)
        if (w.key == key) return w.code;
    return ALIGN_LEFT;
}

uint16_t WrapKeyword(ProcRecord* rec) {
    uint8_t value[16] = {};
    if (!GetAttrValue(ATTRID_MODE, value, 15, rec)) return 0;
    /* The value is one of a list of names, which loses its outer blanks;
    ** decks write the names in capitals too, which phones took. */
    uint8_t* b = value;
    while (*b == ' ' || *b == '\t' || *b == '\r' || *b == '\n') ++b;
    uint8_t* e = b;
    while (*e != 0) ++e;
    while (e > b && (e[-1] == ' ' || e[-1] == '\t' || e[-1] == '\r' || e[-1] == '\n')) --e;
    *e = 0;
    const char* word = reinterpret_cast<const char*>(b);
    if (CompareFolded(word, "wrap") == 0) return WRAP_KEYWORD_WRAP;
    if (CompareFolded(word, "nowrap") == 0) return WRAP_KEYWORD_NOWRAP;
    return 0;
}

int32_t ParseLength(const uint8_t* s, uint16_t defaultUnit, ProcRecord* rec) {
    const uint8_t* p = s;
    if (*p == '"') ++p;

    if (*p == '#' || (HexDigitValue(*p) >= 10)) {
        if (*p == '#') ++p;
        uint64_t v = 0;
        for (int d; (d = HexDigitValue(*p)) >= 0; ++p)
            if (v <= kResultMax) v = v * 16u + static_cast<uint64_t>(d);
        return Saturate(v);
    }
    if (!IsDigit(*p)) return 0;

    /* Past INT32_MAX the value only needs to stay large: stop growing it. */
    uint64_t whole = 0;
    for (; IsDigit(*p); ++p)
        if (whole <= kResultMax) whole = whole * 10u + static_cast<uint64_t>(*p - '0');

    /* At most two fractional digits are read; a third stays in front of
    ** the unit text. A '*' is left there as well: "3*" is simply 3. */
    bool fraction = false;
    uint64_t hundredths = 0;
    if (*p == '.') {
        ++p;
        fraction = true;
        hundredths = whole * 100u; /* whole stays below 2^35 */
        if (IsDigit(*p)) {
            hundredths += static_cast<uint64_t>(*p++ - '0') * 10u;
            if (IsDigit(*p)) hundredths += static_cast<uint64_t>(*p++ - '0');
        }
    }

    if (*p == '%') {
        uint64_t v = fraction ? (hundredths + 50u) / 100u : whole;
        return static_cast<int32_t>(-Saturate(v));
    }

    uint16_t unit = FindUnit(p);
    if (unit == 0) unit = defaultUnit;

    if (whole > kResultMax) return INT32_MAX;
    return Saturate(fraction ? ConvertHundredths(hundredths, unit, rec) : ConvertWhole(whole, unit, rec));
}

} // namespace wml
