/*
** tag_scanner.cpp: what follows a '<'.
**
** The scanner reads the element name and walks the attributes, but keeps
** no values: it records where each known attribute's value starts, and the
** element handlers read the ones they want from there later. The one thing
** it acts on itself is the encoding declaration of a META tag, because every
** byte after that tag must be decoded in the declared encoding
** (meta_declaration.cpp).
**
** A comment, "<!--" up to "-->", is read apart: what it holds is not
** markup, so neither a '/' or '>' nor a quote inside it may end it or open
** anything. DOCTYPE declarations and processing instructions get no
** treatment of their own: they scan as tags whose name is not an element,
** and their quoted parts are skipped as quoted words.
*/
#include "markup/tag_scanner.h"

#include <array>
#include <cstring>

#include "core/charset.h"
#include "core/short_routes.h"
#include "core/stack_view.h"
#include "core/status.h"
#include "core/stream_buffers.h"
#include "core/text_utils.h"
#include "input/decoder.h"
#include "input/input_stream.h"
#include "markup/action_names.h"
#include "markup/attribute_tag.h"
#include "markup/meta_declaration.h"
#include "markup/name_tables.h"
#include "markup/plain_tag.h"

namespace wml {

static_assert(uint32_t{TAG_WORD_BUFFER_SIZE} == uint32_t{WORD_BUFFER_SIZE},
              "the scanner writes words of up to TAG_WORD_MAX bytes");

namespace {

/* One tag being scanned: the word buffer and the tag's raw text. */
struct TagScan {
    ProcRecord* rec;
    uint8_t* word;
    uint8_t* text;
    uint16_t textLen;
    uint16_t textSize;

