/*
** attribute_tag.cpp: a start tag with attributes, read in one pass over the
** input buffer.
**
** Tags such as <a href="#c3">, <p align="center"> or <card id="c0"
** title="Card 0"> are the second most common thing in a deck. The general
** scan reads them word by word (the name, each attribute name, '=', the
** value, the closing delimiter), and for each word copies bytes into the
** word buffer and the raw text. This reader walks the same bytes once,
** notes the same attribute positions, and copies the raw text once at the
** end.
**
** The form it covers, every byte one that decodes to itself:
**
**   '<' name (blanks attribute)* blanks? ('>' | "/>")
**   attribute = name [blanks? '=' blanks? value]
**   value     = '"' text '"' | '\'' text '\'' | unquoted word
**
** where a name and an unquoted word are runs of IsPlainWordByte, text holds
** no '&' and no closing quote, and an attribute may follow a quoted value
** without a blank. On these bytes the word machines all take their plain
** buffer readers, so the words, the positions after each '=' and the raw
** text come out as below; the attribute loop of ScanAttributes is followed
** step by step in ReadAttributes. What would take the general scan down a
** path of its own makes this reader give up before anything is changed:
** an end tag, META (its declaration is acted on), a reference, a byte that
** is not itself, a '"' right before '>', a link value of one character
** (read on raw by WalkLinkValue) or one that is itself an attribute name
** (the loop looks it up as one; in the actions mode the names that mode
** adds count too, as they do for every word the loop looks up), a '='
** without a value, a word that would
** not fit the word buffer, the attribute list filling up (the scan stops
** there, in the middle of the tag), and a tag not closed inside the buffer.
**
** Each value it records carries its plain span when the fetch of the value
** would read exactly its bytes (attr_values.h), so that the fetch needs no
** second pass over them.
*/
#include "markup/attribute_tag.h"

#include <cstring>

#include "core/text_utils.h"
#include "input/input_stream.h"
#include "markup/action_names.h"
#include "markup/attr_values.h"
#include "markup/name_tables.h"
#include "markup/tag_bytes.h"

namespace wml {

namespace {

enum : uint32_t { ELEMENT_NAME_MAX = 32 };

/* The bytes of the tag after its '<', and how far the walk has come. */
struct TagBytes {
    const uint8_t* p;
    uint32_t n;
    uint32_t at;

