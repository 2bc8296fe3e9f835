/*
** stream_buffers.cpp: taking and releasing a document's working buffers.
*/
#include "core/stream_buffers.h"

#include <cstring>

#include "core/heap.h"
#include "core/status.h"

namespace wml {

// Call it only while rec->buffers is null, since it overwrites that pointer without freeing. A
// failure leaves it null, so the next call tries again.
StreamBuffers* TakeStreamBuffersFirst(ProcRecord* rec) {
    auto* b = static_cast<StreamBuffers*>(HeapAllocate(sizeof(StreamBuffers)));
    if (b == nullptr) {
        SetOutOfMemory(rec);
        return nullptr;
    }
    std::memset(b->tagIndex, 0, sizeof b->tagIndex);
    std::memset(b->classSteps, 0, sizeof b->classSteps);
    b->lookAheadTextsInUse = 0;
    rec->buffers = b;
    return b;
}

void ReleaseStreamBuffers(ProcRecord* rec) {
    HeapRelease(rec->buffers);
    // Without this, TakeStreamBuffers would hand out the freed block.
    rec->buffers = nullptr;
}

} // namespace wml
