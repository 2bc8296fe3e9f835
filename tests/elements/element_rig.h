/*
** element_rig.h: a document opened on a small deck with the bottom entry
** pushed the way a read pushes it, for driving the tag handlers one tag at
** a time and comparing what the host was told.
*/
#ifndef WML_TESTS_ELEMENTS_ELEMENT_RIG_H
#define WML_TESTS_ELEMENTS_ELEMENT_RIG_H

#include <cstdint>
#include <string>
#include <vector>

#include "core/proc_record.h"
#include "format/element_stack.h"
#include "format/format_store.h"
#include "markup/name_tables.h"
#include "markup/token_reader.h"
#include "tests/support/proc_fixture.h"

using Lines = std::vector<std::string>;

class ElementRig {
public:
    explicit ElementRig(const std::string& deck, uint32_t mode = wml::MODE_WML | wml::MODE_CARD) : fx(deck) {
        wml::FormatRecord f = fx.rec->defaultFormat;
        wml::Token bottom{wml::EL_NONE, 0, InternFormat(&f, fx.rec), 0, 0};
        PushElement(&bottom, fx.rec);
        fx.rec->save.parseMode = mode;
        fx.TakeLines();
    }

    /* The next token of the deck; the tests' decks hold tags only, so its
    ** attributes are current when it is returned. */
    wml::Token Next() {
        wml::Token t{};
        uint16_t ch = 0;
        ReadToken(&t, &ch, fx.rec->textBuffer, wml::TEXT_SIZE, fx.rec);
        return t;
    }

    /* An element opened as the read loop opens it, without its handler. */
    void Open(uint8_t id) {
        wml::Token t{id, wml::TOKEN_START, wml::NO_INDEX, wml::ElementById(id).formatClass, 0};
        FormatForClass(&t, fx.rec);
        PushElement(&t, fx.rec);
    }

    std::vector<uint8_t> StackIds() const {
        std::vector<uint8_t> ids;
        for (int i = 0; i <= fx.rec->save.stackTop; ++i) ids.push_back(fx.rec->save.stack[i].elementId);
        return ids;
    }

    const wml::FormatRecord* TopFormatRecord() { return TopFormat(fx.rec); }
    uint32_t& Mode() { return fx.rec->save.parseMode; }
    wml::ProcRecord* rec() { return fx.rec; }
    Lines Take() { return fx.TakeLines(); }

    ProcFixture fx;
};

/* The trace lines of text shown character by character. */
inline Lines CharLines(const std::string& text) {
    static const char* kHex = "0123456789abcdef";
    Lines out;
    for (unsigned char c : text) {
        std::string l = "SOEmitChar 0x00";
        l += kHex[c >> 4];
        l += kHex[c & 0xF];
        out.push_back(l);
    }
    return out;
}

inline Lines Concat(std::initializer_list<Lines> parts) {
    Lines out;
    for (const Lines& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

#endif
