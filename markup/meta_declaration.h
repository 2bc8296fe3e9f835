/*
** meta_declaration.h: the encoding a META tag declares.
**
** <meta http-equiv="content-type" content="text/vnd.wap.wml; charset=NAME">
** switches the decoder to NAME for every byte after the tag. Both halves
** must be there, in either order; the tag scanner hands over each value as
** it meets it and applies the declaration once the tag's attributes are
** read.
*/
#ifndef WML_MARKUP_META_DECLARATION_H
#define WML_MARKUP_META_DECLARATION_H

#include <cstdint>

#include "core/proc_record.h"

namespace wml {

struct MetaDeclaration {
    uint16_t declared = 0;    /* charset named by a content value, 0 for none */
    bool contentType = false; /* an http-equiv of content-type was seen */
};

/* Looks at one attribute value of a META tag; other attributes are passed
** over. Reading a value may run out of memory (READ_OUT_OF_MEMORY). */
void NoteMetaAttribute(MetaDeclaration* d, uint16_t attrId, const uint8_t* value, ProcRecord* rec);

/* Switches the current and the base charset to the declared one and tells
** the host, when the tag declared both halves. */
void ApplyMetaDeclaration(const MetaDeclaration& d, ProcRecord* rec);

} // namespace wml

#endif