    uint16_t NextWord() { return ReadTagWord(word, TAG_WORD_MAX, text, &textLen, textSize, rec); }
    uint16_t NextRawPart() { return ReadRawValue(word, TAG_WORD_MAX, text, &textLen, textSize, rec); }
};

inline bool EndsTag(uint16_t r) { return r == '/' || r == '<' || r == '>'; }

/* Gets past an href or src value, which is often a path written unquoted
** and so may hold '/' and other delimiters. v is the result of the value
** word; the result is the word result the attribute loop goes on with. */
uint16_t WalkLinkValue(uint16_t v, TagScan& scan) {
    while (v != ' ' && v != '>' && v != '<' && v != 0) {
        /* A single character: either the whole value, or the first piece
        ** of one cut off by a delimiter. Read on as the raw value. */
        v = scan.NextRawPart();
    }
    return v;
}

void RecordAttribute(ProcRecord* rec, uint16_t attrId, uint32_t valuePos) {
    AttrPosList& list = rec->attrs;
    if (list.attrCount < ATTR_POS_MAX) {
        /* No plain span: the word-by-word scan does not note where values
        ** end, and a whole-tag read given up may have left one here. */
        list.entries[list.attrCount] = AttrPos{attrId, 0, valuePos};
        list.attrCount++;
    }
}

/* Inside preformatted text only these tags still act: the few character
** formats and line breaks, and the end of the preformatted text itself. */
bool KeptInPre(uint8_t id, bool endTag) {
    switch (id) {
    case EL_A:
    case EL_B:
    case EL_BR:
    case EL_EM:
    case EL_I:
    case EL_STRONG:
    case EL_U: return true;
    case EL_PRE: return endTag;
    default: return false;
    }
}

uint8_t TopElementId(const ProcRecord* rec) {
    const Token* top = TopEntry(rec);
    return top != nullptr ? top->elementId : 0;
}

/* The attributes, from the first name on: each known one is recorded with
** the position of its value, and a META tag's encoding declaration is
** noted on the way. Returns the word result that ended the walk. */
uint16_t ScanAttributes(TagScan& scan, bool meta) {
    ProcRecord* rec = scan.rec;
    MetaDeclaration declaration{};
    uint16_t r;
    for (;;) {
        uint16_t attrId = LookupAttribute(reinterpret_cast<const char*>(scan.word));
        if (attrId == 0 && rec->actionsMode != 0)
            attrId = LookupActionAttribute(reinterpret_cast<const char*>(scan.word));
        uint32_t valuePos = 0;
        r = scan.NextWord();
        if (r == '=') {
            valuePos = StreamPosOrNone(rec);
            r = scan.NextWord();
            if (meta) NoteMetaAttribute(&declaration, attrId, scan.word, rec);
            if (attrId == ATTRID_HREF || attrId == ATTRID_SRC)
                r = WalkLinkValue(r, scan);
            else
                r = scan.NextWord();
        }
        if (attrId != 0) RecordAttribute(rec, attrId, valuePos);
        /* The end of the input ends the walk as well, even with a stop
        ** asked (which lets the scanners read on): every word after it is
        ** empty, so the loop would otherwise never end. */
        if (EndsTag(r) || ScanningMustStop(rec) || (rec->readStatus & READ_END_OF_INPUT) != 0 ||
            rec->attrs.attrCount >= ATTR_POS_MAX)
            break;
    }
    ApplyMetaDeclaration(declaration, rec);
    return r;
}

/* The tag's end, from the word result r that ended its words: "/>" makes
** it empty, and a '<' before any '>' is left for the next token. */
void FinishTag(TagScan& scan, uint16_t r, Token* token) {
    ProcRecord* rec = scan.rec;
    uint8_t* text = scan.text;
    if (r == '/') {
        uint16_t c = NextChar(rec);
        if (c == END_OF_INPUT) {
            text[0] = 0; /* cut off by the end of the input: not a tag */
            StreamStepBack(rec->stream, 1);
        } else if (c == '>') {
            if (scan.textLen < scan.textSize) text[scan.textLen++] = '>';
            text[scan.textLen] = 0;
        } else {
            StreamStepBack(rec->stream, 1);
        }
        token->flags = static_cast<uint8_t>(token->flags | TOKEN_EMPTY);
    } else if (r == '<') {
        /* Not closed before the next '<': that one begins the next token. */
        StreamStepBack(rec->stream, 1);
        scan.textLen = static_cast<uint16_t>(scan.textLen >= 2 ? scan.textLen - 2 : 0);
        text[scan.textLen] = 0;
    }
}

/* What every scanned tag ends with: the actions mode's elements, named
** by the tag's raw text; inside preformatted text most tags lose their
** element; and a start tag becomes the last start tag. */
void FinishToken(Token* token, const uint8_t* text, ProcRecord* rec) {
    if (rec->actionsMode != 0 && token->elementId == EL_NONE && text[0] == '<')
        token->elementId = ActionElementOfTag(text, &token->pad);
    const bool endTag = (token->flags & TOKEN_END) != 0;
    if ((rec->save.parseMode & MODE_PRE) && !KeptInPre(token->elementId, endTag)) token->elementId = 0;
    if (!endTag) {
        token->flags = static_cast<uint8_t>(token->flags | TOKEN_START);
        rec->save.lastStartTagId = token->elementId;
    }
}

/* Right after the '<': when "!--" follows, reads the comment through to
** its "-->" and returns true, with the token left without an element. The
** characters in between go through the decoder, so that an escape sequence
** inside switches the encoding as anywhere else, and into the raw text as
** far as it holds them. The end of the input inside the comment leaves it
** unfinished, and the read loop drops it like any tag cut short. False,
** with the input where it was, for anything else ("<!" and a DOCTYPE are
** scanned as tags). */
bool ScanComment(TagScan& scan) {
    ProcRecord* rec = scan.rec;
    InputStream* s = rec->stream;
    /* Under JIS X 0208 every byte is half a pair: no '!' to see. */
    if (rec->save.charset == CHARSET_JIS_X0208 || ScanningMustStop(rec)) return false;
    const uint32_t start = StreamPosOrNone(rec);
    if (start == NO_POSITION) return false;
    const uint16_t b = StreamGetByte(s);
    if (b != '!') {
        if (b != END_OF_INPUT) StreamStepBack(s, 1);
        return false;
    }
    const uint16_t d1 = StreamGetByte(s);
    const uint16_t d2 = d1 == '-' ? StreamGetByte(s) : uint16_t{END_OF_INPUT};
    if (d1 != '-' || d2 != '-') {
        (void)StreamSetPos(start, rec);
        return false;
    }
    BoundedText raw{scan.text, scan.textLen, scan.textSize};
    raw.Append('!');
    raw.Append('-');
    raw.Append('-');
    uint32_t dashes = 0;
    while (!ScanningMustStop(rec)) {
        const uint16_t c = NextChar(rec);
        if (c == END_OF_INPUT) break;
        if (c == 0) continue; /* a shift or escape sequence */
        raw.Append(c);
        if (c == '>' && dashes >= 2) break;
        dashes = c == '-' ? dashes + 1 : 0;
    }
    raw.Terminate();
    scan.textLen = raw.len;
    return true;
}

/* Every tag that is not a plain one: a start tag with attributes read
** whole from the buffer where it can be, else the word-by-word scan. Out
** of line, so that the token reader's path for the plain tags, the most
** of a deck, carries one call in place of all of this. */
[[gnu::noinline]] void ScanOtherTag(TagScan& scan, Token* token) {
    ProcRecord* rec = scan.rec;
    /* A comment's "!" is no name: the whole-tag reader gives it up at once. */
    if (kShortRoutes && ReadAttributeTag(token, scan.text, &scan.textLen, scan.textSize, TAG_WORD_MAX, rec)) return;
    if (ScanComment(scan)) return;

    uint16_t r = scan.NextWord();
    uint8_t named = EL_NONE;
    if (r == '/') {
        token->flags = static_cast<uint8_t>(token->flags | TOKEN_END);
        r = scan.NextWord();
        if (!EndsTag(r)) named = LookupElement(reinterpret_cast<const char*>(scan.word));
    } else {
        /* The word is "META" in any case exactly when it names the meta
        ** element: one lookup answers both. */
        named = LookupElement(reinterpret_cast<const char*>(scan.word));
        if (named == EL_META) token->flags = TOKEN_META;
    }

    if (EndsTag(r)) {
        /* No name: "</>" closes the element on top, "<>" repeats the last
        ** start tag. */
        token->elementId = (token->flags & TOKEN_END) ? TopElementId(rec)
                                                      : static_cast<uint8_t>(rec->save.lastStartTagId);
    } else {
        token->elementId = named;
        r = scan.NextWord();
        if (!EndsTag(r)) r = ScanAttributes(scan, token->flags == TOKEN_META);
    }
    FinishTag(scan, r, token);
}

/* ScanTag for the tags most of a deck is made of, "<name>", "</name>" and
** "<name/>" with a name of plain bytes, when the whole tag stands in the
** buffer and the document has its buffers. False, with nothing touched,
** for any other tag. Apart from the long way, so that the commonest tag
** costs no more than it needs. */
inline bool ScanPlainTag(Token* token, uint8_t* text, uint16_t textSize, ProcRecord* rec) {
    InputStream* s = rec->stream;
    if (rec->save.charset == CHARSET_JIS_X0208 || ScanningMustStop(rec) || rec->buffers == nullptr) return false;
    PlainTag tag;
    if (!MatchPlainTag(s->next, s->remaining > 0 ? static_cast<uint32_t>(s->remaining) : 0u, &tag)) return false;
    TakePlainTag(tag, token, text, textSize, rec);
    return true;
}

} // namespace

void ScanTagTheLongWay(Token* token, uint8_t* text, uint16_t textSize, ProcRecord* rec) {
    TagScan scan{rec, nullptr, text, 0, textSize};
    if (scan.textLen < textSize) text[scan.textLen++] = '<';
    text[scan.textLen] = 0;
    rec->attrs.attrCount = 0;

    StreamBuffers* buffers = TakeStreamBuffers(rec);
    if (buffers == nullptr) return;
    scan.word = buffers->word;

    ScanOtherTag(scan, token);
    FinishToken(token, text, rec);
}

void TakePlainTag(PlainTag tag, Token* token, uint8_t* text, uint16_t textSize, ProcRecord* rec) {
    InputStream* s = rec->stream;
    const uint32_t avail = static_cast<uint32_t>(s->remaining);
    /* The raw text: the '<' and the tag's bytes as far as there is room. */
    uint32_t len = 0;
    if (textSize > 0) text[len++] = '<';
    const uint32_t room = textSize - len;
    if (tag.length <= 8 && avail >= 8 && room >= 8) {
        /* Eight bytes at once, whatever the tag's length (a copy of a
        ** varying length branches on it): the bytes past the terminator
        ** are no part of the text, as after any shorter token. */
        std::memcpy(text + len, s->next, 8);
        len += tag.length;
    } else {
        const uint32_t kept = tag.length < room ? tag.length : room;
        std::memcpy(text + len, s->next, kept);
        len += kept;
    }
    text[len] = 0;
    PassTagBytes(tag.length, rec);

    /* Their words would come out as the name and the closing delimiters:
    ** what they would set follows from the tag's bytes. */
    token->elementId = tag.elementId;
    token->flags = static_cast<uint8_t>(token->flags | tag.flags);
    FinishToken(token, text, rec);
}

void TakePlainTagToken(PlainTag tag, Token* token, uint8_t* text, ProcRecord* rec) {
    if (rec->actionsMode != 0 && tag.elementId == EL_NONE) {
        TakePlainTag(tag, token, text, TEXT_SIZE, rec);
        return;
    }
    PassTagBytes(tag.length, rec);
    token->elementId = tag.elementId;
    token->flags = static_cast<uint8_t>(token->flags | tag.flags);
    FinishToken(token, text, rec); /* which reads the raw text only where it was written above */
}

void ScanTag(Token* token, uint8_t* text, uint16_t textSize, ProcRecord* rec) {
    if (kShortRoutes && ScanPlainTag(token, text, textSize, rec)) return;
    ScanTagTheLongWay(token, text, textSize, rec);
}

} // namespace wml
