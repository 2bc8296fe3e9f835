/*
** attribute_tag.h: a start tag with attributes, read whole from the buffer.
*/
#ifndef WML_MARKUP_ATTRIBUTE_TAG_H
#define WML_MARKUP_ATTRIBUTE_TAG_H

#include <cstdint>

#include "core/proc_record.h"

namespace wml {

/* Called by ScanTag right after '<', with a reset token, an empty attribute
** list and the raw text so far in raw (*rawLen bytes, at most rawMax, as
** for ReadTagWord). When the start tag that follows
** stands whole in the input buffer and is of the plain form it covers
** (see attribute_tag.cpp), reads it: sets the token's element and its
** empty flag, the attribute list, the raw text and the input position
** exactly as the word-by-word scan would with a word buffer of wordMax + 1
** bytes, and returns true; a value whose fetch reads exactly its bytes is
** recorded with its plain span. Otherwise returns false having changed
** nothing but list entries past the list's count, which no reader of the
** list looks at. */
bool ReadAttributeTag(Token* token, uint8_t* raw, uint16_t* rawLen, uint16_t rawMax, uint16_t wordMax, ProcRecord* rec);

} // namespace wml

#endif
