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
**
** The commonest such tags begin the same way every time: `<a href="`,
** `<p align="`, `<img src="`, `<card id="`, `<table columns="`. Those
** beginnings are recognised with two compares of eight bytes (KnownStart),
** and their first value read with the one run its kind ends at; the walk
** then goes on from after it as from any other value. What the walk would
** do there instead (look the element and the attribute up, give the tag up
** for a value it reads otherwise) follows from the bytes compared, and
** anything else about the value (a byte it does not keep, a link value the
** walk gives up) leaves the whole tag to the walk from its start.
*/
#include "markup/attribute_tag.h"

#include <bit>
#include <cstring>

#include "core/short_routes.h"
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

constexpr bool IsAsciiLetter(uint8_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

/* A word as the attribute walk looks it up: an attribute name, or in the
** actions mode one of the names that mode adds. Every such name begins with
** a letter (name_tables.cpp and action_names.cpp check theirs), so a word
** that does not is none: ReadKnownStart does not look such a value up. */
uint16_t LookupName(const uint8_t* word, uint32_t length, bool actions) {
    const uint16_t id = LookupAttributeBytes(word, length);
    return id == 0 && actions ? LookupActionAttributeBytes(word, length) : id;
}

/* A beginning of a start tag that most of its kind share: the element's
** name, one space, an attribute's name, '=' and '"', in any case. key holds
** its bytes with letters in lower case, fold the bit that makes an ASCII
** letter lower case at each letter (so that a byte ORed with it equals the
** key's byte exactly when it is that letter in either case), care all ones
** over its length: sixteen bytes read from the tag match when
** ((bytes | fold) & care) == key, word by word. */
struct KnownStart {
    uint64_t key[2];
    uint64_t fold[2];
    uint64_t care[2];
    uint8_t length;
    uint8_t nameLength; /* the attribute's */
    uint8_t elementId;
    uint8_t link; /* the attribute is a link target (href, src) */
    uint16_t attrId;
};

enum : uint32_t { KNOWN_START_BYTES = 16 };

/* The word of bytes i..i+7 of a text as a load of them gives it. */
constexpr uint64_t WordOf(const char* text, uint32_t length, uint32_t first, bool (*pick)(char),
                          uint8_t (*value)(char)) {
    uint64_t w = 0;
    for (uint32_t k = 0; k < 8 && first + k < length; ++k) {
        if (!pick(text[first + k])) continue;
        const uint32_t shift = std::endian::native == std::endian::little ? 8 * k : 56 - 8 * k;
        w |= static_cast<uint64_t>(value(text[first + k])) << shift;
    }
    return w;
}
constexpr bool AnyByte(char) { return true; }
constexpr bool IsLetter(char c) { return IsAsciiLetter(static_cast<uint8_t>(c)); }
constexpr uint8_t Lower(char c) { return AsciiFold(static_cast<uint8_t>(c)); }
constexpr uint8_t AllOnes(char) { return 0xFF; }
constexpr uint8_t FoldBit(char) { return 0x20; }

constexpr KnownStart MakeKnownStart(const char* text, uint8_t elementId, uint16_t attrId) {
    uint32_t length = 0;
    while (text[length] != 0) ++length;
    uint32_t space = 0;
    while (text[space] != ' ') ++space;
    KnownStart k{};
    for (uint32_t w = 0; w < 2; ++w) {
        k.key[w] = WordOf(text, length, 8 * w, AnyByte, Lower);
        k.fold[w] = WordOf(text, length, 8 * w, IsLetter, FoldBit);
        k.care[w] = WordOf(text, length, 8 * w, AnyByte, AllOnes);
    }
    k.length = static_cast<uint8_t>(length);
    k.nameLength = static_cast<uint8_t>(length - space - 3); /* the space, '=' and '"' */
    k.elementId = elementId;
    k.link = attrId == ATTRID_HREF || attrId == ATTRID_SRC ? 1 : 0;
    k.attrId = attrId;
    return k;
}

/* Each row's element and attribute must be what the walk's lookups give
** for its names: the tests read every one of these tags both ways. */
constexpr KnownStart kKnownStarts[] = {
    MakeKnownStart("a href=\"", EL_A, ATTRID_HREF),
    MakeKnownStart("p align=\"", EL_P, ATTRID_ALIGN),
    MakeKnownStart("img src=\"", EL_IMG, ATTRID_SRC),
    MakeKnownStart("card id=\"", EL_CARD, ATTRID_ID),
    MakeKnownStart("table columns=\"", EL_TABLE, ATTRID_COLUMNS),
};
static_assert(sizeof kKnownStarts / sizeof kKnownStarts[0] < 255);

constexpr bool KnownStartsFit() {
    for (const KnownStart& k : kKnownStarts)
        if (k.length > KNOWN_START_BYTES) return false;
    return true;
}
static_assert(KnownStartsFit(), "a known beginning longer than the bytes compared");

/* Which beginning a tag may have, by its first byte in either case (one
** beginning per byte): its row plus one, 0 for none. */
constexpr std::array<uint8_t, 256> MakeKnownStartRows() {
    std::array<uint8_t, 256> rows{};
    for (size_t i = 0; i < sizeof kKnownStarts / sizeof kKnownStarts[0]; ++i) {
        const auto first = static_cast<uint8_t>(kKnownStarts[i].key[0] >>
                                                (std::endian::native == std::endian::little ? 0 : 56));
        if (rows[first] != 0) return {};
        rows[first] = static_cast<uint8_t>(i + 1);
        rows[first - ('a' - 'A')] = static_cast<uint8_t>(i + 1);
    }
    return rows;
}
constexpr std::array<uint8_t, 256> kKnownStartRows = MakeKnownStartRows();
static_assert(kKnownStartRows['a'] != 0, "two known beginnings share a first byte");

/* When the tag after its '<' begins as one of kKnownStarts and its first
** value is one the walk reads as its plain bytes and keeps: that value's
** entry written to list.entries[0] and t.at moved past its closing quote,
** as the walk of ReadAttributes would leave them; *elementId the
** element's. False, with nothing changed, for anything else. */
bool ReadKnownStart(TagBytes& t, uint32_t pos, uint32_t wordMax, bool actions, AttrPosList& list, uint8_t* elementId) {
    if (t.n < KNOWN_START_BYTES) return false;
    const uint8_t row = kKnownStartRows[t.p[0]];
    if (row == 0) return false;
    const KnownStart& k = kKnownStarts[row - 1u];
    uint64_t w[2];
    std::memcpy(w, t.p, sizeof w);
    if (((w[0] | k.fold[0]) & k.care[0]) != k.key[0] || ((w[1] | k.fold[1]) & k.care[1]) != k.key[1]) return false;
    if (k.nameLength >= wordMax) return false;

    /* The value's text, from after the opening quote: the walk's reading of
    ** a quoted value when the run of the bytes it keeps ends at the closing
    ** quote, a link's own run included. A '>' first is the walk's "\">". */
    const uint32_t start = k.length;
    if (t.p[start] == '>') return false;
    const uint32_t end = RunOf(k.link != 0 ? TAG_BYTE_LINK_IN_DOUBLE : TAG_BYTE_IN_DOUBLE, t.p, start, t.n);
    if (end >= t.n || t.p[end] != '"') return false;
    const uint32_t length = end - start;
    if (length >= wordMax) return false;
    /* The walk gives up a link value of one byte, or one that is a name. */
    if (k.link != 0 && (length == 1 || (IsAsciiLetter(t.p[start]) && LookupName(t.p + start, length, actions) != 0)))
        return false;

    list.entries[0] = AttrPos{k.attrId, PlainSpan(1, length), pos + start - 1u};
    *elementId = k.elementId;
    t.at = end + 1;
    return true;
}

/* The attributes from t.at (just after the element name) to the tag's end,
** as ScanAttributes walks them: each known name is recorded with the
** position just after its '=' (0 without one). The loop there reads the
** word after a value as the next name, except after a link value, where it
** first looks the value itself up as a name; a value that is no attribute
** name records nothing, and the walk goes on alike. pos is the input
** position of t.p[0]; found entries are in the list already (from
** ReadKnownStart). The entries are written into list as they are met,
** and their count is left in *count: the list's own count is the caller's
** to set once the whole tag is known. Sets *empty for "/>" and leaves t.at
** after the tag; false for anything outside the form above. */
bool ReadAttributes(TagBytes& t, uint32_t pos, uint32_t wordMax, bool actions, AttrPosList& list, uint16_t found,
                    uint16_t* count, bool* empty) {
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

    const uint32_t pos = StreamPos(s);
    const bool actions = rec->actionsMode != 0;
    uint8_t id = EL_NONE;
    uint16_t found = 0;
    if (kShortRoutes && ReadKnownStart(t, pos, wordMax, actions, rec->attrs, &id)) {
        found = 1;
    } else {
        /* The name, ended by a blank: a name ended by '>' or "/>" is a tag
        ** without attributes, and anything else goes the general way. */
        const uint32_t nameLen = t.SkipWord();
        if (nameLen == 0 || nameLen > ELEMENT_NAME_MAX || !t.More() || !IsBlank(t.Here())) return false;
        id = LookupElementBytes(t.p, nameLen);
        if (id == EL_META) return false;
    }

    uint16_t count = 0;
    bool empty = false;
    if (!ReadAttributes(t, pos, wordMax, actions, rec->attrs, found, &count, &empty)) return false;

    TakeRaw(t.at, raw, rawLen, rawMax, s);
    rec->attrs.attrCount = count;
    token->elementId = id;
    if (empty) token->flags = static_cast<uint8_t>(token->flags | TOKEN_EMPTY);
    return true;
}

} // namespace wml
