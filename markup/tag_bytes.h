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

#include <cstdint>

#include "filter/core/charset.h"
#include "filter/core/proc_record.h"
#include "filter/core/status.h"
#include "filter/core/text_utils.h"

/* The delimiters that end a word of a tag outside quotes (and are a word of
** their own when nothing comes before them). */
constexpr bool IsWordDelimiter(uint16_t c) {
    switch (c) {
    case '\t': case '\n': case '\r': case ' ': case '!': case '/': case '<': case '=': case '>':
        return true;
    default:
        return false;
    }
}

/* A byte that decodes to itself whatever the current code (JIS X 0208
** aside, which the callers rule out): a blank of markup or printable
** ASCII. Controls may switch the code, NUL and C1 bytes are not
** themselves, and bytes from 0x80 on may begin a pair. */
constexpr bool IsSelfByte(uint8_t b) { return (b >= 0x20 && b < 0x80) || b == 0x09 || b == 0x0A || b == 0x0D; }

/* A byte the word machine keeps as an ordinary character of an unquoted
** word and that decodes to itself: no blank, delimiter, quote or '&'. */
constexpr bool IsPlainWordByte(uint8_t b) {
    return IsSelfByte(b) && !IsWordDelimiter(b) && b != '"' && b != '\'' && b != '&';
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

#endif
