/*
** attr_values.cpp: an attribute value of the current tag, read on demand.
**
** The tag scanner only noted where each value starts. Reading a value means
** going back there, reading it as the attribute's kind wants (link targets
** up to their raw terminators, everything else as one tag word), and coming
** back, so that the token reader carries on exactly where it was. A value
** holds bytes: a double-byte character as its two, a reference as the
** bytes of its character where the charset carries it (value_chars.h).
*/
#include "markup/attr_values.h"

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
** the value starts inside the buffer. False, with only value written,
** where the general route must run. */
bool ReadValueInBuffer(uint16_t attrId, uint32_t valuePos, uint8_t* value, uint16_t limit, const ProcRecord* rec) {
    if (valuePos == NO_POSITION || !PlainReadPossible(rec)) return false;
    const InputStream* s = rec->stream;
    const uint32_t offset = valuePos - static_cast<uint32_t>(static_cast<uint64_t>(s->bufStart));
    if (offset >= s->filled) return false;
    const uint8_t* p = s->buffer + offset;
    const uint32_t n = s->filled - offset;
    uint16_t result = 0;
    /* Link targets keep quoted '=' and '!' and end at other bytes: they
    ** have a reader of their own. */
    const uint32_t used = IsLinkTarget(attrId) ? ReadBufferedLinkValue(p, n, value, limit, &result)
                                               : ReadBufferedTagWord(p, n, value, limit, &result);
    return used != 0;
}

} // namespace

uint16_t GetAttrValue(uint16_t attrId, uint8_t* buf, uint16_t bufSize, ProcRecord* rec) {
    /* Whatever this gives, nothing included, is the value read last. */
    rec->valuePairCharset = 0;
    uint8_t* value = buf;
    uint16_t limit;
    if (buf != nullptr) {
        if (bufSize == 0) return 0; /* no room even for the terminating zero */
        limit = static_cast<uint16_t>(bufSize - 1);
    } else {
        StreamBuffers* buffers = TakeStreamBuffers(rec);
        if (buffers == nullptr) return 0;
        value = buffers->value;
        limit = VALUE_BUFFER_SIZE - 1;
    }
    value[0] = 0;

    const AttrPos* found = nullptr;
    for (uint16_t i = 0; i < rec->attrs.attrCount && i < ATTR_POS_MAX; i++) {
        if (rec->attrs.entries[i].attrId == attrId) {
            found = &rec->attrs.entries[i];
            break;
        }
    }
    if (found == nullptr || found->valuePos == 0) return 0;

    if (!kShortRoutes || !ReadValueInBuffer(attrId, found->valuePos, value, limit, rec)) {
        uint32_t back = StreamPosOrNone(rec);
        (void)StreamSetPos(found->valuePos, rec);
        if (IsLinkTarget(attrId))
            (void)ReadLinkValue(value, limit, rec);
        else
            (void)ReadTagWord(value, limit, nullptr, nullptr, 0, rec);
        (void)StreamSetPos(back, rec);
    }

    if (buf != nullptr) return 1;

    /* Output mode: the value becomes a paragraph of its own. */
    EmitValueText(value, rec->valuePairCharset, rec);
    (void)ParagraphBreak(rec);
    return 1;
}

} // namespace wml