    bool More() const { return at < n; }
    uint8_t Here() const { return p[at]; }
    void SkipBlanks() { at = BlankRun(p, at, n); }
    /* The run of plain word bytes from here; its length. */
    uint32_t SkipWord() {
        const uint32_t start = at;
        at = RunOf(TAG_BYTE_WORD, p, at, n);
        return at - start;
    }
};

/* A value after '=' and its blanks: a quoted text (the quotes read, not
** part of it) or an unquoted word, as ReadPlainTagWord reads them. Sets
** start and length, and plain when the fetch of the value reads exactly
** those bytes: always for a tag word; for a link target (link), which
** ends at more bytes inside quotes and at fewer outside them, when none of
** those stands inside and an unquoted one ends at a blank or '>'. False
** where the plain reader would give up or the value is not one (a
** delimiter stands there). */
bool ReadValue(TagBytes& t, bool link, uint32_t* start, uint32_t* len, bool* plain) {
    if (!t.More()) return false;
    const uint8_t q = t.Here();
    if (q == '"' || q == '\'') {
        if (t.at + 1 >= t.n || (q == '"' && t.p[t.at + 1] == '>')) return false;
        ++t.at;
        *start = t.at;
        *plain = true;
        if (link) {
            /* The link's own run first: the tag word's run goes on from
            ** where it stops, past what only a link value ends at. */
            t.at = RunOf(q == '"' ? TAG_BYTE_LINK_IN_DOUBLE : TAG_BYTE_LINK_IN_SINGLE, t.p, t.at, t.n);
            *plain = t.at < t.n && t.p[t.at] == q;
        }
        t.at = QuotedRun(q, t.p, t.at, t.n);
        if (t.at >= t.n || t.p[t.at] != q) return false;
        *len = t.at - *start;
        ++t.at;
        return true;
    }
    *start = t.at;
    *len = t.SkipWord();
    /* A link value runs on over '/' (the "/>" after it would be its own). */
    *plain = !link || (t.More() && (IsBlank(t.Here()) || t.Here() == '>'));
    return *len > 0;
}

/* A word as the attribute walk looks it up: an attribute name, or in the
** actions mode one of the names that mode adds. */
uint16_t LookupName(const uint8_t* word, uint32_t length, bool actions) {
    const uint16_t id = LookupAttributeBytes(word, length);
    return id == 0 && actions ? LookupActionAttributeBytes(word, length) : id;
}

/* The attributes from t.at (just after the element name) to the tag's end,
** as ScanAttributes walks them: each known name is recorded with the
** position just after its '=' (0 without one). The loop there reads the
** word after a value as the next name, except after a link value, where it
** first looks the value itself up as a name; a value that is no attribute
** name records nothing, and the walk goes on alike. pos is the input
** position of t.p[0]. The entries are written into list as they are met,
** and their count is left in *count: the list's own count is the caller's
** to set once the whole tag is known. Sets *empty for "/>" and leaves t.at
** after the tag; false for anything outside the form above. */
bool ReadAttributes(TagBytes& t, uint32_t pos, uint32_t wordMax, bool actions, AttrPosList& list, uint16_t* count,
                    bool* empty) {
    uint16_t found = 0;
    for (;;) {
        t.SkipBlanks();
        if (!t.More()) return false;
        if (t.Here() == '>') {
            ++t.at;
            *empty = false;
            *count = found;
            return true;
        }
        if (t.Here() == '/') {
            if (t.at + 1 >= t.n || t.p[t.at + 1] != '>') return false;
            t.at += 2;
            *empty = true;
            *count = found;
            return true;
        }

        const uint32_t nameStart = t.at;
        const uint32_t nameLen = t.SkipWord();
        if (nameLen == 0 || nameLen >= wordMax) return false;
        const uint16_t attrId = LookupName(t.p + nameStart, nameLen, actions);
        const bool link = attrId == ATTRID_HREF || attrId == ATTRID_SRC;

        uint32_t valuePos = 0;
        uint16_t span = 0;
        const uint32_t afterName = t.at;
        t.SkipBlanks();
        if (t.More() && t.Here() == '=') {
            ++t.at;
            const uint32_t afterEquals = t.at;
            valuePos = pos + afterEquals;
            t.SkipBlanks();
            uint32_t valueStart = 0, valueLen = 0;
            bool plain = false;
            if (!ReadValue(t, link, &valueStart, &valueLen, &plain) || valueLen >= wordMax) return false;
            if (link) {
                if (valueLen == 1) return false;
                if (LookupName(t.p + valueStart, valueLen, actions) != 0) return false;
            }
            if (plain) span = PlainSpan(valueStart - afterEquals, valueLen);
        } else {
            t.at = afterName; /* the next word starts after the blanks, read again above */
        }

        if (attrId != 0) {
            /* The scan stops at a full list, perhaps inside the tag. */
            if (found + 1u >= ATTR_POS_MAX) return false;
            list.entries[found] = AttrPos{attrId, span, valuePos};
            found++;
        }
    }
}

enum : uint32_t { RAW_COPY = 32 };

/* Takes the tag's used bytes from the buffer into its raw text, cut at
** rawMax and zero-terminated, as the words' appends would. Most such tags
** are shorter than RAW_COPY bytes: where that many can be read and stored,
** they are copied at once whatever the tag's length, as a copy of a
** varying length branches on it; the bytes past the terminator are no part
** of the text, as after any shorter token. */
void TakeRaw(uint32_t used, uint8_t* raw, uint16_t* rawLen, uint16_t rawMax, InputStream* s) {
    const uint32_t len = *rawLen;
    if (used <= RAW_COPY && static_cast<uint32_t>(s->remaining) >= RAW_COPY && len <= rawMax &&
        rawMax - len >= RAW_COPY) {
        std::memcpy(raw + len, s->next, RAW_COPY);
        *rawLen = static_cast<uint16_t>(len + used);
        raw[*rawLen] = 0;
        s->next += used;
        s->remaining -= static_cast<int32_t>(used);
        return;
    }
    BoundedText sink{raw, *rawLen, rawMax};
    TakePlain(used, sink, s);
    sink.Terminate();
    *rawLen = sink.len;
}

} // namespace

bool ReadAttributeTag(Token* token, uint8_t* raw, uint16_t* rawLen, uint16_t rawMax, uint16_t wordMax,
                      ProcRecord* rec) {
    if (!PlainReadPossible(rec)) return false;
    InputStream* s = rec->stream;
    TagBytes t{s->next, static_cast<uint32_t>(s->remaining), 0};

    /* The name, ended by a blank: a name ended by '>' or "/>" is a tag
    ** without attributes, and anything else goes the general way. */
    const uint32_t nameLen = t.SkipWord();
    if (nameLen == 0 || nameLen > ELEMENT_NAME_MAX || !t.More() || !IsBlank(t.Here())) return false;
    const uint8_t id = LookupElementBytes(t.p, nameLen);
    if (id == EL_META) return false;

    uint16_t count = 0;
    bool empty = false;
    if (!ReadAttributes(t, StreamPos(s), wordMax, rec->actionsMode != 0, rec->attrs, &count, &empty)) return false;

    TakeRaw(t.at, raw, rawLen, rawMax, s);
    rec->attrs.attrCount = count;
    token->elementId = id;
    if (empty) token->flags = static_cast<uint8_t>(token->flags | TOKEN_EMPTY);
    return true;
}

} // namespace wml
