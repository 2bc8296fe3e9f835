/*
** markup_rig.cpp: token descriptions and reading helpers for the markup tests.
*/
#include "tests/markup/markup_rig.h"

#include <cstdio>
#include <cstring>

#include "input/decoder.h"
#include "input/input_stream.h"
#include "markup/name_tables.h"
#include "markup/token_reader.h"

using namespace wml;

// Runs the token reader on a fixture's record and turns what comes back into short strings.
// ReadOne reads one token and copies its text out of the stack buffer; Describe renders that
// result, and AllTokens repeats the two until the input is used up. Peek, Pos and AttrList show
// what a read left behind. They share the fixture's record and stream, so the order of calls
// matters: each read or Peek moves the input on.
ReadResult ReadOne(ProcFixture& f) {
    uint8_t text[1024];
    std::memset(text, 0xAB, sizeof text); /* the reader must clear it */
    ReadResult r{};
    ReadToken(&r.token, &r.ch, text, 1023, f.rec);
    // The bound keeps the scan inside the array even if no zero was written.
    r.text.assign(reinterpret_cast<const char*>(text), strnlen(reinterpret_cast<const char*>(text), 1023));
    return r;
}

static std::string Hex(unsigned v, int digits) {
    char b[16];
    std::snprintf(b, sizeof b, "%0*x", digits, v);
    return b;
}

std::string Describe(const ReadResult& r) {
    const Token& t = r.token;
    /* Built by appending characters and strings to one string: GCC 12 at
    ** -O3 sees a literal prepended to a temporary, or assigned, as a memcpy
    ** that may overlap, and warns (-Wrestrict) where nothing overlaps. */
    std::string s;
    // Tested first because a character may carry tag bits too: a lone '<' comes out as "<|0x05",
    // not as a tag.
    if (t.flags & TOKEN_CHAR) {
        // The space is outside this range and prints as "\x0020", so it can't be mistaken for the
        // separator in Joined.
        if (r.ch >= 0x21 && r.ch <= 0x7E) {
            s += static_cast<char>(r.ch);
        } else {
            s += "\\x";
            s += Hex(r.ch, 4);
        }
        if (t.flags != TOKEN_CHAR) {
            s += "|0x";
            s += Hex(t.flags, 2);
        }
        return s;
    }
    if (t.flags & TOKEN_ENTITY) {
        s += '&';
        s += Hex(r.ch, 4);
        s += '[';
        s += r.text;
        s += ']';
        return s;
    }
    if (t.flags & TOKEN_NUMREF) {
        s += "#[";
        s += r.text;
        s += ']';
        return s;
    }
    // Both must be zero: "</>" with an empty stack has no element but does have TOKEN_END, and
    // prints "</0>".
    if (t.flags == 0 && t.elementId == 0) return "-";
    s += '<';
    if (t.flags & TOKEN_END) s += '/';
    if (t.elementId == 0)
        s += '0';
    else
        s += ElementById(t.elementId).name;
    if (t.flags & TOKEN_EMPTY) s += '/';
    s += '>';
    return s;
}

std::vector<std::string> AllTokens(ProcFixture& f, size_t limit) {
    std::vector<std::string> out;
    for (size_t i = 0; i < limit; i++) {
        ReadResult r = ReadOne(f);
        std::string d = Describe(r);
        // An empty token before the end of the input is listed as "-"; if the end is never
        // reported, only the limit stops the loop.
        if (d == "-" && (f.rec->readStatus & READ_END_OF_INPUT)) break;
        out.push_back(d);
    }
    return out;
}

std::string Peek(ProcFixture& f, size_t n) {
    std::string s;
    for (size_t i = 0; i < n; i++) {
        // Characters are consumed, not pushed back, so a second Peek continues after the first.
        uint16_t c = NextChar(f.rec);
        if (c == END_OF_INPUT) break;
        s += static_cast<char>(c & 0xFF);
    }
    return s;
}

uint32_t Pos(ProcFixture& f) { return StreamPos(f.stream); }

std::string AttrList(const wml::ProcRecord* rec) {
    std::string s;
    for (uint16_t i = 0; i < rec->attrs.attrCount; i++) {
        if (!s.empty()) s += ' ';
        // "none" is kept apart from position 0, which is printed as a number.
        s += std::to_string(rec->attrs.entries[i].attrId) + "@" +
             (rec->attrs.entries[i].valuePos == NO_POSITION ? std::string("none")
                                                            : std::to_string(rec->attrs.entries[i].valuePos));
    }
    return s;
}

std::string Joined(const std::vector<std::string>& items) {
    std::string s;
    for (const std::string& i : items) {
        if (!s.empty()) s += ' ';
        s += i;
    }
    return s;
}
