/*
** element_stack.h: the open elements, each with the format in force inside.
** The stack lives in SaveData, so a resumed read is inside the same elements.
*/
#ifndef WML_FORMAT_ELEMENT_STACK_H
#define WML_FORMAT_ELEMENT_STACK_H

#include <cstdint>

#include "filter/core/proc_record.h"

/* The top entry's format, or null (empty stack, or no valid index). */
FormatRecord* TopFormat(ProcRecord* rec);
/* Sets the token's formatIndex from its formatClass. */
void FormatForClass(Token* token, ProcRecord* rec);
/* The new depth, or -1 when the stack is full. */
int16_t PushElement(Token* token, ProcRecord* rec);
/* The new depth, or -1 when the top is not this element; the popped entry
** is copied into the token. */
int16_t PopElement(Token* token, ProcRecord* rec);
void RemoveElementAt(int16_t level, ProcRecord* rec);
void SpreadAlignment(uint8_t code, ProcRecord* rec);

#endif
