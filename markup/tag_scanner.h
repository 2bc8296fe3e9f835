/*
** tag_scanner.h: the words of a tag, and the tag itself.
*/
#ifndef WML_MARKUP_TAG_SCANNER_H
#define WML_MARKUP_TAG_SCANNER_H

#include <cstdint>

#include "core/proc_record.h"
#include "markup/plain_tag.h"

namespace wml {

/* The tag scanner's word buffer, one of the document's working buffers
** (core/stream_buffers.h), taken by the first tag that needs it: words of
** up to TAG_WORD_MAX characters. A reader that reads a tag in the
** scanner's place takes the buffers too, so that a document that cannot
** have them fails there as it would in the scanner. */
enum : uint16_t { TAG_WORD_BUFFER_SIZE = 1024, TAG_WORD_MAX = TAG_WORD_BUFFER_SIZE - 1 };

/* Reads the next word of a tag into word (wordMax + 1 bytes). raw, when not
** null, receives every character read at *rawLen while below rawMax, and is
** zero-terminated there. Returns the word's character when it has exactly
** one, else 0. */
uint16_t ReadTagWord(uint8_t* word, uint16_t wordMax, uint8_t* raw, uint16_t* rawLen, uint16_t rawMax, ProcRecord* rec);

/* The raw read of a link target (href, src) into value (valueMax + 1
** bytes): blanks skipped, a double-quoted part, no references; ends at
** '<', '=', '>', '!', TAB, LF, CR (also inside quotes) or a space outside
** quotes, pushed back unless it is the only character. raw as for
** ReadTagWord. Returns the value's character when it has exactly one,
** else 0. */
uint16_t ReadRawValue(uint8_t* value, uint16_t valueMax, uint8_t* raw, uint16_t* rawLen, uint16_t rawMax,
                      ProcRecord* rec);

/* The value of a link target (href, src) as GetAttrValue reads it, into
** value (valueMax + 1 bytes), without raw text: blanks skipped; a value
** that starts with an apostrophe runs to the next one, a double-quoted
** part to its closing quote; inside quotes only '<', '>', TAB, LF and CR
** end it, outside also '=', '!' and a space, pushed back unless it is the
** only character. References are read as in ReadTagWord. Returns the
** value's byte when it has exactly one, else 0. */
uint16_t ReadLinkValue(uint8_t* value, uint16_t valueMax, ProcRecord* rec);

/* ReadTagWord and ReadRawValue for a word standing whole in the n bytes at
** p, without raw text, for a caller that has checked PlainReadPossible and
** moves the input itself: word (wordMax + 1 bytes) and *result are set as
** the machine sets them, and the result is the number of bytes the machine
** would have taken from the input. 0, with *result untouched, where the
** machine must read the word itself (a reference, a byte that is not
** itself, a word that would not fit, the end of the bytes). */
uint32_t ReadBufferedTagWord(const uint8_t* p, uint32_t n, uint8_t* word, uint32_t wordMax, uint16_t* result);
uint32_t ReadBufferedRawValue(const uint8_t* p, uint32_t n, uint8_t* value, uint32_t valueMax, uint16_t* result);
/* ReadLinkValue the same way, for a value standing whole in the n bytes at
** p: without references, and fitting valueMax. */
uint32_t ReadBufferedLinkValue(const uint8_t* p, uint32_t n, uint8_t* value, uint32_t valueMax, uint16_t* result);

/* What ScanTag does with the plain tag that MatchPlainTag found right
** after the '<' (markup/plain_tag.h), for a caller that has checked what
** the scanner's straight way for it checks: ReadStatus holds no more than
** a stop request, the code is not JIS X 0208 and the document has its
** buffers. Sets the token (reset before), the raw text, the attribute list
** and the last start tag, and moves the input past the tag. */
void TakePlainTag(PlainTag tag, Token* token, uint8_t* text, uint16_t textSize, ProcRecord* rec);

/* TakePlainTag for a caller that reads no raw text of an element's tag,
** the read loop: the raw text is written (into text, TEXT_SIZE bytes) only
** for a tag that may name an element of the actions mode by it, where the
** token is made from it. */
void TakePlainTagToken(PlainTag tag, Token* token, uint8_t* text, ProcRecord* rec);

/* ScanTag without its straight way for a plain tag, for a caller that has
** just seen MatchPlainTag find none at the input: the long way at once,
** which reads any tag, plain ones included. */
void ScanTagTheLongWay(Token* token, uint8_t* text, uint16_t textSize, ProcRecord* rec);

/* Called right after '<' with a reset token: fills elementId and flags,
** rewrites the attribute list, and may switch the encoding (META). */
void ScanTag(Token* token, uint8_t* text, uint16_t textSize, ProcRecord* rec);

} // namespace wml

#endif
