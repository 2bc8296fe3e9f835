/*
** record_array.cpp: growable arrays of fixed-size records.
**
** The TableStore and the FormatStore are both RecordArrays. Everything that
** refers to a record keeps its 16-bit index, and 0xFFFF is the "none" of
** those indexes, so an array never holds more than 65 535 records: the last
** index handed out is 0xFFFE. A full array answers an add exactly like one
** whose block could not grow, and a failed add leaves the array untouched,
** so a caller can always go on with what it had.
*/
#include "core/record_array.h"

#include <cstddef>
#include <cstdint>

#include "core/heap.h"
#include "core/status.h"

namespace wml {

namespace {
/* Most records an array may hold; one less than the "none" index. */
constexpr uint32_t kMaxRecords = 0xFFFFu;
} // namespace

void RecordArrayInit(RecordArray* array, uint32_t recordSize, uint16_t growBy, uint8_t growth) {
    array->recordSize = recordSize;
    array->growBy = growBy;
    array->capacity = 0;
    array->count = 0;
    array->growth = growth;
    array->data = nullptr;
}

void RecordArrayRelease(RecordArray* array) {
    HeapRelease(array->data);
    array->data = nullptr;
    array->capacity = 0;
    array->count = 0;
}

void* RecordArrayAt(RecordArray* array, uint16_t index) {
    if (index >= array->count || array->data == nullptr) return nullptr;
    return static_cast<uint8_t*>(array->data) + static_cast<size_t>(index) * array->recordSize;
}

/* Grows the block by one step, capped at kMaxRecords. False when the array
** is already at the cap, the step is zero, or the heap refuses; the array
** is then as it was.
**
** A geometric step keeps filling the array linear in time under any heap:
** one that cannot grow a block in place (a debugging or checking allocator,
** or a fragmented heap) copies the whole block on every resize, which a
** step of one record would make quadratic. The cost is spare room of at
** most half the records in use. */
static bool GrowArray(RecordArray* array) {
    uint32_t step = array->growBy;
    if (array->growth == GROW_GEOMETRIC && step != 0 && array->capacity / 2u > step) step = array->capacity / 2u;
    uint32_t newCap = static_cast<uint32_t>(array->capacity) + step;
    if (newCap > kMaxRecords) newCap = kMaxRecords;
    if (newCap <= array->capacity) return false;
    /* 65 535 records of at most 4 GB each fit a 64-bit size_t; the check
    ** keeps the product honest where size_t is narrower. */
    if (array->recordSize != 0 && newCap > SIZE_MAX / array->recordSize) return false;
    void* block = HeapResize(array->data, static_cast<size_t>(newCap) * array->recordSize);
    if (block == nullptr) return false;
    array->data = block;
    array->capacity = static_cast<uint16_t>(newCap);
    return true;
}

void* RecordArrayAdd(uint16_t* outIndex, RecordArray* array, ProcRecord* rec) {
    uint16_t n = array->count;
    if (n >= array->capacity && (!GrowArray(array) || n >= array->capacity)) {
        SetOutOfMemory(rec);
        return nullptr;
    }
    array->count = static_cast<uint16_t>(n + 1u);
    *outIndex = n;
    return static_cast<uint8_t*>(array->data) + static_cast<size_t>(n) * array->recordSize;
}

} // namespace wml
