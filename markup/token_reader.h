/*
** token_reader.h: one token at a time from the current input position.
*/
#ifndef WML_MARKUP_TOKEN_READER_H
#define WML_MARKUP_TOKEN_READER_H

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/proc_record.h"
#include "input/decoder.h"
#include "input/input_stream.h"

namespace wml {

/* text holds textSize + 1 bytes. */
void ReadToken(Token* token, uint16_t* ch, uint8_t* text, uint16_t textSize, ProcRecord* rec);

/* ReadToken where a '<' is next and ReadStatus is clear: the token reader's
** route for a tag, taken straight, without its tests for everything else
** a token may be. True, having done all that ReadToken would (the '<' read
** as a character when it begins no tag included); false, having touched
** nothing, anywhere else, and under JIS X 0208, where the '<' would be half
** a pair. notPlain says that the caller has just seen MatchPlainTag find no plain
** tag there (markup/plain_tag.h), so the scanner's straight way for one
** is not tried again; the token is the same either way. */
bool ReadTagToken(Token* token, uint16_t* ch, uint8_t* text, uint16_t textSize, ProcRecord* rec, bool notPlain = false);

/* ---- Runs of plain text ---- */

/* What a byte at the input is to a run of plain text. */
enum : uint8_t {
    RUN_CHAR,     /* a character token of its own: the byte */
    RUN_PAIR,     /* the lead of a pair that is a character token */
    RUN_EUC_PAIR, /* the same, an EUC-JP pair converted to Shift-JIS */
    RUN_ENDS,     /* the token reader must look at it: the run ends before it */
};

namespace token_reader_detail {
/* The characters the token reader gives a meaning of their own. */
constexpr bool StartsOtherToken(uint8_t b) { return b == '<' || b == '&' || b == '$' || b == '/'; }

constexpr uint8_t RunKind(DecodeFamily f, uint8_t b) {
    switch (ByteKindOf(f, b)) {
    case BYTE_SELF: return StartsOtherToken(b) ? uint8_t{RUN_ENDS} : uint8_t{RUN_CHAR};
    case BYTE_LEAD: return RUN_PAIR;         /* a pair is above 0x8000: never markup */
    case BYTE_EUC_LEAD: return RUN_EUC_PAIR; /* converted, above 0x8000 as well */
    default: return RUN_ENDS;                /* controls, C1 bytes, JIS halves */
    }
}

using RunTable = std::array<uint8_t, 256>;
constexpr std::array<RunTable, DECODE_FAMILIES> MakeRunTables() {
    std::array<RunTable, DECODE_FAMILIES> t{};
    for (size_t f = 0; f < DECODE_FAMILIES; ++f)
        for (size_t b = 0; b < 256; ++b) t[f][b] = RunKind(static_cast<DecodeFamily>(f), static_cast<uint8_t>(b));
    return t;
}
inline constexpr std::array<RunTable, DECODE_FAMILIES> kRunTables = MakeRunTables();
} // namespace token_reader_detail

/* Every code's run table ends a run at '<' (no code has it as a lead
** byte), which TagIsNext relies on. */
constexpr bool RunsEndAtTag() {
    for (const token_reader_detail::RunTable& t : token_reader_detail::kRunTables)
        if (t['<'] != RUN_ENDS) return false;
    return true;
}
static_assert(RunsEndAtTag(), "a code reads '<' as text");

/* A '<' is next: a run of text would end before its first byte, having
** read nothing. Tags follow tags more often than not, so the callers of
** ReadTextRun ask this first and skip setting the run up. */
inline bool TagIsNext(const ProcRecord* rec) {
    const InputStream* s = rec->stream;
    return s->remaining > 0 && *s->next == '<';
}

/* Reads the run of plain text at the input: the characters that ReadToken
** would give one by one as character tokens (element 0), decoded straight
** from the input buffer, each handed to each(ch) as it is read. The run
** ends before the first byte that the token reader or the decoder must
** look at closely (markup, a reference, '$', '/', a shift or escape, a C1
** byte, a pair cut by the end of the buffer), at the end of the buffer,
** or after a character for which each returns false: it must do so when
** the character changed anything the run depends on (the status, the
** current code). each must not look at the input or move it: the loop
** works on copies of the stream's two fields in registers and hands them
** back when the run ends, which leaves the stream exactly where ReadToken
** would have, a stop asked inside each included.
**
** Precondition: ReadStatus holds nothing but perhaps a stop request (with
** which ReadToken reads on as usual). Cost per character, on top of each:
** one byte and one table load, a compare, an add and a subtract. */
template <typename Each> inline void ReadTextRun(ProcRecord* rec, Each each) {
    InputStream* s = rec->stream;
    const token_reader_detail::RunTable& kinds = token_reader_detail::kRunTables[DecodeFamilyOf(rec->save.charset)];
    uint8_t* p = s->next;
    int32_t left = s->remaining;
    struct HandBack {
        InputStream* s;
        uint8_t*& p;
        int32_t& left;
        ~HandBack() {
            s->next = p;
            s->remaining = left;
        }
    } handBack{s, p, left};
    while (left > 0) {
        const uint8_t b = *p;
        const uint8_t kind = kinds[b];
        uint16_t ch;
        if (kind == RUN_CHAR) [[likely]] {
            ch = b;
            p += 1;
            left -= 1;
        } else if (kind == RUN_PAIR) {
            if (left < 2) return; /* the trail byte needs a refill */
            ch = static_cast<uint16_t>((static_cast<uint32_t>(b) << 8) | p[1]);
            p += 2;
            left -= 2;
        } else if (kind == RUN_EUC_PAIR) {
            if (left < 2) return;
            ch = JisToSjis(static_cast<uint16_t>(b - 0x80u), static_cast<uint16_t>(p[1] - 0x80u));
            p += 2;
            left -= 2;
        } else {
            return;
        }
        if (!each(ch)) return;
    }
}

} // namespace wml

#endif
