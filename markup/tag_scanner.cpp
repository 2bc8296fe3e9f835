/*
** tag_scanner.cpp: what follows a '<'.
**
** The scanner reads the element name and walks the attributes, but keeps
** no values: it records where each known attribute's value starts, and the
** element handlers read the ones they want from there later. The one thing
** it acts on itself is the encoding declaration of a META tag, because every
** byte after that tag must be decoded in the declared encoding.
**
** Comments, DOCTYPE and processing instructions get no treatment of their
** own: they scan as tags whose name is not an element, and their quoted
** parts are skipped as quoted words.
*/
#include "markup/tag_scanner.h"

#include <cstring>

#include "filter/core/heap.h"
#include "input/decoder.h"
#include "input/input_stream.h"
#include "markup/name_tables.h"

namespace {

enum : uint16_t { WORD_BUFFER_SIZE = 1024, WORD_MAX = 1023 };

/* One tag being scanned: the word buffer and the tag's raw text. */
struct TagScan {
    ProcRecord* rec;
    uint8_t* word;
    uint8_t* text;
    uint16_t textLen;
    uint16_t textSize;

    uint16_t NextWord() { return ReadTagWord(word, WORD_MAX, text, &textLen, textSize, rec); }
    uint16_t NextRawPart() { return ReadRawValue(word, WORD_MAX, text, &textLen, textSize, rec); }
};

inline bool EndsTag(uint16_t r) { return r == '/' || r == '<' || r == '>'; }

inline bool ScanningOver(const ProcRecord* rec) {
    return rec->readStatus != 0 && (rec->readStatus & READ_STOP_REQUESTED) == 0;
}

inline void SetOutOfMemory(ProcRecord* rec) {
    rec->readStatus = static_cast<uint16_t>(rec->readStatus | READ_OUT_OF_MEMORY);
}

/* A lower-cased copy of a value for the META checks; null when out of memory. */
uint8_t* LowerCopy(const uint8_t* value, ProcRecord* rec) {
    auto* copy = static_cast<uint8_t*>(HeapAllocate(WORD_BUFFER_SIZE));
    if (copy == nullptr) {
        SetOutOfMemory(rec);
        return nullptr;
    }
    size_t i = 0;
    for (; value[i] != 0 && i < WORD_MAX; i++) {
        uint8_t c = value[i];
        copy[i] = (c >= 'A' && c <= 'Z') ? static_cast<uint8_t>(c + ('a' - 'A')) : c;
    }
    copy[i] = 0;
    return copy;
}

/* The charset a META content value names ("...; charset=NAME"), or 0 when
** it names none. */
uint16_t CharsetOfContent(const uint8_t* value, ProcRecord* rec) {
    uint8_t* copy = LowerCopy(value, rec);
    if (copy == nullptr) return 0;
    const uint8_t* p = copy;
    while (*p != 0 && *p != 'c' && *p != '"') p++;
    uint16_t code = 0;
    if (std::strncmp(reinterpret_cast<const char*>(p), "charset", 7) == 0) {
        p += 7;
        if (*p == '=') p++;
        code = LookupCharsetName(reinterpret_cast<const char*>(p));
    }
    HeapRelease(copy);
    return code;
}

/* Whether a META http-equiv value is content-type. */
bool IsContentType(const uint8_t* value, ProcRecord* rec) {
    uint8_t* copy = LowerCopy(value, rec);
    if (copy == nullptr) return false;
    bool yes = std::strncmp(reinterpret_cast<const char*>(copy), "content-type", 12) == 0;
    HeapRelease(copy);
    return yes;
}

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
        list.entries[list.attrCount].attrId = attrId;
        list.entries[list.attrCount].valuePos = valuePos;
        list.attrCount++;
    }
}

/* Inside preformatted text only these tags still act: the few character
** formats and line breaks, and the end of the preformatted text itself. */
bool KeptInPre(uint8_t id, bool endTag) {
    switch (id) {
    case EL_A: case EL_B: case EL_BR: case EL_EM: case EL_I: case EL_STRONG: case EL_U:
        return true;
    case EL_PRE:
        return endTag;
    default:
        return false;
    }
}

