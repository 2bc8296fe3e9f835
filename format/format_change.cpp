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

#include <cstdint>

#include "filter/host_call.h"
#include "filter/output_helpers.h"
#include "format/format_store.h"
#include "host/filter_api.h"

namespace {
/* Host property groups and values. */
constexpr uint32_t kGroupCharAttr = 8;
constexpr uint32_t kGroupAlignment = 12;
constexpr uint32_t kGroupParaUpdate = 20; /* follows every alignment */
constexpr uint32_t kGroupParaKind = 88;
constexpr uint32_t kParaKindPre = 1170;
constexpr uint32_t kParaKindNormal = 540;
constexpr uint8_t kParaKindBits = PARA_NORMAL | PARA_PRE;
} // namespace

void FormatChange(uint16_t oldIndex, uint16_t newIndex, uint8_t mode, ProcRecord* rec) {
    const FormatRecord* nf = FormatAt(newIndex, rec);
    if (nf == nullptr) return;
    const FormatRecord* of = (mode & FORMAT_ANNOUNCE_ALL) ? nullptr : FormatAt(oldIndex, rec);

    uint32_t o = of ? of->attrs : 0;
    uint32_t n = nf->attrs;
    if (o != n) {
        static constexpr uint32_t kAttrCodes[3][2] = {{ATTR_BOLD, 2}, {ATTR_ITALIC, 3}, {ATTR_UNDERLINE, 4}};
        for (const auto& ac : kAttrCodes)
            if ((o ^ n) & ac[0])
                CallHost<RTN_SET_PROPERTY>(rec, kGroupCharAttr, ac[1], (n & ac[0]) ? 1u : 0u, 0u);
    }

    if (of == nullptr || of->pointSize != nf->pointSize)
        CallHost<RTN_SET_CHAR_HEIGHT>(rec, static_cast<uint32_t>(nf->pointSize) * 2u);

    if (of == nullptr || (of->paraFlags & kParaKindBits) != (nf->paraFlags & kParaKindBits))
        CallHost<RTN_SET_PROPERTY>(rec, kGroupParaKind, (nf->paraFlags & PARA_PRE) ? kParaKindPre : kParaKindNormal,
                                   0u, 0u);

    /* Only the plain file type has the font table whose numbers the slots
    ** name; every other type selects its single font, number 0. */
    if (of == nullptr || of->fontSlot != nf->fontSlot)
        CallHost<RTN_SELECT_FONT_BY_INDEX>(
            rec, rec->fileType == static_cast<uint16_t>(FILE_TYPE_WML) ? static_cast<uint32_t>(nf->fontSlot) : 0u);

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
        value = 1;
    else if (code & ALIGN_RIGHT)
        value = 2;
    else if (code & ALIGN_CENTER)
        value = 3;
    else if (code & ALIGN_JUSTIFY)
        value = 4;
    else
        return;
    CallHost<RTN_SET_PROPERTY>(rec, kGroupAlignment, value, 0u, 0u);
    CallHost<RTN_SET_PROPERTY>(rec, kGroupParaUpdate, 0u, 0u, 2u);
}
