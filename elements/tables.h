/*
** tables.h: tables to the host, row by row.
*/
#ifndef WML_ELEMENTS_TABLES_H
#define WML_ELEMENTS_TABLES_H

#include <cstdint>

#include "core/proc_record.h"

namespace wml {

/* A table start tag: measures the table, moves the input back to its
** start and opens it at the host; a table inside a table only stands on
** the stack. */
void TableStart(Token* token, ProcRecord* rec);
/* A tr start tag: the previous row is closed from the second row on. */
void RowStart(Token* token, ProcRecord* rec);
/* 1 when the cell is accepted, 0 when refused. */
uint16_t CellStart(Token* token, ProcRecord* rec);
/* A td start tag: CellStart, after opening a row when none is open.
** Returns true when the td goes on to get its format. */
bool CellStartWithRow(Token* token, ProcRecord* rec);
/* Describes the row and ends it with a row break, at which the host may
** stop the read. */
void RowEnd(ProcRecord* rec);
/* A table end tag. */
void TableEnd(ProcRecord* rec);

/* A table's "<td>", "</td>", "<tr>" or "</tr>" at the input, written
** exactly so (markup/table_tags.h), in a table in a card, where the open
** elements stand as a well-nested table leaves them, read and handled in
** one step: what the tag scanner, CloseForTag, StartTag, the push and the
** pop would do with it. False, having touched nothing, for anything else.
** For the read loop, where a '<' is next, ReadStatus is clear and the code
** is not JIS X 0208. */
bool TablePartStraight(ProcRecord* rec);

} // namespace wml

#endif
