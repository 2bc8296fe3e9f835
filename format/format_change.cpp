/*
** format_change.cpp: telling the host about formats, as differences only.
**
** The host keeps the character format in force itself, so the filter sends
** only what differs between the format that was in force and the one that
** is now, in a fixed order: attributes, size, paragraph kind, font. When
** there is no old format to compare with, everything is sent. The format's
** ParseMode bits (preformatted text, inside a cell) follow the format too.
** Paragraph alignment never goes through here: SetAlignment sends it.
*/
#include "format/format_change.h"

#include <bit>
#include <cstdint>

#include "core/export.h"
#include "core/host_call.h"
#include "core/output_helpers.h"
#include "format/format_store.h"
#include "host/filter_api.h"

namespace wml {

namespace {
constexpr uint8_t kParaKindBits = PARA_NORMAL | PARA_PRE;

/* Each attribute switched on or off between the attributes o and n, in
** the order bold, italic, underline: the order of their bits, whose codes
** follow one another as the bits do. Taken bit by bit from the changed
** ones rather than tested one attribute after another, so that which
** attribute changed (bold and italic come and go in no order a branch
** could learn) is worked out rather than guessed. */
inline void AnnounceAttrs(uint32_t o, uint32_t n, ProcRecord* rec) {
    static_assert(ATTR_ITALIC == ATTR_BOLD << 1 && ATTR_UNDERLINE == ATTR_BOLD << 2);
    static_assert(CHAR_ATTR_ITALIC == CHAR_ATTR_BOLD + 1 && CHAR_ATTR_UNDERLINE == CHAR_ATTR_BOLD + 2);
    constexpr int kBoldBit = std::countr_zero(static_cast<uint32_t>(ATTR_BOLD));
    for (uint32_t changed = (o ^ n) & (ATTR_BOLD | ATTR_ITALIC | ATTR_UNDERLINE); changed != 0;
         changed &= changed - 1u) {
        const int bit = std::countr_zero(changed);
        const uint32_t code = CHAR_ATTR_BOLD + static_cast<uint32_t>(bit - kBoldBit);
        CallHost<WML_RTN_SET_PROPERTY>(rec, PROPERTY_CHAR_ATTR, code, (n >> bit) & 1u, 0u);
    }
}
} // namespace

/* On a cache line of its own, as the read loop is: the same code took a
** fifth longer on a run of bold words after changes elsewhere moved it. */
WML_CACHE_ALIGNED void FormatChange(uint16_t oldIndex, uint16_t newIndex, uint8_t mode, ProcRecord* rec) {
    const FormatRecord* nf = FormatAt(newIndex, rec);
    if (nf == nullptr) return;
    const FormatRecord* of = (mode & FORMAT_ANNOUNCE_ALL) ? nullptr : FormatAt(oldIndex, rec);

    uint32_t o = of ? of->attrs : 0;
    uint32_t n = nf->attrs;
    /* A hyperlink is underlined for as long as it is open, whatever the
    ** formats inside it do: its start turned the underline on apart from
    ** the formats, and a read resumed inside it turns it on again. So an
    ** underline a format inside the link takes away is not announced;
    ** the link's end says what holds after it. */
    if (of != nullptr && (rec->save.parseMode & MODE_ANCHOR) != 0) {
        o |= ATTR_UNDERLINE;
        n |= ATTR_UNDERLINE;
    }
    if (o != n) AnnounceAttrs(o, n, rec);

    if (of == nullptr || of->pointSize != nf->pointSize)
        CallHost<WML_RTN_SET_CHAR_HEIGHT>(rec, static_cast<uint32_t>(nf->pointSize) * 2u);

    if (of == nullptr || (of->paraFlags & kParaKindBits) != (nf->paraFlags & kParaKindBits))
        CallHost<WML_RTN_SET_PROPERTY>(rec, PROPERTY_PARA_KIND,
                                       (nf->paraFlags & PARA_PRE) ? PARA_KIND_PRE : PARA_KIND_NORMAL, 0u, 0u);

    /* Only the plain file type has the font table whose numbers the slots
    ** name; every other type selects its single font, number 0. */
    if (of == nullptr || of->fontSlot != nf->fontSlot)
        CallHost<WML_RTN_SELECT_FONT_BY_INDEX>(
            rec, rec->fileType == static_cast<uint16_t>(WML_FILE_TYPE_WML) ? static_cast<uint32_t>(nf->fontSlot) : 0u);

    if (of == nullptr) {
        /* A full announcement at the start of a read restates the format
        ** for the host only: ParseMode came back with SaveData and already
        ** holds what the open elements put there (a td outside a table, for
        ** one, has had its cell bit taken away), so it is left alone. */
        if (!(mode & FORMAT_ANNOUNCE_ALL)) rec->save.parseMode |= nf->modeBits;
        EndOpenParagraph(rec);
    } else if (of->modeBits != nf->modeBits) {
        uint32_t onlyOld = of->modeBits & ~nf->modeBits;
        uint32_t onlyNew = nf->modeBits & ~of->modeBits;
        rec->save.parseMode = (rec->save.parseMode & ~onlyOld) | onlyNew;
    }
}

void SetAlignment(uint8_t code, ProcRecord* rec) {
    uint32_t value;
    if (code & ALIGN_LEFT)
        value = HOST_ALIGN_LEFT;
    else if (code & ALIGN_RIGHT)
        value = HOST_ALIGN_RIGHT;
    else if (code & ALIGN_CENTER)
        value = HOST_ALIGN_CENTER;
    else if (code & ALIGN_JUSTIFY)
        value = HOST_ALIGN_JUSTIFY;
    else
        return;
    CallHost<WML_RTN_SET_PROPERTY>(rec, PROPERTY_ALIGNMENT, value, 0u, 0u);
    CallHost<WML_RTN_SET_PROPERTY>(rec, PROPERTY_PARA_UPDATE, 0u, 0u, 2u);
}

} // namespace wml
