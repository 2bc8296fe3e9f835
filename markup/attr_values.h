/*
** attr_values.h: an attribute value of the current tag, fetched on demand.
*/
#ifndef WML_MARKUP_ATTR_VALUES_H
#define WML_MARKUP_ATTR_VALUES_H

#include <cstdint>

#include "core/proc_record.h"

namespace wml {

/* Where a value's bytes stand, as the whole-tag reader notes it for a value
** that every route of the fetch reads as exactly those bytes (no reference,
** no byte that is not itself, nothing a link target or a tag word would end
** or drop inside it): they begin skip bytes after the value's position
** (its blanks and opening quote) and run for length bytes. 0 when unknown,
** or when skip or length would not fit. */
enum : uint32_t { PLAIN_SPAN_SKIP_MAX = 31, PLAIN_SPAN_LENGTH_MAX = 1023 };
constexpr uint16_t PlainSpan(uint32_t skip, uint32_t length) {
    return skip <= PLAIN_SPAN_SKIP_MAX && length <= PLAIN_SPAN_LENGTH_MAX
               ? static_cast<uint16_t>(0x8000u | (skip << 10) | length)
               : uint16_t{0};
}
constexpr uint32_t PlainSpanSkip(uint16_t span) { return (span >> 10) & PLAIN_SPAN_SKIP_MAX; }
constexpr uint32_t PlainSpanLength(uint16_t span) { return span & PLAIN_SPAN_LENGTH_MAX; }

/* Where the bytes of a recorded value (found.valuePos not 0) stand in the
** input buffer, when the whole-tag reader found it plain and ReadAttrValue
** would copy them from there: their start, with their count in *length.
** Null where the fetch reads the value itself. */
const uint8_t* PlainValueBytes(const AttrPos& found, uint32_t* length, const ProcRecord* rec);

/* The value of a recorded attribute (found->valuePos not 0) into value, at
** most limit bytes and a terminating zero; the rest of GetAttrValue. */
void ReadAttrValue(const AttrPos& found, uint8_t* value, uint16_t limit, ProcRecord* rec);

/* GetAttrValue's output mode: the value emitted as a paragraph. */
uint16_t ShowAttrValue(uint16_t attrId, ProcRecord* rec);

/* The current tag's entry for the attribute, or null. */
inline const AttrPos* FindAttr(uint16_t attrId, const ProcRecord* rec) {
    for (uint16_t i = 0; i < rec->attrs.attrCount && i < ATTR_POS_MAX; i++)
        if (rec->attrs.entries[i].attrId == attrId) return &rec->attrs.entries[i];
    return nullptr;
}

/* 1 when the current tag has the attribute with a value, else 0. With buf,
** the value (at most bufSize - 1 bytes) is stored there; without (null), it
** is emitted as text followed by a paragraph break. The input position is
** left as it was. Inline up to the lookup: most calls ask for an attribute
** the tag does not have. */
inline uint16_t GetAttrValue(uint16_t attrId, uint8_t* buf, uint16_t bufSize, ProcRecord* rec) {
    if (buf == nullptr) return ShowAttrValue(attrId, rec);
    /* Whatever this gives, nothing included, is the value read last. */
    rec->valuePairCharset = 0;
    if (bufSize == 0) return 0; /* no room even for the terminating zero */
    buf[0] = 0;
    const AttrPos* found = FindAttr(attrId, rec);
    if (found == nullptr || found->valuePos == 0) return 0;
    ReadAttrValue(*found, buf, static_cast<uint16_t>(bufSize - 1), rec);
    return 1;
}

} // namespace wml

#endif
