/*
** tag_word.cpp: reading one word of a tag.
**
** A tag is a run of words: names, '=', values, and single delimiters. A word
** is read character by character from the decoder as a small state machine
** over three states (outside quotes, inside '...', inside "..."). Values of
** link targets are read by a second, rawer machine: URLs are written
** unquoted with '/' in them far too often to be cut at every delimiter.
**
** Both machines also copy every character they read into the caller's raw
** text (the tag as written), which the token reader uses to tell a tag from
** a lone '<'.
*/
#include "markup/tag_scanner.h"

#include "core/charset.h"
#include "core/short_routes.h"
#include "core/status.h"
#include "core/text_utils.h"
#include "input/decoder.h"
#include "input/input_stream.h"
#include "markup/references.h"
#include "markup/tag_bytes.h"

namespace wml {

namespace {

/* The raw text of the tag, cut at its size; absent (null) for attribute
** values. It is the caller's, with its length: both are taken over at the
** start of a word and handed back at its end. */
BoundedText OpenRaw(uint8_t* raw, const uint16_t* rawLen, uint16_t rawMax) {
    return BoundedText{raw, raw != nullptr ? *rawLen : uint16_t{0}, rawMax};
}
void CloseRaw(BoundedText& sink, uint16_t* rawLen) {
    sink.Terminate();
    if (sink.buf != nullptr) *rawLen = sink.len;
}

inline uint8_t Low8(uint16_t c) { return static_cast<uint8_t>(c & 0xFF); }

/* The next character of a word. The decoder gives 0 for input that stands
** for no character (a shift or escape sequence, a NUL byte); stored in a
** zero-terminated word it would cut the word short, so it is passed over. */
inline uint16_t NextWordChar(ProcRecord* rec) {
    uint16_t c;
    do c = NextChar(rec);
    while (c == 0);
    return c;
}

enum : uint16_t { REF_SCRATCH_SIZE = 64 };

/* The first character of a word, after the blanks (which raw still
** records); END_OF_INPUT at the end of the input, or when an earlier
** failure has ended scanning. */
uint16_t FirstWordChar(BoundedText& sink, ProcRecord* rec) {
    if (ScanningMustStop(rec)) return END_OF_INPUT;
    uint16_t c;
    do {
        c = NextWordChar(rec);
        if (c == END_OF_INPUT) return c;
        sink.Append(c);
    } while (IsBlank(c));
    return c;
}

/* Just after an '&' inside a word, which the caller has stored at *slot
** (null when the word is already full). A named reference replaces it by
** its character; "&#" leaves a '#' there, since numeric references are not
** decoded in tags; anything else leaves the '&' and reads its text again
** as ordinary characters of the word. */
void ReadWordReference(uint8_t* slot, BoundedText& sink, ProcRecord* rec) {
    uint32_t after = StreamPosOrNone(rec);
    uint16_t d = NextChar(rec);
    if (d == '#') {
        sink.Append(d);
        if (slot != nullptr) *slot = '#';
        return;
    }
    StreamStepBack(rec->stream, 1);
    uint8_t scratch[REF_SCRATCH_SIZE]; /* small and fixed: on the stack */
    uint16_t code = ReadEntityRef(scratch, REF_SCRATCH_SIZE - 1, rec);
    if (code != 0) {
        if (slot != nullptr) *slot = Low8(code);
        for (const uint8_t* p = scratch + 1; *p != 0; p++) sink.Append(*p);
    } else {
        (void)StreamSetPos(after, rec);
    }
}

/* ---- Words read straight from the buffer ----
**
** Most words of a deck's tags are short names, single delimiters and
** quoted values of printable ASCII, standing whole in the input buffer.
** For those, the machines below would only decode each byte to itself
** (NextChar's inline path), store it and copy it into the raw text; the
** plain readers do the same in one pass over the buffer, and hand back
** exactly what the machines would have left: the word, the raw text, the
** input position and the result. Anything else (a reference, a quote
** inside a word, a byte that NextChar would take to the full decoder, a
** word that would not fit, the end of the buffer) makes them give up
** before reading anything, and the machine reads the word as always. */

/* The plain readers on the stream: the word is read from the buffer and
** taken into the raw text when the buffered reader can read it. */
bool ReadPlainTagWord(uint8_t* word, uint32_t wordMax, BoundedText& sink, uint16_t* result, ProcRecord* rec) {
    if (!PlainReadPossible(rec)) return false;
    InputStream* s = rec->stream;
    const uint32_t used = ReadBufferedTagWord(s->next, static_cast<uint32_t>(s->remaining), word, wordMax, result);
    if (used == 0) return false;
    TakePlain(used, sink, s);
    return true;
}

bool ReadPlainRawValue(uint8_t* value, uint32_t valueMax, BoundedText& sink, uint16_t* result, ProcRecord* rec) {
    if (!PlainReadPossible(rec)) return false;
    InputStream* s = rec->stream;
    const uint32_t used = ReadBufferedRawValue(s->next, static_cast<uint32_t>(s->remaining), value, valueMax, result);
    if (used == 0) return false;
    TakePlain(used, sink, s);
    return true;
}

} // namespace

/* A delimiter, a name ended by a blank or delimiter, or a value in quotes
** without references. Cost: a compare or two and a copy per byte. */
uint32_t ReadBufferedTagWord(const uint8_t* p, uint32_t n, uint8_t* word, uint32_t wordMax, uint16_t* result) {
    const uint32_t i = BlankRun(p, 0, n);
    if (i >= n || !IsSelfByte(p[i])) return 0;
    const uint8_t first = p[i];
    uint32_t start, end, used;
    if (first == '"' || first == '\'') {
        /* A quoted value; a '"' right before '>' is not one (the machine
        ** treats it apart). */
        if (i + 1 >= n || (first == '"' && p[i + 1] == '>')) return 0;
        start = i + 1;
        end = QuotedRun(first, p, start, n);
        if (end >= n || p[end] != first) return 0;
        used = end + 1; /* the closing quote is read, and is not part of the word */
    } else if (first == '&') {
        return 0;
    } else if (IsWordDelimiter(first)) {
        start = i;
        end = i + 1;
        used = end; /* the word is the delimiter itself */
    } else {
        start = i;
        end = RunOf(TAG_BYTE_WORD, p, i, n);
        /* It must end at a delimiter, which is left for the next word. */
        if (end >= n || !IsSelfByte(p[end]) || !IsWordDelimiter(p[end])) return 0;
        used = end;
    }
    const uint32_t len = end - start;
    if (len >= wordMax) return 0;
    for (uint32_t k = 0; k < len; ++k) word[k] = p[start + k];
    word[len] = 0;
    *result = len == 1 ? word[0] : 0;
    return used;
}

/* A value of bytes that are themselves, ended inside the range. Cost as
** for ReadBufferedTagWord. */
uint32_t ReadBufferedRawValue(const uint8_t* p, uint32_t n, uint8_t* value, uint32_t valueMax, uint16_t* result) {
    uint32_t j = BlankRun(p, 0, n);
    uint32_t len = 0;
    bool quoted = false;
    uint32_t used;
    for (;;) {
        /* The ordinary characters up to the next byte that means more. */
        const uint32_t end = RunOf(quoted ? TAG_BYTE_RAW_QUOTED : TAG_BYTE_RAW, p, j, n);
        if (len + (end - j) > valueMax) return 0;
        for (; j < end; ++j) value[len++] = p[j];
        if (j >= n || !IsSelfByte(p[j])) return 0;
        const uint8_t c = p[j];
        if (c == '"') {
            if (quoted) {
                used = j + 1;
                break;
            }
            quoted = true;
            len = 0;
            ++j;
            continue;
        }
        /* A terminator, or a space outside quotes. */
        if (len == 0) {
            /* Nothing before it: the terminator is the value. */
            if (valueMax == 0) return 0;
            value[0] = c;
            len = 1;
            used = j + 1;
        } else {
            used = j; /* left for what follows */
        }
        break;
    }
    value[len] = 0;
    *result = len == 1 ? value[0] : 0;
    return used;
}

uint16_t ReadTagWord(uint8_t* word, uint16_t wordMax, uint8_t* raw, uint16_t* rawLen, uint16_t rawMax,
                     ProcRecord* rec) {
    enum Quote { OUTSIDE, SINGLE, DOUBLE } quote = OUTSIDE;
    BoundedText sink = OpenRaw(raw, rawLen, rawMax);
    uint16_t plain;
    if (kShortRoutes && ReadPlainTagWord(word, wordMax, sink, &plain, rec)) {
        CloseRaw(sink, rawLen);
        return plain;
    }
    /* Characters the word has so far, counting those beyond wordMax that are
    ** read and dropped. Positions are 32-bit, so this cannot wrap. */
    uint32_t len = 0;
    uint16_t c;

    c = FirstWordChar(sink, rec);
    if (c == END_OF_INPUT) goto finish;

    for (;;) {
        bool kept = len < wordMax;
        if (kept) word[len] = Low8(c);
        len++;

        switch (c) {
        case '&': ReadWordReference(kept ? &word[len - 1] : nullptr, sink, rec); break;
        case '\'':
            if (quote == DOUBLE) break; /* an apostrophe inside "..." */
            if (quote == SINGLE) {
                len--; /* the closing quote is not part of the word */
                goto finish;
            }
            quote = SINGLE;
            len = 0;
            break;
        case '"': {
            if (quote == SINGLE) break;
            if (quote == DOUBLE) {
                len--;
                goto finish;
            }
            /* A '"' right before '>' is a stray quote at the end of the
            ** tag, not the start of a value that would swallow the rest. */
            uint16_t b = StreamGetByte(rec->stream);
            if (b != END_OF_INPUT) StreamStepBack(rec->stream, 1);
            if (b == '>') goto finish;
            quote = DOUBLE;
            len = 0;
            break;
        }
        default:
            if (quote != OUTSIDE || !IsWordDelimiter(c)) break;
            if (len == 1) goto finish; /* the word is the delimiter itself */
            len--;
            sink.Unappend();
            StreamStepBack(rec->stream, 1);
            goto finish;
        }

        c = NextWordChar(rec);
        if (c == END_OF_INPUT) {
            len = 0; /* a word cut off by the end of the input is not a word */
            goto finish;
        }
        sink.Append(c);
    }

finish:
    uint32_t stored = len < wordMax ? len : wordMax;
    word[stored] = 0;
    CloseRaw(sink, rawLen);
    return len == 1 ? word[0] : 0;
}

uint16_t ReadRawValue(uint8_t* value, uint16_t valueMax, uint8_t* raw, uint16_t* rawLen, uint16_t rawMax,
                      ProcRecord* rec) {
    BoundedText sink = OpenRaw(raw, rawLen, rawMax);
    uint16_t plain;
    if (kShortRoutes && ReadPlainRawValue(value, valueMax, sink, &plain, rec)) {
        CloseRaw(sink, rawLen);
        return plain;
    }
    uint32_t len = 0;
    bool quoted = false;
    uint16_t c;

    c = FirstWordChar(sink, rec);
    if (c == END_OF_INPUT) goto finish;

    for (;;) {
        if (c == '"') {
            if (quoted) break;
            quoted = true;
            len = 0;
        } else if (IsRawTerminator(c) || (c == ' ' && !quoted)) {
            if (len == 0) {
                /* Nothing before it: the terminator is the value. */
                if (valueMax > 0) value[0] = Low8(c);
                len = 1;
            } else {
                sink.Unappend();
                StreamStepBack(rec->stream, 1);
            }
            break;
        } else {
            if (len < valueMax) value[len] = Low8(c);
            len++;
        }
        c = NextWordChar(rec);
        if (c == END_OF_INPUT) {
            len = 0;
            break;
        }
        sink.Append(c);
    }

finish:
    uint32_t stored = len < valueMax ? len : valueMax;
    value[stored] = 0;
    CloseRaw(sink, rawLen);
    return len == 1 ? value[0] : 0;
}

} // namespace wml
