/*
** end_tag.cpp: what elements do when they close, and which open elements
** a tag closes before it is handled.
**
** EndTag undoes what StartTag began: it ends the hyperlink's range and
** clears the structure bits of ParseMode. The character format is not its
** business: that returns when the element's entry leaves the stack.
**
** CloseForTag makes sloppy markup come out nested: an end tag closes every
** element opened after the one it names, a td or tr inside a table ends the
** open cell (and row), and an end tag with nothing to close is dropped.
**
** The stack it walks lies in SaveData, which the host copies out and back;
** a block the host damaged must not lead us outside the record. So the
** depth is read through StackTop, which keeps it to the 40 entries, and
** entry ids only ever reach ElementById, which maps unknown ids to row 0.
*/
#include "elements/end_tag.h"

#include <cstdint>

#include "core/host_call.h"
#include "core/stack_view.h"
#include "elements/actions.h"
#include "elements/tables.h"
#include "format/element_stack.h"
#include "format/format_store.h"
#include "markup/name_tables.h"

namespace wml {

namespace {

/* An entry's element, with ids beyond the table read as unknown. */
uint8_t EntryElement(const ProcRecord* rec, int16_t level) { return ElementById(rec->save.stack[level].elementId).id; }

void ClearMode(ProcRecord* rec, uint32_t bits) { rec->save.parseMode &= ~bits; }

/* The link's entry carries the format in force around it (a link has no
** format class of its own), so that is the format in force after its end:
** the underline the link switched on gives way to that format's, which is
** on inside <u>. A read resumed after the link announces that format in
** full, so anything else would show differently stopped and not. */
void EndLink(uint16_t formatAfter, ProcRecord* rec) {
    /* The first end closes the range; later ones find it closed. */
    if ((rec->save.parseMode & MODE_ANCHOR) == 0) return;
    const FormatRecord* after = FormatAt(formatAfter, rec);
    const uint32_t underline = after != nullptr && (after->attrs & ATTR_UNDERLINE) != 0 ? 1u : 0u;
    (void)CallHost<WML_RTN_SET_TEXT_COLOR>(rec, uint32_t{0}, rec->save.textColor);
    (void)CallHost<WML_RTN_SET_PROPERTY>(rec, PROPERTY_CHAR_ATTR, CHAR_ATTR_UNDERLINE, underline, uint32_t{0});
    (void)CallHost<WML_RTN_MARK_END>(rec, uint32_t{WML_MARK_HYPERLINK}, uint32_t{rec->save.linkCounter});
    ClearMode(rec, MODE_ANCHOR);
}

/* EndTag on a copy of the entry at level, then the entry taken out. */
void CloseEntryAt(int16_t level, ProcRecord* rec) {
    Token entry = rec->save.stack[level];
    EndTag(&entry, rec);
    RemoveElementAt(level, rec);
}

/* td and tr inside a table end the cell (and for tr the row) still open,
** but never reach past the table they stand in. */
void CloseTablePart(uint8_t id, ProcRecord* rec) {
    if ((rec->save.parseMode & MODE_TABLE) == 0) return;
    for (int16_t level = StackTop(rec); level >= 0; --level) {
        uint8_t entry = EntryElement(rec, level);
        if (entry == EL_TABLE) return;
        if (entry == EL_TD) {
            CloseEntryAt(level, rec);
            if (id == EL_TD) return;
        } else if (entry == EL_TR && id == EL_TR) {
            CloseEntryAt(level, rec);
        }
    }
}

/* The nearest open entry of the element, -1 when none is open. */
int16_t FindOpen(uint8_t id, const ProcRecord* rec) {
    for (int16_t level = StackTop(rec); level >= 0; --level)
        if (EntryElement(rec, level) == id) return level;
    return -1;
}

/* Pops every entry from the top down to level inclusive, each with its
** EndTag. The count is fixed first: the bottom entry is never removed, so
** popping it does not shorten the stack. */
void CloseDownTo(int16_t level, ProcRecord* rec) {
    int16_t pops = static_cast<int16_t>(StackTop(rec) - level + 1);
    for (int16_t i = 0; i < pops; ++i) {
        int16_t top = StackTop(rec);
        if (top < 0) return;
        Token entry = rec->save.stack[top];
        if (PopElement(&entry, rec) >= 0) EndTag(&entry, rec);
    }
}

} // namespace

void EndTag(Token* token, ProcRecord* rec) {
    const ElementInfo& info = ElementById(token->elementId);
    uint8_t id = info.id;
    if (id == EL_NONE) return;

    uint32_t mode = rec->save.parseMode;
    /* Inside head only head's own end counts: whatever the head holds
    ** leaves the document structure alone. */
    if (mode & MODE_HEAD) {
        if (id == EL_HEAD) ClearMode(rec, MODE_HEAD);
        return;
    }
    if ((mode & MODE_WML) == 0) return;
    if (info.flags & ELEM_CHAR_FORMAT) return;

    switch (id) {
    case EL_A: {
        /* An entry (closed by another tag, or at the end) brings its format;
        ** an end tag read from the deck does not, and the link it closes is
        ** then the top entry, about to be taken off. */
        const Token* top = TopEntry(rec);
        uint16_t after = token->formatIndex;
        if (after == NO_INDEX && top != nullptr) after = top->formatIndex;
        EndLink(after, rec);
        break;
    }
    case EL_CARD:
        /* The soft keys end the card, while it still counts as open. */
        if (rec->actionsMode != 0 && (mode & MODE_CARD) != 0) EndCardActions(rec);
        ClearMode(rec, MODE_CARD);
        break;
    case EL_SELECT:
        if (rec->actionsMode != 0) EndList(rec);
        ClearMode(rec, MODE_SELECT);
        break;
    case EL_OPTION:
        if (rec->actionsMode != 0) EndOption(rec);
        break;
    case EL_WML: ClearMode(rec, MODE_WML); break;
    case EL_TABLE: TableEnd(rec); break;
    default:
        /* td, tr and the rest: their formats return with the pop. */
        break;
    }
}

void CloseForTag(Token* token, ProcRecord* rec) {
    uint8_t id = token->elementId;
    if (id >= ELEMENT_COUNT) {
        token->elementId = EL_NONE;
        return;
    }
    uint8_t flags = ElementById(id).flags;

    if (flags & ELEM_TABLE_PART) {
        CloseTablePart(id, rec);
        return;
    }
    if (token->flags & TOKEN_START) return;

    if (flags & (ELEM_CONTAINER | ELEM_CHAR_FORMAT)) {
        int16_t level = FindOpen(id, rec);
        if (level < 0) {
            token->elementId = EL_NONE;
            return;
        }
        CloseDownTo(level, rec);
        return;
    }
    if (flags & ELEM_TOP_ONLY) {
        int16_t top = StackTop(rec);
        if (top < 0 || EntryElement(rec, top) != id) token->elementId = EL_NONE;
        return;
    }
    /* br, img, p and the like are never on the stack: nothing to close. */
    token->elementId = EL_NONE;
}

/* What CloseForTag, EndTag and the pop of the read loop come to for such a
** tag: CloseForTag finds the element on top and pops that one entry, the
** end tag pops again when the entry below is the same element, and EndTag,
** for the entry and for the tag, does nothing for a character format in
** any place. So the two pops are all there is, in the same order. */
bool EndFormatOnTop(Token* token, ProcRecord* rec) {
    const uint8_t id = token->elementId;
    if ((token->flags & TOKEN_END) == 0 || id >= ELEMENT_COUNT) return false;
    if ((ElementById(id).flags & ELEM_CHAR_FORMAT) == 0) return false;
    const int16_t top = StackTop(rec);
    if (top < 0 || rec->save.stack[top].elementId != id) return false;
    Token entry = rec->save.stack[top];
    (void)PopElement(&entry, rec);
    (void)PopElement(token, rec);
    return true;
}

} // namespace wml
