/*
** tag_word.cpp: reading one word of a tag.
**
** A tag is a run of words: names, '=', values, and single delimiters. A word
** is read character by character from the decoder as a small state machine
** over three states (outside quotes, inside '...', inside "..."). Values of
** link targets are read by rawer machines: URLs are written unquoted with
** '/' in them far too often to be cut at every delimiter. The tag scanner
** walks past them with ReadRawValue; GetAttrValue reads them for the host
** with ReadLinkValue, which keeps a quoted query string whole and decodes
** references.
**
** The machines the scanner uses also copy every character they read into
** the caller's raw text (the tag as written), which the token reader uses
** to tell a tag from a lone '<'.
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
#include "markup/value_chars.h"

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

enum : uint16_t { REF_SCRATCH_SIZE = 64, NUMREF_SCRATCH_SIZE = 1024 };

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

/* Just after an '&' of a value. A reference, named or numeric, whose
** character the value can carry (value_chars.h) is read whole: its bytes go
** to out and their count is returned, and raw gets the reference as
** written. Anything else returns 0 with the input back right after the
** '&', so that its text is read again as ordinary characters: a name the
** table does not know, a number that gives no character, and a character
** the value's charset cannot carry all stay as the deck wrote them.
** *wasNumeric tells which kind it was. */
uint16_t ReadValueReference(uint8_t* out, bool* wasNumeric, BoundedText& sink, ProcRecord* rec) {
    const uint32_t after = StreamPosOrNone(rec);
    const uint16_t d = NextChar(rec);
    const bool numeric = d == '#';
    *wasNumeric = numeric;
    if (!numeric) StreamStepBack(rec->stream, 1);
    /* Small and fixed, on the stack: ReadNumericRef fills its 1024 bytes. */
    uint8_t scratch[NUMREF_SCRATCH_SIZE];
    uint16_t code;
    if (numeric) {
        ReadNumericRef(scratch, rec);
        code = NumericRefValue(scratch);
    } else {
        code = ReadEntityRef(scratch, REF_SCRATCH_SIZE - 1, rec);
    }
    const uint16_t n = code != 0 ? HeldBytes(rec->save.charset, code, out) : uint16_t{0};
    if (n == 0) {
        (void)StreamSetPos(after, rec);
    } else if (numeric) {
        /* ReadNumericRef keeps neither the '#' nor a ';' it consumed: the
        ** input tells whether one was. */
        sink.Append('#');
        uint32_t digits = 0;
        for (const uint8_t* p = scratch; *p != 0; p++, digits++) sink.Append(*p);
        const uint32_t end = StreamPosOrNone(rec);
        if (after != NO_POSITION && end != NO_POSITION && end - after > digits + 1u) sink.Append(';');
    } else {
        for (const uint8_t* p = scratch + 1; *p != 0; p++) sink.Append(*p);
    }
    return n;
}

/* The bytes of a value being gathered: stored while they fit, counted
** whether kept or not. A character of several bytes is kept whole or not
** at all, and once one did not fit nothing after it is kept either, so a
** value cut at its limit keeps its first characters and never half of
** one. */
struct ValueBytes {
    uint8_t* buf;
    uint32_t max; /* the caller's limit */
    uint32_t cap; /* max, or where a character that did not fit began */
    uint32_t len = 0;

    ValueBytes(uint8_t* b, uint32_t m) : buf(b), max(m), cap(m) {}
    void Restart() {
        len = 0;
        cap = max;
    }
    void Put(uint8_t b) {
        if (len < cap) buf[len] = b;
        len++;
    }
    void PutBytes(const uint8_t* b, uint32_t n) {
        if (len + n <= cap) {
            for (uint32_t k = 0; k < n; ++k) buf[len + k] = b[k];
        } else if (len < cap) {
            cap = len;
        }
        len += n;
    }
    /* A character of the decoder. A double-byte character (lead * 256 +
    ** trail) is stored as its two bytes, which the host reads back as that
    ** character in the charset in force. */
    void PutChar(uint16_t c, ProcRecord* rec) {
        if (c > 0xFF && (rec->save.charset & CHARSET_MULTI_BYTE_BITS) != 0) {
            const uint8_t pair[2] = {static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c & 0xFF)};
            /* A trail byte of 0 (cut by the end of the input) would end
            ** the string there: the lead stands alone. */
            PutBytes(pair, pair[1] != 0 ? 2u : 1u);
            rec->valuePairCharset = rec->save.charset;
        } else {
            Put(Low8(c));
        }
    }
    /* Zero-terminates what was kept. */
    void Finish() { buf[len < cap ? len : cap] = 0; }
    /* The value's byte when it has exactly one. */
    uint16_t Single() const { return len == 1 && cap > 0 ? buf[0] : uint16_t{0}; }
};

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

