/*
** format_store.h: interned formats and the format-class templates.
*/
#ifndef WML_FORMAT_FORMAT_STORE_H
#define WML_FORMAT_FORMAT_STORE_H

#include <cstdint>

#include "core/proc_record.h"

namespace wml {

enum : int { FORMAT_CLASS_COUNT = 16 };
extern const FormatRecord kFormatClassTable[FORMAT_CLASS_COUNT];

/* Index of an equal entry, or of a new copy; NO_INDEX on out of memory. */
uint16_t InternFormat(const FormatRecord* format, ProcRecord* rec);
/* The same, trying guess first: the store never holds two equal entries,
** so an entry at guess that equals the format is the one InternFormat
** would find. */
uint16_t InternFormatGuessed(const FormatRecord* format, uint16_t guess, ProcRecord* rec);
/* Applies a template to a format in place. */
void MergeFormat(const FormatRecord* templ, FormatRecord* target);
/* The format at index, or null for NO_INDEX or an index not in the store.
** Inline: every format step and announcement looks formats up, several
** per tag. The store holds FormatRecords (it is set up so at open), and no
** count reaches NO_INDEX, so that one test rejects both. */
inline FormatRecord* FormatAt(uint16_t index, ProcRecord* rec) {
    const RecordArray& store = rec->formatStore;
    if (index >= store.count || store.data == nullptr) return nullptr;
    return static_cast<FormatRecord*>(store.data) + index;
}

} // namespace wml

#endif
