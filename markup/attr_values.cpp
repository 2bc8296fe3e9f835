/*
** attr_values.cpp: an attribute value of the current tag, read on demand.
**
** The tag scanner only noted where each value starts. Reading a value means
** going back there, reading it as the attribute's kind wants (link targets
** raw, everything else as one tag word), and coming back, so that the token
** reader carries on exactly where it was.
*/
#include "markup/attr_values.h"

#include "filter/core/heap.h"
#include "filter/core/output_helpers.h"
#include "filter/core/status.h"
#include "input/input_stream.h"
#include "markup/name_tables.h"
#include "markup/tag_scanner.h"

enum : uint16_t { OUTPUT_BUFFER_SIZE = 1024 };

uint16_t GetAttrValue(uint16_t attrId, uint8_t* buf, uint16_t bufSize, ProcRecord* rec) {
    uint8_t* value = buf;
    uint16_t limit;
    if (buf != nullptr) {
        if (bufSize == 0) return 0; /* no room even for the terminating zero */
        limit = static_cast<uint16_t>(bufSize - 1);
    } else {
        value = static_cast<uint8_t*>(HeapAllocate(OUTPUT_BUFFER_SIZE));
        if (value == nullptr) {
            SetOutOfMemory(rec);
            return 0;
        }
        limit = OUTPUT_BUFFER_SIZE - 1;
    }
    value[0] = 0;

    const AttrPos* found = nullptr;
    for (uint16_t i = 0; i < rec->attrs.attrCount && i < ATTR_POS_MAX; i++) {
        if (rec->attrs.entries[i].attrId == attrId) {
            found = &rec->attrs.entries[i];
            break;
        }
    }
    if (found == nullptr || found->valuePos == 0) {
        if (buf == nullptr) HeapRelease(value);
        return 0;
    }

    uint32_t back = StreamPosOrNone(rec);
    (void)StreamSetPos(found->valuePos, rec);
    if (attrId == ATTRID_HREF || attrId == ATTRID_SRC)
        (void)ReadRawValue(value, limit, nullptr, nullptr, 0, rec);
    else
        (void)ReadTagWord(value, limit, nullptr, nullptr, 0, rec);
    (void)StreamSetPos(back, rec);

    if (buf != nullptr) return 1;

    /* Output mode: the value becomes a paragraph of its own. */
    EmitRawText(value, rec);
    (void)ParagraphBreak(rec);
    HeapRelease(value);
    return 1;
}
