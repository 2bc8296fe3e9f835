/*
** tag_bytes.h: what the readers that take a tag straight from the input
** buffer need to know about its bytes.
**
** The word machines of tag_word.cpp read a tag character by character
** through the decoder. Where the bytes are known to decode to themselves,
** a reader may instead look at the buffer directly, and these are the tests
** all such readers share, so that they agree with each other and with the
** machines on where a word ends.
*/
#ifndef WML_MARKUP_TAG_BYTES_H
#define WML_MARKUP_TAG_BYTES_H

#include <array>
#include <cstdint>

#include "core/charset.h"
#include "core/proc_record.h"
#include "core/status.h"
#include "core/text_utils.h"

namespace wml {

/* The delimiters that end a word of a tag outside quotes (and are a word of
** their own when nothing comes before them). */
constexpr bool IsWordDelimiter(uint16_t c) {
    switch (c) {
    case '\t':
    case '\n':
    case '\r':
    case ' ':
    case '!':
    case '/':
    case '<':
    case '=':
    case '>': return true;
    default: return false;
    }
}

/* A byte that decodes to itself whatever the current code (JIS X 0208
** aside, which the callers rule out): a blank of markup or printable
** ASCII. Controls may switch the code, NUL and C1 bytes are not
** themselves, and bytes from 0x80 on may begin a pair. */
constexpr bool IsSelfByte(uint8_t b) { return (b >= 0x20 && b < 0x80) || b == 0x09 || b == 0x0A || b == 0x0D; }

/* A link value ends at these even inside quotes; a space ends it outside. */
constexpr bool IsRawTerminator(uint16_t c) {
    switch (c) {
    case '<':
    case '=':
    case '>':
    case '!':
    case '\t':
    case '\n':
    case '\r': return true;
    default: return false;
    }
}

/* What a byte is to the loops of the buffered readers, as bits, so that
** each of them asks with one table load per byte. */
enum : uint8_t {
    TAG_BYTE_WORD = 0x01,       /* kept in an unquoted word: itself, no blank, delimiter, quote or '&' */
    TAG_BYTE_IN_DOUBLE = 0x02,  /* kept inside "...": itself, no '"' and no '&' */
    TAG_BYTE_IN_SINGLE = 0x04,  /* kept inside '...': itself, no '\'' and no '&' */
    TAG_BYTE_RAW_QUOTED = 0x08, /* kept in a link value inside quotes: itself, no '"' or terminator */
    TAG_BYTE_RAW = 0x10,        /* the same outside quotes, where a space ends it too */
    /* Kept in a link target as ReadLinkValue reads one: outside quotes
    ** itself, no '"', '&', raw terminator or space; inside "..." itself, no
    ** '"', '&', '<', '>' or line control; inside '...' the same with '\''
    ** for '"'. */
    TAG_BYTE_LINK = 0x20,
    TAG_BYTE_LINK_IN_DOUBLE = 0x40,
    TAG_BYTE_LINK_IN_SINGLE = 0x80,
};

/* What ends a link value: outside quotes the raw terminators and a space;
** inside quotes only what cannot stand in a tag's value at all, '<' and
** '>', and the line controls. A query string's '=' and '!' are its own. */
constexpr bool EndsLinkValue(uint16_t c, bool quoted) {
    if (!quoted) return IsRawTerminator(c) || c == ' ';
    return c == '<' || c == '>' || c == '\t' || c == '\n' || c == '\r';
}

namespace tag_bytes_detail {
constexpr uint8_t KindOf(uint8_t b) {
    if (!IsSelfByte(b)) return 0;
    uint8_t k = 0;
    if (!IsWordDelimiter(b) && b != '"' && b != '\'' && b != '&') k |= TAG_BYTE_WORD;
    if (b != '"' && b != '&') k |= TAG_BYTE_IN_DOUBLE;
    if (b != '\'' && b != '&') k |= TAG_BYTE_IN_SINGLE;
    if (b != '"' && !IsRawTerminator(b)) k |= b == ' ' ? TAG_BYTE_RAW_QUOTED : TAG_BYTE_RAW_QUOTED | TAG_BYTE_RAW;
    if (b != '&' && b != '"' && !EndsLinkValue(b, false)) k |= TAG_BYTE_LINK;
    if (b != '&' && b != '"' && !EndsLinkValue(b, true)) k |= TAG_BYTE_LINK_IN_DOUBLE;
    if (b != '&' && b != '\'' && !EndsLinkValue(b, true)) k |= TAG_BYTE_LINK_IN_SINGLE;
    return k;
}
constexpr std::array<uint8_t, 256> MakeKinds() {
    std::array<uint8_t, 256> t{};
    for (int b = 0; b < 256; ++b) t[static_cast<size_t>(b)] = KindOf(static_cast<uint8_t>(b));
    return t;
}
} // namespace tag_bytes_detail

inline constexpr std::array<uint8_t, 256> kTagByteKinds = tag_bytes_detail::MakeKinds();

constexpr bool IsPlainWordByte(uint8_t b) { return (kTagByteKinds[b] & TAG_BYTE_WORD) != 0; }

/* The end of the run of bytes of the given kind from at, below n. */
inline uint32_t RunOf(uint8_t kind, const uint8_t* p, uint32_t at, uint32_t n) {
    while (at < n && (kTagByteKinds[p[at]] & kind) != 0) ++at;
    return at;
}

/* The end of the text of a value quoted by quote ('"' or '\'') from at,
** below n: where its closing quote stands, or a byte that the plain
** readers leave to the machine ('&', a byte that is not itself), or n. */
inline uint32_t QuotedRun(uint8_t quote, const uint8_t* p, uint32_t at, uint32_t n) {
    return RunOf(quote == '"' ? TAG_BYTE_IN_DOUBLE : TAG_BYTE_IN_SINGLE, p, at, n);
}

/* The end of the blanks from at, below n. */
inline uint32_t BlankRun(const uint8_t* p, uint32_t at, uint32_t n) {
    while (at < n && IsBlank(p[at])) ++at;
    return at;
}

/* Whether the next bytes may be read straight from the buffer at all: the
** same conditions as NextChar's inline path, and no failure recorded. */
inline bool PlainReadPossible(const ProcRecord* rec) {
    return !ScanningMustStop(rec) && (rec->readStatus & READ_END_OF_INPUT) == 0 && rec->stream->remaining > 0 &&
           rec->save.charset != CHARSET_JIS_X0208;
}

/* Takes used bytes from the buffer into the raw text, as the machines'
** Append of each character read (and not pushed back) does. */
inline void TakePlain(uint32_t used, BoundedText& sink, InputStream* s) {
    sink.AppendBytes(s->next, used);
    s->next += used;
    s->remaining -= static_cast<int32_t>(used);
}

} // namespace wml

#endif
