/*
** tables.h: tables to the host, row by row.
*/
#ifndef WML_ELEMENTS_TABLES_H
#define WML_ELEMENTS_TABLES_H

#include <cstdint>

#include "filter/core/proc_record.h"

void TableStart(Token* token, ProcRecord* rec);
/* 1 when the cell is accepted, 0 when refused. */
uint16_t CellStart(Token* token, ProcRecord* rec);
void RowEnd(ProcRecord* rec);

/* The table cases of the start-tag handler (inside a card, outside head).
** StartCellTag returns true when the td goes on to get its format. */
void StartTableTag(Token* token, ProcRecord* rec);
bool StartCellTag(Token* token, ProcRecord* rec);
void StartRowTag(Token* token, ProcRecord* rec);
/* The table case of the end-tag handler. */
void EndTableTag(ProcRecord* rec);

#endif
