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
bool ReadValueInBuffer(const AttrPos& found, uint8_t* value, uint16_t limit, const ProcRecord* rec) {
    const uint32_t valuePos = found.valuePos;
    if (valuePos == NO_POSITION || !PlainReadPossible(rec)) return false;
    const InputStream* s = rec->stream;
    const uint32_t offset = valuePos - static_cast<uint32_t>(static_cast<uint64_t>(s->bufStart));
    if (offset >= s->filled) return false;
    const uint8_t* p = s->buffer + offset;
    const uint32_t n = s->filled - offset;
    if (found.plainSpan != 0) {
        const uint32_t skip = PlainSpanSkip(found.plainSpan);
        const uint32_t length = PlainSpanLength(found.plainSpan);
        if (skip + length <= n) {
            const uint32_t kept = length < limit ? length : limit;
            std::memcpy(value, p + skip, kept);
            value[kept] = 0;
            return true;
        }
    }
    uint16_t result = 0;
    /* Link targets keep quoted '=' and '!' and end at other bytes: they
    ** have a reader of their own. */
    const uint32_t used = IsLinkTarget(found.attrId) ? ReadBufferedLinkValue(p, n, value, limit, &result)
                                                     : ReadBufferedTagWord(p, n, value, limit, &result);
    return used != 0;
}

} // namespace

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
