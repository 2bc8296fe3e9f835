/*
** element_stack.cpp: the open elements, outermost first, each with the
** index of the format in force inside it.
**
** The stack lives in SaveData, which the host copies out and back between
** reads, so its depth and entries are only as trustworthy as the host's
** copy. Every access therefore goes through StackTop (core/
** stack_view.h), which reads a depth above the last slot as a full stack
** and one below -1 as an empty one;
** element ids and format indexes of entries are only ever compared or
** looked up through functions that check their range.
*/
#include "format/element_stack.h"

#include <cstdint>

#include "core/export.h"
#include "core/short_routes.h"
#include "core/stack_view.h"
#include "core/stream_buffers.h"
#include "format/format_change.h"
#include "format/format_store.h"
#include "markup/name_tables.h"

namespace wml {

namespace {
constexpr int16_t kTopMax = ELEMENT_STACK_SIZE - 1;

uint16_t FormatIndexAt(const ProcRecord* rec, int16_t depth) {
    return depth >= 0 ? rec->save.stack[depth].formatIndex : static_cast<uint16_t>(NO_INDEX);
}
} // namespace

FormatRecord* TopFormat(ProcRecord* rec) {
    int16_t depth = StackTop(rec);
    if (depth < 0) return nullptr;
    return FormatAt(rec->save.stack[depth].formatIndex, rec);
}

namespace {
static_assert(int{FORMAT_CLASSES} == FORMAT_CLASS_COUNT, "a remembered step per class and format");

/* The format step inside the format at index cur (none: the default
** format), the format in force. */
uint16_t ClassFormatIn(uint16_t cur, uint8_t k, ProcRecord* rec) {
    if (k < 1 || k >= FORMAT_CLASS_COUNT) return NO_INDEX;
    /* Work on a copy: interning may move the store's block. */
    const FormatRecord* top = FormatAt(cur, rec);
    /* A step from a stored format comes to the same index every time: the
    ** stored formats never change, the template is fixed, and the store
    ** never holds two equal formats, so the search finds the one it found
    ** before (and needs no memory to). So each step is taken once and then
    ** remembered, in the document's buffers, which go with the store. A
    ** step taken in the default format (no stored one) is not. */
    ClassStep* step = nullptr;
    if (kShortRoutes && top != nullptr && rec->buffers != nullptr) {
        const uint16_t from = static_cast<uint16_t>(cur + 1u); /* cur is below the count, below NO_INDEX */
        step = &rec->buffers->classSteps[k][cur % CLASS_STEP_SLOTS];
        if (step->from == from) {
            rec->formatGuess[k] = step->to; /* as the step itself would leave it */
            return step->to;
        }
    }
    FormatRecord f = top ? *top : rec->defaultFormat;
    MergeFormat(&kFormatClassTable[k], &f);
    /* Elements of a class mostly open in the format the last one opened
    ** in (bold after bold in the same paragraph): its result is tried
    ** before the store is searched. */
    uint16_t index = InternFormatGuessed(&f, rec->formatGuess[k], rec);
    if (index != NO_INDEX) {
        rec->formatGuess[k] = index;
        if (step != nullptr) *step = ClassStep{static_cast<uint16_t>(cur + 1u), index};
    }
    return index;
}
} // namespace

uint16_t ClassFormatIndex(uint8_t formatClass, ProcRecord* rec) {
    return ClassFormatIn(FormatIndexAt(rec, StackTop(rec)), formatClass, rec);
}

void FormatForClass(Token* token, ProcRecord* rec) { token->formatIndex = ClassFormatIndex(token->formatClass, rec); }

namespace {
/* The push proper, of entry onto a top at depth (below kTopMax) whose
** format is cur. */
inline int16_t PushEntry(const Token& entry, int16_t depth, uint16_t cur, ProcRecord* rec) {
    if (entry.elementId < ELEMENT_COUNT && !(ElementById(entry.elementId).flags & ELEM_NOT_PUSHED)) {
        ++depth;
        rec->save.stack[depth] = entry;
        rec->save.stackTop = depth;
    }
    /* Elements that are not pushed still announce their format. */
    if (entry.formatIndex != cur) FormatChange(cur, entry.formatIndex, 0, rec);
    return depth;
}
} // namespace

int16_t PushElement(Token* token, ProcRecord* rec) {
    int16_t depth = StackTop(rec);
    if (depth >= kTopMax) return -1;

    uint16_t cur = FormatIndexAt(rec, depth);
    if (token->formatIndex == NO_INDEX) token->formatIndex = cur;
    return PushEntry(*token, depth, cur, rec);
}

/* On a cache line of its own, as FormatChange is (format_change.cpp). */
WML_CACHE_ALIGNED int16_t PushClassElement(const Token* token, uint8_t formatClass, ProcRecord* rec) {
    /* The format step comes first, as FormatForClass before the push: a
    ** full stack still leaves the class's guess (and the store) as the
    ** format step left them. */
    const int16_t depth = StackTop(rec);
    const uint16_t cur = FormatIndexAt(rec, depth);
    uint16_t index = ClassFormatIn(cur, formatClass, rec);
    if (depth >= kTopMax) return -1;
    if (index == NO_INDEX) index = cur;
    /* The entry is made of values in hand, not copied from the token as a
    ** whole: the token was written a moment ago, byte by byte, and a read of
    ** all six bytes at once would have to wait for those writes to land. */
    const Token entry{token->elementId, token->flags, index, formatClass, token->pad};
    return PushEntry(entry, depth, cur, rec);
}

int16_t PopElement(Token* token, ProcRecord* rec) {
    int16_t depth = StackTop(rec);
    Token top = depth >= 0 ? rec->save.stack[depth] : Token{EL_NONE, 0, NO_INDEX, 0, 0};
    if (token->elementId != top.elementId) return -1;

    /* The bottom entry carries the default format and stays for good. */
    if (depth > 0) {
        --depth;
        rec->save.stackTop = depth;
    }
    uint16_t now = FormatIndexAt(rec, depth);
    if (top.formatIndex != now) FormatChange(top.formatIndex, now, 0, rec);
    *token = top;
    return depth;
}

void RemoveElementAt(int16_t level, ProcRecord* rec) {
    int16_t depth = StackTop(rec);
    if (level < 0 || level > depth) return;
    for (int16_t i = level; i < depth; ++i) rec->save.stack[i] = rec->save.stack[i + 1];
    rec->save.stackTop = static_cast<int16_t>(depth - 1);
}

namespace {
/* The alignment a given to the entries from the top down that have old. */
[[gnu::noinline]] void SpreadNewAlignment(uint8_t a, uint8_t old, ProcRecord* rec) {
    for (int16_t i = StackTop(rec); i >= 1; --i) {
        const FormatRecord* f = FormatAt(rec->save.stack[i].formatIndex, rec);
        if (f == nullptr || (f->paraFlags & ALIGN_MASK) != old) break;
        FormatRecord copy = *f;
        copy.paraFlags = static_cast<uint8_t>((copy.paraFlags & ~ALIGN_MASK) | a);
        uint16_t index = InternFormat(&copy, rec);
        /* Out of memory: the entry keeps the format it has. */
        if (index == NO_INDEX) break;
        rec->save.stack[i].formatIndex = index;
    }
}
} // namespace

void SpreadAlignment(uint8_t code, ProcRecord* rec) {
    uint8_t a = code & ALIGN_MASK;
    if (a == 0) return;
    const FormatRecord* top = TopFormat(rec);
    uint8_t old = top ? static_cast<uint8_t>(top->paraFlags & ALIGN_MASK) : 0;
    /* The alignment in force again (most paragraphs are aligned as the one
    ** before): every entry the loop would visit has it already, and
    ** interning a format equal to the entry's own gives the entry's index
    ** back, since the store never holds two equal formats and needs no new
    ** record for it. Nothing would change. The loop is apart, so that this
    ** way saves no registers for it. */
    if (kShortRoutes && a == old) return;
    SpreadNewAlignment(a, old, rec);
}

} // namespace wml
