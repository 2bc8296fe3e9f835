/*
** references.cpp: named and numeric character references.
**
** Decks in the wild are written by hand and by careless generators, so both
** readers are lenient: the ';' may be missing, a name that is not known
** comes back as the literal text the caller shows instead, and nothing here
** ever fails. Four names (lt, gt, amp, quot) end as soon as they are
** complete, because "&amp" and "&lt" without ';' are by far the most common
** slips.
*/
#include "markup/references.h"

#include <cstring>

#include "core/text_utils.h"
#include "input/decoder.h"
#include "input/input_stream.h"
#include "markup/entity_table.h"

namespace wml {

namespace {

/* The four names that need no ';'. */
uint16_t ShortNameValue(const uint8_t* name, int len) {
    if (len == 2 && name[1] == 't') {
        if (name[0] == 'l') return 0x3C;
        if (name[0] == 'g') return 0x3E;
    }
    if (len == 3 && std::memcmp(name, "amp", 3) == 0) return 0x26;
    if (len == 4 && std::memcmp(name, "quot", 4) == 0) return 0x22;
    return 0;
}

} // namespace

uint16_t LookupEntity(const char* name) {
    /* Entity names are case-sensitive: "&Auml;" is not "&auml;". */
    int row = FindSorted(EntityTable, ENTITY_COUNT, name, std::strcmp);
    return row < 0 ? 0 : EntityTable[row].code;
}

uint16_t ReadEntityRef(uint8_t* text, uint16_t textSize, ProcRecord* rec) {
    /* The text is zero-terminated where it ends; nothing reads past that. */
    if (textSize > 0) text[0] = 0;
    BoundedText out{text, 0, textSize}; /* the literal text, cut at its size */
    out.Append('&');

    uint8_t name[ENTITY_NAME_MAX + 1] = {};
    int nameLen = 0;
    uint16_t result = 0;

    uint16_t c = NextChar(rec);
    if (c == END_OF_INPUT) goto done;
    out.Append(c);
    if (c == ' ') goto done;

    for (;;) {
        uint8_t low = static_cast<uint8_t>(c & 0xFF);
        if (nameLen == ENTITY_NAME_MAX) {
            /* A ninth character: the name is cut here. */
            if (low != ';') {
                out.Unappend();
                StreamStepBack(rec->stream, 1);
            }
            break;
        }
        if (low == ';') break;
        if (low <= 0x20 || low == '<') {
            out.Unappend();
            StreamStepBack(rec->stream, 1);
            break;
        }
        name[nameLen++] = low;
        uint16_t fixed = ShortNameValue(name, nameLen);
        if (fixed != 0) {
            uint16_t t = NextChar(rec);
            if (t == ';')
                out.Append(t);
            else if (t != END_OF_INPUT)
                StreamStepBack(rec->stream, 1);
            result = fixed;
            goto done;
        }
        c = NextChar(rec);
        if (c == END_OF_INPUT) break;
        out.Append(c);
    }
    name[nameLen] = 0;
    result = LookupEntity(reinterpret_cast<const char*>(name));

done:
    text[out.len] = 0;
    return result;
}

static inline bool IsNumericRefChar(uint16_t c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f') || c == 'x' || c == 'X';
}

void ReadNumericRef(uint8_t* text, ProcRecord* rec) {
    text[0] = 0;
    uint16_t len = 0;
    uint16_t c = NextChar(rec);
    if (c == END_OF_INPUT || c == ' ' || c == ';') return;
    while (IsNumericRefChar(c)) {
        if (len < TEXT_SIZE) text[len++] = static_cast<uint8_t>(c);
        c = NextChar(rec);
    }
    if (c != ';' && c != END_OF_INPUT) StreamStepBack(rec->stream, 1);
    text[len] = 0;
}

/* Digit value of c in base 10 or 16, or -1. */
static inline int DigitValue(uint8_t c, int base) {
    int v = HexDigitValue(c);
    return v < base ? v : -1;
}

/* The C library's string-to-unsigned conversion in base 10 or 16, as the
** host platform has it (unsigned long of 32 bits): leading white space, an
** optional sign, in base 16 an optional 0x of its own, digits up to the
** first that is not one of the base, saturating at 0xFFFFFFFF. */
static uint32_t ConvertUnsigned(const uint8_t* p, int base) {
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) p++;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    if (base == 16 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && DigitValue(p[2], 16) >= 0) p += 2;
    uint64_t value = 0;
    bool overflow = false;
    for (int d; (d = DigitValue(*p, base)) >= 0; p++) {
        value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
        if (value > 0xFFFFFFFFu) {
            overflow = true;
            value = 0xFFFFFFFFu; /* keeps the product small on long runs */
        }
    }
    if (overflow) return 0xFFFFFFFFu;
    uint32_t v = static_cast<uint32_t>(value);
    return negative ? 0u - v : v;
}

uint16_t NumericRefValue(const uint8_t* text) {
    int base = 10;
    const uint8_t* digits = text;
    if (text[0] == 'x' || text[0] == 'X') {
        base = 16;
        digits = text + 1;
    } else if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        digits = text + 2;
    }
    return static_cast<uint16_t>(ConvertUnsigned(digits, base) & 0xFFFFu);
}

} // namespace wml
