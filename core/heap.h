/*
** heap.h: every allocation of the filter goes through here.
**
** On the target this stands for the host process heap. Keeping the three
** calls in one place lets the tests make any chosen allocation fail, so that
** each out-of-memory path can be driven on purpose. The failure hook exists
** only in the test build of the library (WML_HEAP_TESTING); the shipped
** library keeps no state of its own here.
*/
#ifndef WML_FILTER_CORE_HEAP_H
#define WML_FILTER_CORE_HEAP_H

#include <cstddef>

namespace wml {

void* HeapAllocate(size_t size);
/* Like realloc: null on failure, and the old block is then untouched. */
void* HeapResize(void* block, size_t size);
void HeapRelease(void* block);

#if defined(WML_HEAP_TESTING)
/* Make the nth allocation or resize from now fail (1 = the next one);
** 0 turns failures off. Every later call succeeds again. */
void HeapFailNth(unsigned long n);
/* Fail every allocation from the nth on, until HeapFailNth(0). */
void HeapFailFrom(unsigned long n);
/* Allocations and resizes made so far, and blocks not yet released. */
unsigned long HeapCallCount();
long HeapLiveBlocks();
#endif

} // namespace wml

#endif
