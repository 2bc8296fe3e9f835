/*
** element_stack.h: the open elements, each with the format in force inside.
** The stack lives in SaveData, so a resumed read is inside the same elements.
*/
#ifndef WML_FORMAT_ELEMENT_STACK_H
#define WML_FORMAT_ELEMENT_STACK_H

#include <cstdint>

#include "core/proc_record.h"

namespace wml {

/* The top entry's format, or null (empty stack, or no valid index). */
FormatRecord* TopFormat(ProcRecord* rec);
/* The index of the format a class opens in the format in force: its
** template merged into the top entry's format and interned; NO_INDEX for a
** class without a template, or when memory runs out. */
uint16_t ClassFormatIndex(uint8_t formatClass, ProcRecord* rec);
/* Sets the token's formatIndex from its formatClass. */
void FormatForClass(Token* token, ProcRecord* rec);
/* The new depth, or -1 when the stack is full. A token without a format
** index takes the one in force. */
int16_t PushElement(Token* token, ProcRecord* rec);
/* FormatForClass and PushElement in one, for a token whose class is
** formatClass, with the same entry, announcement and result, and the token
** left as it is: the index goes from the format step to the push in hand. */
int16_t PushClassElement(const Token* token, uint8_t formatClass, ProcRecord* rec);
/* The new depth, or -1 when the top is not this element; the popped entry
** is copied into the token. */
int16_t PopElement(Token* token, ProcRecord* rec);
void RemoveElementAt(int16_t level, ProcRecord* rec);
void SpreadAlignment(uint8_t code, ProcRecord* rec);

} // namespace wml

#endif
