/*
** heap_fail_hook.cpp: the heap's failure hook, exported from the fuzzer's
** second build of the filter (the shipped library has no hook: it keeps no
** state of its own in the heap layer). The fuzzer loads that build beside
** the shipped one and reaches it, too, only through its entry table and
** these three names.
*/
#include "core/export.h"
#include "core/heap.h"

extern "C" {
/* Makes the nth allocation or resize from now fail; 0 turns failures off. */
WML_EXPORT void WmlFuzzHeapFailNth(unsigned long n) { wml::HeapFailNth(n); }
WML_EXPORT unsigned long WmlFuzzHeapCalls(void) { return wml::HeapCallCount(); }
WML_EXPORT long WmlFuzzHeapLiveBlocks(void) { return wml::HeapLiveBlocks(); }
}