uint8_t TopElementId(const ProcRecord* rec) {
    int16_t top = rec->save.stackTop;
    return (top >= 0 && top < ELEMENT_STACK_SIZE) ? rec->save.stack[top].elementId : 0;
}

} // namespace

void ScanTag(Token* token, uint8_t* text, uint16_t textSize, ProcRecord* rec) {
    TagScan scan{rec, nullptr, text, 0, textSize};
    if (scan.textLen < textSize) text[scan.textLen++] = '<';
    text[scan.textLen] = 0;
    rec->attrs.attrCount = 0;

    scan.word = static_cast<uint8_t*>(HeapAllocate(WORD_BUFFER_SIZE));
    if (scan.word == nullptr) {
        SetOutOfMemory(rec);
        return;
    }

    uint16_t r = scan.NextWord();
    if (r == '/') {
        token->flags = static_cast<uint8_t>(token->flags | TOKEN_END);
        r = scan.NextWord();
    } else if (CompareFolded(reinterpret_cast<const char*>(scan.word), "META") == 0) {
        token->flags = TOKEN_META;
    }

    if (EndsTag(r)) {
        /* No name: "</>" closes the element on top, "<>" repeats the last
        ** start tag. */
        token->elementId =
            (token->flags & TOKEN_END) ? TopElementId(rec) : static_cast<uint8_t>(rec->save.lastStartTagId);
    } else {
        token->elementId = LookupElement(reinterpret_cast<const char*>(scan.word));
        r = scan.NextWord();
        if (!EndsTag(r)) {
            const bool meta = token->flags == TOKEN_META;
            uint16_t declared = 0;  /* charset named by a META content */
            bool contentType = false; /* a META http-equiv of content-type */
            for (;;) {
                uint16_t attrId = LookupAttribute(reinterpret_cast<const char*>(scan.word));
                uint32_t valuePos = 0;
                r = scan.NextWord();
                if (r == '=') {
                    valuePos = StreamPosOrNone(rec);
                    r = scan.NextWord();
                    if (attrId == ATTRID_CONTENT && meta && scan.word[0] != 0) {
                        uint16_t code = CharsetOfContent(scan.word, rec);
                        if (code != 0) declared = code;
                        r = scan.NextWord();
                    } else if (attrId == ATTRID_HTTP_EQUIV && meta) {
                        if (IsContentType(scan.word, rec)) contentType = true;
                        r = scan.NextWord();
                    } else if (attrId == ATTRID_HREF || attrId == ATTRID_SRC) {
                        r = WalkLinkValue(r, scan);
                    } else {
                        r = scan.NextWord();
                    }
                }
                if (attrId != 0) RecordAttribute(rec, attrId, valuePos);
                if (EndsTag(r) || ScanningOver(rec) || rec->attrs.attrCount >= ATTR_POS_MAX) break;
            }
            if (declared != 0 && contentType) {
                rec->save.charset = declared;
                rec->baseCharset = declared;
                AnnounceCharset(rec);
            }
        }
    }

    /* The tag's end. */
    if (r == '/') {
        uint16_t c = NextChar(rec);
        if (c == END_OF_INPUT) {
            text[0] = 0; /* cut off by the end of the input: not a tag */
            StreamStepBack(rec->stream, 1);
        } else if (c == '>') {
            if (scan.textLen < textSize) text[scan.textLen++] = '>';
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

    const bool endTag = (token->flags & TOKEN_END) != 0;
    if ((rec->save.parseMode & MODE_PRE) && !KeptInPre(token->elementId, endTag)) token->elementId = 0;
    if (!endTag) {
        token->flags = static_cast<uint8_t>(token->flags | TOKEN_START);
        rec->save.lastStartTagId = token->elementId;
    }
    HeapRelease(scan.word);
}
