/*
** format_change.h: telling the host what changed between two formats.
*/
#ifndef WML_FORMAT_FORMAT_CHANGE_H
#define WML_FORMAT_FORMAT_CHANGE_H

#include <cstdint>

#include "core/proc_record.h"

namespace wml {

/* Mode bit: the old format counts as absent, the whole format is announced. */
enum : uint8_t { FORMAT_ANNOUNCE_ALL = 0x02 };

void FormatChange(uint16_t oldIndex, uint16_t newIndex, uint8_t mode, ProcRecord* rec);
void SetAlignment(uint8_t code, ProcRecord* rec);

} // namespace wml

#endif
