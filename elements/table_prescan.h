/*
** table_prescan.h: measuring a table ahead of its output.
*/
#ifndef WML_ELEMENTS_TABLE_PRESCAN_H
#define WML_ELEMENTS_TABLE_PRESCAN_H

#include <cstdint>

#include "core/proc_record.h"

namespace wml {

/* Average widths of the characters 0x20-0x7F; everything else is 700. */
extern const uint16_t kCharWidthTable[96];

/* With the input just after a table's start tag: the index of its record in
** the TableStore, NO_INDEX when none could be had. The input is left wherever
** the reading ahead ended (the caller moves it back); the decoder's state
** and the last start tag are left as they were, and nothing reaches the
** host. */
uint16_t TablePrescan(ProcRecord* rec);

} // namespace wml

#endif
