/*
** record_array.h: a growable array of fixed-size records in one heap block.
**
** Records never move to another index while a document is open, so an
** index handed out stays valid until the array is released.
*/
#ifndef WML_FORMAT_RECORD_ARRAY_H
#define WML_FORMAT_RECORD_ARRAY_H

#include <cstdint>

#include "core/proc_record.h"

namespace wml {

/* An empty array of records of recordSize bytes, growing by growBy
** records at a time, or (GROW_GEOMETRIC) by half its capacity and at least
** growBy, so that filling it takes a number of resizes that grows with the
** logarithm of the count rather than the count itself. */
void RecordArrayInit(RecordArray* array, uint32_t recordSize, uint16_t growBy, uint8_t growth = GROW_BY_STEP);
/* Frees the block; the array is empty again. Safe to call twice. */
void RecordArrayRelease(RecordArray* array);
/* The record at index, or null when index is not below count. */
void* RecordArrayAt(RecordArray* array, uint16_t index);
/* A new uncleared record at index count; null (READ_OUT_OF_MEMORY set, the
** array unchanged) when the block cannot grow. */
void* RecordArrayAdd(uint16_t* outIndex, RecordArray* array, ProcRecord* rec);

} // namespace wml

#endif
