/*
** end_tag.h: what elements do when they close, and which a tag closes.
*/
#ifndef WML_ELEMENTS_END_TAG_H
#define WML_ELEMENTS_END_TAG_H

#include "core/proc_record.h"

namespace wml {

void EndTag(Token* token, ProcRecord* rec);
/* Closes the open elements that the tag ends; may cancel it (elementId 0). */
void CloseForTag(Token* token, ProcRecord* rec);
/* The end tag of a character format (b, i, em and the like) whose element
** is on top of the stack, handled whole: true when it was, false, with
** nothing changed, for any other tag. */
bool EndFormatOnTop(Token* token, ProcRecord* rec);

} // namespace wml

#endif