/* Where a value read in place ends at the terminator c, found at j, with
** len bytes before it: a terminator with nothing before it is the value
** itself, else it is left for what follows. 0 where the machine must read
** it (no room). */
namespace {
uint32_t EndAtTerminator(uint8_t c, uint32_t j, uint8_t* value, uint32_t valueMax, uint32_t* len) {
    if (*len != 0) return j; /* j > 0: the value's bytes came before it */
    if (valueMax == 0) return 0;
    value[0] = c;
    *len = 1;
    return j + 1;
}
} // namespace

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
        used = EndAtTerminator(c, j, value, valueMax, &len);
        if (used == 0) return 0;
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
    /* The word's bytes, counting those beyond wordMax that are read and
    ** dropped. Positions are 32-bit, so the count cannot wrap. */
    ValueBytes v(word, wordMax);
    /* The word's first byte came from a numeric reference: it is data, and
    ** never the delimiter that a lone '>' or '/' would be. */
    bool firstFromNumber = false;
    uint16_t c;

    c = FirstWordChar(sink, rec);
    if (c == END_OF_INPUT) goto finish;

    for (;;) {
        v.PutChar(c, rec);

        switch (c) {
        case '&': {
            uint8_t held[HELD_BYTES_MAX];
            const uint32_t at = v.len - 1;
            bool numeric = false;
            const uint16_t n = ReadValueReference(held, &numeric, sink, rec);
            if (n != 0) {
                v.len = at; /* the reference's bytes stand in for the '&' */
                v.PutBytes(held, n);
                if (at == 0) firstFromNumber = numeric;
            }
            break;
        }
        case '\'':
            if (quote == DOUBLE) break; /* an apostrophe inside "..." */
            if (quote == SINGLE) {
                v.len--; /* the closing quote is not part of the word */
                goto finish;
            }
            quote = SINGLE;
            v.Restart();
            firstFromNumber = false;
            break;
        case '"': {
            if (quote == SINGLE) break;
            if (quote == DOUBLE) {
                v.len--;
                goto finish;
            }
            /* A '"' right before '>' is a stray quote at the end of the
            ** tag, not the start of a value that would swallow the rest. */
            uint16_t b = StreamGetByte(rec->stream);
            if (b != END_OF_INPUT) StreamStepBack(rec->stream, 1);
            if (b == '>') goto finish;
            quote = DOUBLE;
            v.Restart();
            firstFromNumber = false;
            break;
        }
        default:
            if (quote != OUTSIDE || !IsWordDelimiter(c)) break;
            if (v.len == 1) goto finish; /* the word is the delimiter itself */
            v.len--;
            sink.Unappend();
            StreamStepBack(rec->stream, 1);
            goto finish;
        }

        c = NextWordChar(rec);
        if (c == END_OF_INPUT) {
            v.Restart(); /* a word cut off by the end of the input is not a word */
            goto finish;
        }
        sink.Append(c);
    }

finish:
    v.Finish();
    CloseRaw(sink, rawLen);
    return firstFromNumber ? uint16_t{0} : v.Single();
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

/* A link value of bytes that are themselves, without references, ended
** inside the range, read as ReadLinkValue reads it; a value that would not
** fit is left to the machine, which cuts it. Cost as for
** ReadBufferedTagWord. */
uint32_t ReadBufferedLinkValue(const uint8_t* p, uint32_t n, uint8_t* value, uint32_t valueMax, uint16_t* result) {
    enum Quote { OUTSIDE, SINGLE, DOUBLE } quote = OUTSIDE;
    uint32_t j = BlankRun(p, 0, n);
    if (j < n && p[j] == '\'') {
        quote = SINGLE;
        ++j;
    }
    uint32_t len = 0;
    uint32_t used;
    for (;;) {
        /* The ordinary characters up to the next byte that means more. */
        const uint8_t kind = quote == OUTSIDE  ? TAG_BYTE_LINK
                             : quote == DOUBLE ? TAG_BYTE_LINK_IN_DOUBLE
                                               : TAG_BYTE_LINK_IN_SINGLE;
        const uint32_t end = RunOf(kind, p, j, n);
        if (len + (end - j) > valueMax) return 0;
        for (; j < end; ++j) value[len++] = p[j];
        if (j >= n || !IsSelfByte(p[j])) return 0;
        const uint8_t c = p[j];
        if (c == '&') return 0;
        if (c == '"' && quote != SINGLE) {
            if (quote == DOUBLE) {
                used = j + 1;
                break;
            }
            /* What came before a '"' is not the value; the quoted part is. */
            quote = DOUBLE;
            len = 0;
            ++j;
            continue;
        }
        if (c == '\'' && quote == SINGLE) {
            used = j + 1;
            break;
        }
        used = EndAtTerminator(c, j, value, valueMax, &len);
        if (used == 0) return 0;
        break;
    }
    value[len] = 0;
    *result = len == 1 ? value[0] : 0;
    return used;
}

uint16_t ReadLinkValue(uint8_t* value, uint16_t valueMax, ProcRecord* rec) {
    enum Quote { OUTSIDE, SINGLE, DOUBLE } quote = OUTSIDE;
    BoundedText sink = OpenRaw(nullptr, nullptr, 0);
    ValueBytes v(value, valueMax);
    uint16_t c = FirstWordChar(sink, rec);
    if (c == END_OF_INPUT) goto finish;
    if (c == '\'') {
        /* A value that starts with an apostrophe is quoted by it. */
        quote = SINGLE;
        c = NextWordChar(rec);
        if (c == END_OF_INPUT) goto finish;
    }

    for (;;) {
        if (c == '"' && quote != SINGLE) {
            if (quote == DOUBLE) break;
            /* What came before a '"' is not the value; the quoted part is. */
            quote = DOUBLE;
            v.Restart();
        } else if (c == '\'' && quote == SINGLE) {
            break;
        } else if (EndsLinkValue(c, quote != OUTSIDE)) {
            /* Nothing before it: the terminator is the value. */
            if (v.len == 0)
                v.Put(Low8(c));
            else
                StreamStepBack(rec->stream, 1);
            break;
        } else if (c == '&') {
            uint8_t held[HELD_BYTES_MAX];
            bool numeric = false;
            const uint16_t n = ReadValueReference(held, &numeric, sink, rec);
            if (n != 0)
                v.PutBytes(held, n);
            else
                v.Put('&');
        } else {
            v.PutChar(c, rec);
        }
        c = NextWordChar(rec);
        if (c == END_OF_INPUT) {
            v.Restart(); /* a value cut off by the end of the input is none */
            break;
        }
    }

finish:
    v.Finish();
    return v.Single();
}

} // namespace wml
