/*
** start_tag.h: what each element does when it opens.
*/
#ifndef WML_ELEMENTS_START_TAG_H
#define WML_ELEMENTS_START_TAG_H

#include <cstdint>

#include "core/proc_record.h"

namespace wml {

void StartTag(Token* token, ProcRecord* rec);
/* The start tag of a character format (b, i, em and the like) inside a
** card, handled whole, its push included: true when it was, false, with
** nothing changed, for any other tag or place. */
bool StartFormatInCard(Token* token, ProcRecord* rec);
/* The start tag of a paragraph or a line break (id EL_P or EL_BR) without
** attributes, inside a card and outside head and preformatted text: what
** StartTag does for it. Neither element is ever pushed and a start tag
** closes nothing, so this is all the tag does, beyond the input, the
** attribute list and the last start tag, which are the caller's. */
void StartPlainBlock(uint8_t id, ProcRecord* rec);
/* The host's string id for a byte string, 0xFFFFFFFF on failure. The
** string is an attribute value fetched last (GetAttrValue): its double-byte
** characters are told the host under the charset they were read in. */
uint32_t HostStringId(const uint8_t* s, ProcRecord* rec);

} // namespace wml

#endif
