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
** (the loop looks it up as one), a '=' without a value, a word that would
** not fit the word buffer, the attribute list filling up (the scan stops
** there, in the middle of the tag), and a tag not closed inside the buffer.
*/
#include "markup/attribute_tag.h"

#include "core/text_utils.h"
#include "input/input_stream.h"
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
** start and length; false where the plain reader would give up or the
** value is not one (a delimiter stands there). */
bool ReadValue(TagBytes& t, uint32_t* start, uint32_t* len) {
    if (!t.More()) return false;
    const uint8_t q = t.Here();
    if (q == '"' || q == '\'') {
        if (t.at + 1 >= t.n || (q == '"' && t.p[t.at + 1] == '>')) return false;
        ++t.at;
        *start = t.at;
        t.at = QuotedRun(q, t.p, t.at, t.n);
        if (t.at >= t.n || t.p[t.at] != q) return false;
        *len = t.at - *start;
        ++t.at;
        return true;
    }
    *start = t.at;
    *len = t.SkipWord();
    return *len > 0;
}

/* What ScanAttributes records, kept apart until the whole tag is known. */
struct FoundAttributes {
    AttrPos entries[ATTR_POS_MAX];
    uint16_t count = 0;
};

/* The attributes from t.at (just after the element name) to the tag's end,
** as ScanAttributes walks them: each known name is recorded with the
** position just after its '=' (0 without one). The loop there reads the
** word after a value as the next name, except after a link value, where it
** first looks the value itself up as a name; a value that is no attribute
** name records nothing, and the walk goes on alike. pos is the input
** position of t.p[0]. Sets *empty for "/>" and leaves t.at after the tag;
** false for anything outside the form above. */
bool ReadAttributes(TagBytes& t, uint32_t pos, uint32_t wordMax, FoundAttributes& found, bool* empty) {
    for (;;) {
        t.SkipBlanks();
        if (!t.More()) return false;
        if (t.Here() == '>') {
            ++t.at;
            *empty = false;
            return true;
        }
        if (t.Here() == '/') {
            if (t.at + 1 >= t.n || t.p[t.at + 1] != '>') return false;
            t.at += 2;
            *empty = true;
            return true;
        }

        const uint32_t nameStart = t.at;
        const uint32_t nameLen = t.SkipWord();
        if (nameLen == 0 || nameLen >= wordMax) return false;
        const uint16_t attrId = LookupAttributeBytes(t.p + nameStart, nameLen);

        uint32_t valuePos = 0;
        const uint32_t afterName = t.at;
        t.SkipBlanks();
        if (t.More() && t.Here() == '=') {
            ++t.at;
            valuePos = pos + t.at;
            t.SkipBlanks();
            uint32_t valueStart = 0, valueLen = 0;
            if (!ReadValue(t, &valueStart, &valueLen) || valueLen >= wordMax) return false;
            if (attrId == ATTRID_HREF || attrId == ATTRID_SRC) {
                if (valueLen == 1) return false;
                if (LookupAttributeBytes(t.p + valueStart, valueLen) != 0) return false;
            }
        } else {
            t.at = afterName; /* the next word starts after the blanks, read again above */
        }

        if (attrId != 0) {
            /* The scan stops at a full list, perhaps inside the tag. */
            if (found.count + 1u >= ATTR_POS_MAX) return false;
            found.entries[found.count].attrId = attrId;
            found.entries[found.count].valuePos = valuePos;
            found.count++;
        }
    }
}

} // namespace

bool ReadAttributeTag(Token* token, uint8_t* raw, uint16_t* rawLen, uint16_t rawMax, uint16_t wordMax,
                      ProcRecord* rec) {
    /* The actions mode records attributes this reader does not know: the
    ** word-by-word scan reads its tags. */
    if (!PlainReadPossible(rec) || rec->actionsMode != 0) return false;
    InputStream* s = rec->stream;
    TagBytes t{s->next, static_cast<uint32_t>(s->remaining), 0};

    /* The name, ended by a blank: a name ended by '>' or "/>" is a tag
    ** without attributes, and anything else goes the general way. */
    const uint32_t nameLen = t.SkipWord();
    if (nameLen == 0 || nameLen > ELEMENT_NAME_MAX || !t.More() || !IsBlank(t.Here())) return false;
    /* Looked up as the word the general scan reads; LookupElementBytes is
    ** left to the plain tags' reader, whose hot path it is inlined into. */
    char name[ELEMENT_NAME_MAX + 1];
    for (uint32_t k = 0; k < nameLen; ++k) name[k] = static_cast<char>(t.p[k]);
    name[nameLen] = 0;
    const uint8_t id = LookupElement(name);
    if (id == EL_META) return false;

    FoundAttributes found;
    bool empty = false;
    if (!ReadAttributes(t, StreamPos(s), wordMax, found, &empty)) return false;

    BoundedText sink{raw, *rawLen, rawMax};
    TakePlain(t.at, sink, s);
    sink.Terminate();
    *rawLen = sink.len;
    for (uint16_t k = 0; k < found.count; ++k) rec->attrs.entries[k] = found.entries[k];
    rec->attrs.attrCount = found.count;
    token->elementId = id;
    if (empty) token->flags = static_cast<uint8_t>(token->flags | TOKEN_EMPTY);
    return true;
}

} // namespace wml
