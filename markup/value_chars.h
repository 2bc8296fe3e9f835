/*
** value_chars.h: which characters an attribute value can carry to the host.
**
** Values reach the host as bytes: SOStringToId texts, whose units the host
** reads back as bytes of the charset announced when it got them, and card
** titles, emitted as characters of the current charset. A character written
** as a reference in a value can only be put there as the bytes that the
** host reads back as that very character; where there are none, the
** reference is left as the deck wrote it, which at least shows what was
** meant, rather than some other character that happens to share its low
** byte.
*/
#ifndef WML_MARKUP_VALUE_CHARS_H
#define WML_MARKUP_VALUE_CHARS_H

#include <cstdint>

#include "core/proc_record.h"

namespace wml {

enum : uint16_t { HELD_BYTES_MAX = 3 };

/* The bytes (at most HELD_BYTES_MAX, into out) that carry the character
** code (a Unicode code point) in a value read under charset; 0 when no
** bytes of that charset carry it. */
uint16_t HeldBytes(uint16_t charset, uint16_t code, uint8_t* out);

/* Whether byte b of a value whose double-byte characters were read under
** charset (a multi-byte code) begins one of them: the lead bytes of the
** codes the decoder hands on for it, Shift-JIS for all three Japanese
** forms. */
bool IsValuePairLead(uint16_t charset, uint8_t b);

/* A value's bytes as characters, as the card title's text: each pair of a
** double-byte character (read under pairCharset, 0 for none) as one code
** under that charset, announced around them when the one in force is told
** apart from it; every other byte as itself, a LF as a line break. */
void EmitValueText(const uint8_t* value, uint16_t pairCharset, ProcRecord* rec);

/* The charset the host holds: the one in force, or, while a look-ahead
** reads past switches it does not tell, the one in force where it began. */
inline uint16_t CharsetHeld(const ProcRecord* rec) {
    return rec->charsetQuiet != 0 ? rec->heldCharset : rec->save.charset;
}

/* Tells the host pairCharset for a moment, when the value's pairs need it
** and the charset it holds is another to it: true when it did, and then
** EndPairCharset tells it the one it held again. Inside a look-ahead too:
** what it keeps quiet about is the switches it reads past, not a value
** handed on. */
bool AnnouncePairCharset(uint16_t pairCharset, ProcRecord* rec);
void EndPairCharset(ProcRecord* rec);

} // namespace wml

#endif
