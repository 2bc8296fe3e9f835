/*
** heap.cpp: the process heap, and in test builds a way to make it fail.
*/
#include "core/heap.h"

#include <cstdlib>

namespace wml {

#if defined(WML_HEAP_TESTING)
namespace {
unsigned long gCalls = 0;
unsigned long gFailAt = 0; /* call number that fails, 0 = none */
bool gFailOnwards = false;
long gLive = 0;

bool ShouldFail() {
    // Counted before the test, so the call being made has number gCalls, and refused calls count
    // too.
    ++gCalls;
    if (gFailAt == 0) return false;
    if (gCalls == gFailAt) {
        if (!gFailOnwards) gFailAt = 0;
        return true;
    }
    return gFailOnwards && gCalls > gFailAt;
}
} // namespace

void HeapFailNth(unsigned long n) {
    // Turns the relative n into an absolute call number: after 10 calls, n = 1 stores 11, which
    // the next ShouldFail reaches.
    gFailAt = n == 0 ? 0 : gCalls + n;
    gFailOnwards = false;
}
void HeapFailFrom(unsigned long n) {
    gFailAt = n == 0 ? 0 : gCalls + n;
    gFailOnwards = n != 0;
}
unsigned long HeapCallCount() { return gCalls; }
long HeapLiveBlocks() { return gLive; }
#endif

void* HeapAllocate(size_t size) {
#if defined(WML_HEAP_TESTING)
    if (ShouldFail()) return nullptr;
#endif
    // malloc(0) may return null, which a caller would take for out of memory.
    void* p = std::malloc(size == 0 ? 1 : size);
#if defined(WML_HEAP_TESTING)
    if (p != nullptr) ++gLive;
#endif
    return p;
}

void* HeapResize(void* block, size_t size) {
    if (block == nullptr) return HeapAllocate(size);
#if defined(WML_HEAP_TESTING)
    if (ShouldFail()) return nullptr;
#endif
    // A size of 0 could make realloc free the block. gLive stays as it is, since one block
    // replaces one.
    return std::realloc(block, size == 0 ? 1 : size);
}

void HeapRelease(void* block) {
    if (block == nullptr) return;
#if defined(WML_HEAP_TESTING)
    --gLive;
#endif
    std::free(block);
}

} // namespace wml
