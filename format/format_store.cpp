/*
** format_store.cpp: the interned formats of a document and the templates
** that formatting elements merge into them.
**
** A formatting element never describes a whole format: it names a row of
** kFormatClassTable, which is merged into the format it opens in. The
** result is interned, so equal formats share one index and the element
** stack holds two-byte indexes rather than whole records.
*/
#include "format/format_store.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "core/record_array.h"
#include "core/short_routes.h"

namespace wml {

namespace {
/* A template row: only the fields a template can carry. */
constexpr FormatRecord Row(uint8_t cls, uint8_t pointSize, uint32_t attrs, uint32_t modeBits, uint8_t fontSlot,
                           uint8_t paraFlags) {
    return FormatRecord{cls, pointSize, {0, 0}, attrs, modeBits, 0, fontSlot, paraFlags};
}
constexpr FormatRecord Unused(uint8_t cls) { return Row(cls, 0, 0, 0, 0, 0); }
} // namespace

/* Row 0 is the default format; the unused rows are never merged, because
** no element that reaches the format step carries their class. */
const FormatRecord kFormatClassTable[FORMAT_CLASS_COUNT] = {
    Row(0, 12, ATTR_LOW_BITS, 0, 1, ALIGN_LEFT | PARA_NORMAL),
    Unused(1),
    Unused(2),
    Unused(3),
    Unused(4),
    Row(5, 0, 0, MODE_CELL, 0, 0),      /* td */
    Row(6, 0, ATTR_BOLD, 0, 0, 0),      /* b, strong */
    Row(7, 0, ATTR_ITALIC, 0, 0, 0),    /* em, i */
    Row(8, 0, ATTR_UNDERLINE, 0, 0, 0), /* u */
    Row(9, 8, 0, 0, 0, 0),              /* small */
    Unused(10),
    Unused(11),
    Unused(12),
    Unused(13),
    Row(14, 10, ATTR_LOW_BITS, MODE_PRE, 3, PARA_PRE), /* pre */
    Row(15, 20, 0, 0, 0, 0),                           /* big */
};

/* Interning equality: everything the host can see or the reader obeys.
** templateClass only records where a format came from, so two formats that
** differ in nothing else are one format. Compared field by field, each in
** its own width: the format in hand was just written so, field by field,
** and a wider read of it would have to wait for those writes to land. */
static bool SameFormat(const FormatRecord* a, const FormatRecord* b) {
    return (a->pointSize == b->pointSize) & (a->attrs == b->attrs) & (a->modeBits == b->modeBits) &
           (a->sizeStep == b->sizeStep) & (a->fontSlot == b->fontSlot) & (a->paraFlags == b->paraFlags);
}

namespace {
/* A format as two words that hold what SameFormat compares and nothing
** else: the search below compares each record of the store in two steps
** instead of six. The format in hand is read as words once, whatever the
** wait for its last writes, and the records, written long before, never
** make one wait. */
struct FormatWords {
    uint64_t low, high;
    bool operator==(const FormatWords&) const = default;
};
/* The bits SameFormat looks at: every field but templateClass and pad2. */
constexpr FormatRecord kComparedBits{0, 0xFF, {0, 0}, 0xFFFFFFFFu, 0xFFFFFFFFu, -1, 0xFF, 0xFF};
constexpr FormatWords kComparedWords = std::bit_cast<FormatWords>(kComparedBits);

FormatWords ComparedWords(const FormatRecord* f) {
    FormatWords w;
    std::memcpy(&w, f, sizeof w);
    return FormatWords{w.low & kComparedWords.low, w.high & kComparedWords.high};
}
} // namespace

uint16_t InternFormat(const FormatRecord* format, ProcRecord* rec) {
    RecordArray* store = &rec->formatStore;
    static_assert(sizeof(FormatWords) == sizeof(FormatRecord));
    if (kShortRoutes) {
        /* Equal words are equal formats: the words hold exactly the fields
        ** SameFormat compares. */
        const FormatWords want = ComparedWords(format);
        for (uint16_t i = 0; i < store->count; ++i)
            if (ComparedWords(static_cast<const FormatRecord*>(RecordArrayAt(store, i))) == want) return i;
    } else {
        for (uint16_t i = 0; i < store->count; ++i)
            if (SameFormat(static_cast<const FormatRecord*>(RecordArrayAt(store, i)), format)) return i;
    }

    /* Copy before adding: the format may live in the block being resized. */
    FormatRecord copy = *format;
    copy.pad2[0] = copy.pad2[1] = 0;
    uint16_t index = NO_INDEX;
    void* slot = RecordArrayAdd(&index, store, rec);
    if (slot == nullptr) return NO_INDEX;
    *static_cast<FormatRecord*>(slot) = copy;
    return index;
}

uint16_t InternFormatGuessed(const FormatRecord* format, uint16_t guess, ProcRecord* rec) {
    if (kShortRoutes) {
        const FormatRecord* at = FormatAt(guess, rec);
        if (at != nullptr && SameFormat(at, format)) return guess;
    }
    return InternFormat(format, rec);
}

void MergeFormat(const FormatRecord* templ, FormatRecord* target) {
    target->templateClass = templ->templateClass;
    if (templ->pointSize != 0) target->pointSize = templ->pointSize;

    /* The low bits of a template switch attributes off; they are
    ** instructions, not state, so they never survive into the result. */
    uint32_t attrs = target->attrs & ~static_cast<uint32_t>(ATTR_LOW_BITS);
    /* Each attribute the template carries is switched on; each one it does
    ** not carry but whose low bit (bold 0x1, italic 0x2, underline 0x4,
    ** the attribute's own bit shifted down by 16) it has is switched off. */
    const uint32_t on = templ->attrs & (ATTR_BOLD | ATTR_ITALIC | ATTR_UNDERLINE);
    const uint32_t off = ((templ->attrs & 0x7u) << 16) & ~on;
    static_assert(ATTR_BOLD == 0x1u << 16 && ATTR_ITALIC == 0x2u << 16 && ATTR_UNDERLINE == 0x4u << 16);
    attrs = (attrs & ~off) | on;
    target->attrs = attrs;

    target->modeBits |= templ->modeBits;

    if (templ->sizeStep < 0)
        target->sizeStep = 0;
    else
        target->sizeStep = static_cast<int16_t>(
            static_cast<uint16_t>(static_cast<uint16_t>(target->sizeStep) + static_cast<uint16_t>(templ->sizeStep)));

    if (templ->paraFlags & PARA_NORMAL)
        target->paraFlags = static_cast<uint8_t>((target->paraFlags | PARA_NORMAL) & ~PARA_PRE);
    else if (templ->paraFlags & PARA_PRE)
        target->paraFlags = static_cast<uint8_t>((target->paraFlags | PARA_PRE) & ~PARA_NORMAL);

    if (templ->fontSlot != 0) target->fontSlot = templ->fontSlot;
}

} // namespace wml
