/*
** stack_view.h: the element stack's top, as every reader of it must see it.
**
** The stack lives in SaveData, which comes back from the host and may hold
** any depth at all. Every index into the 40 entries goes through StackTop,
** which never points past them: -1 for an empty stack (or any depth below),
** 39 for any depth above.
*/
#ifndef WML_FILTER_CORE_STACK_VIEW_H
#define WML_FILTER_CORE_STACK_VIEW_H

#include <cstdint>

#include "core/proc_record.h"

namespace wml {

inline int16_t StackTop(const ProcRecord* rec) {
    int16_t top = rec->save.stackTop;
    if (top > ELEMENT_STACK_SIZE - 1) return ELEMENT_STACK_SIZE - 1;
    if (top < -1) return -1;
    return top;
}

/* The top entry, or null on an empty stack. */
inline const Token* TopEntry(const ProcRecord* rec) {
    int16_t top = StackTop(rec);
    return top >= 0 ? &rec->save.stack[top] : nullptr;
}

} // namespace wml

#endif
