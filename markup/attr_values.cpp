/*
** attr_values.cpp: an attribute value of the current tag, read on demand.
**
** The tag scanner only noted where each value starts. Reading a value means
** going back there, reading it as the attribute's kind wants (link targets
** up to their raw terminators, everything else as one tag word), and coming
** back, so that the token reader carries on exactly where it was. A value
** holds bytes: a double-byte character as its two, a reference as the
** bytes of its character where the charset carries it (value_chars.h).
**
** Most values are plain, and the whole-tag reader has seen all of their
** bytes already: it notes where they stand (the plain span), and the fetch
** copies them from the buffer without reading them a second time.
*/
#include "markup/attr_values.h"

#include <cstring>

#include "core/output_helpers.h"
#include "core/short_routes.h"
#include "core/status.h"
#include "core/stream_buffers.h"
#include "input/input_stream.h"
#include "markup/name_tables.h"
#include "markup/tag_bytes.h"
#include "markup/tag_scanner.h"
#include "markup/value_chars.h"

namespace wml {

namespace {

bool IsLinkTarget(uint16_t attrId) { return attrId == ATTRID_HREF || attrId == ATTRID_SRC; }

/* The value read where it stands in the input buffer, with the stream left
** alone. The general route moves to the value, reads it and moves back;
** when both moves land inside the buffer and the read there takes the
** plain buffer reader, that is pointer work around the very read done
** here, and the stream ends where it began. So this applies only when a
** plain read is possible (no failure, no end of input, whose NO_POSITION
** would leave the stream after the value; not JIS X 0208), the input is
** not at the buffer's end (the move back there would go to the host) and
** the value starts inside the buffer. A value whose plain span the scanner
** noted is then its bytes, copied without being read again: on them every
** reader keeps each byte and stops at the span's end, and one cut at limit
** keeps its first limit bytes. False, with only value written, where the
** general route must run. */
/* Where the value's position stands in the input buffer, when the value
** may be read there (as above): its bytes from there to the buffer's end,
** their count in *n. Null otherwise. */
inline const uint8_t* ValueInBuffer(const AttrPos& found, uint32_t* n, const ProcRecord* rec) {
    const uint32_t valuePos = found.valuePos;
    if (valuePos == NO_POSITION || !PlainReadPossible(rec)) return nullptr;
    const InputStream* s = rec->stream;
    const uint32_t offset = valuePos - static_cast<uint32_t>(static_cast<uint64_t>(s->bufStart));
    if (offset >= s->filled) return nullptr;
    *n = s->filled - offset;
    return s->buffer + offset;
}

/* The plain span's bytes, in the n bytes at p from the value's position. */
inline const uint8_t* SpanBytes(uint16_t span, const uint8_t* p, uint32_t n, uint32_t* length) {
    if (span == 0) return nullptr;
    const uint32_t skip = PlainSpanSkip(span);
    *length = PlainSpanLength(span);
    return skip + *length <= n ? p + skip : nullptr;
}

bool ReadValueInBuffer(const AttrPos& found, uint8_t* value, uint16_t limit, const ProcRecord* rec) {
    uint32_t n = 0;
    const uint8_t* p = ValueInBuffer(found, &n, rec);
    if (p == nullptr) return false;
    uint32_t length = 0;
    if (const uint8_t* bytes = SpanBytes(found.plainSpan, p, n, &length)) {
        const uint32_t kept = length < limit ? length : limit;
        std::memcpy(value, bytes, kept);
        value[kept] = 0;
        return true;
    }
    uint16_t result = 0;
    /* Link targets keep quoted '=' and '!' and end at other bytes: they
    ** have a reader of their own. */
    const uint32_t used = IsLinkTarget(found.attrId) ? ReadBufferedLinkValue(p, n, value, limit, &result)
                                                     : ReadBufferedTagWord(p, n, value, limit, &result);
    return used != 0;
}

} // namespace

const uint8_t* PlainValueBytes(const AttrPos& found, uint32_t* length, const ProcRecord* rec) {
    if (!kShortRoutes || found.plainSpan == 0) return nullptr;
    uint32_t n = 0;
    const uint8_t* p = ValueInBuffer(found, &n, rec);
    return p != nullptr ? SpanBytes(found.plainSpan, p, n, length) : nullptr;
}

void ReadAttrValue(const AttrPos& found, uint8_t* value, uint16_t limit, ProcRecord* rec) {
    if (kShortRoutes && ReadValueInBuffer(found, value, limit, rec)) return;
    uint32_t back = StreamPosOrNone(rec);
    (void)StreamSetPos(found.valuePos, rec);
    if (IsLinkTarget(found.attrId))
        (void)ReadLinkValue(value, limit, rec);
    else
        (void)ReadTagWord(value, limit, nullptr, nullptr, 0, rec);
    (void)StreamSetPos(back, rec);
}

uint16_t ShowAttrValue(uint16_t attrId, ProcRecord* rec) {
    /* Whatever this gives, nothing included, is the value read last. */
    rec->valuePairCharset = 0;
    StreamBuffers* buffers = TakeStreamBuffers(rec);
    if (buffers == nullptr) return 0;
    uint8_t* value = buffers->value;
    value[0] = 0;
    const AttrPos* found = FindAttr(attrId, rec);
    if (found == nullptr || found->valuePos == 0) return 0;
    ReadAttrValue(*found, value, VALUE_BUFFER_SIZE - 1, rec);

    /* Output mode: the value becomes a paragraph of its own. */
    EmitValueText(value, rec->valuePairCharset, rec);
    (void)ParagraphBreak(rec);
    return 1;
}

} // namespace wml
