/*
** table_rig.h: building the host calls a table is expected to produce, and
** cutting a deck's trace into the part a test compares.
*/
#ifndef WML_TESTS_TABLES_TABLE_RIG_H
#define WML_TESTS_TABLES_TABLE_RIG_H

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/support/proc_fixture.h"
#include "tests/support/resume_rig.h"
#include "wmlhost/trace/trace_deck.h"

using Lines = std::vector<std::string>;

inline const std::string kPara = "SOEmitBreak 1 0";
inline const std::string kCellBreak = "SOEmitBreak 20 0";
inline const std::string kRowBreak = "SOEmitBreak 19 0";
inline const std::string kDocEnd = "SOEmitBreak 2 0";

std::string Hex(uint32_t v);

/* SOEmitChar for each byte. */
Lines Chars(const std::string& text);
/* The row description of a table of `columns` columns; align 1 left, 2
** right, 3 center. */
std::string Row(uint32_t columns, uint32_t align = 1);
/* The description of a cell of the given width, in a white table. */
std::string Cell(uint32_t width);
/* Opening a table: the paragraph breaks (two when a paragraph is open),
** left alignment, SOTableBegin. */
Lines TableBegin(bool paragraphOpen = false);
/* Closing a table: SOTableEnd, a paragraph break and left alignment again. */
Lines TableEnd();
/* SetAlignment of the default left alignment. */
Lines LeftAlign();

Lines Join(std::initializer_list<Lines> parts);

/* The calls of a deck that begins "<wml><card>" read in one read, between
** the card's marks and the end of the document (both checked). */
Lines CardBody(const std::string& deck);

/* Reads tokens up to and including the deck's next table start tag, so
** that the input stands just after it with its attributes current, as when
** a table starts. False when the read ends (or fails) first. */
bool ReadToTable(ProcFixture& f);

#endif
