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

} // namespace wml

#endif
