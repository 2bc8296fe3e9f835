/*
** output_helpers.h: the small output operations shared by the read loop,
** the element handlers and the attribute reader.
*/
#ifndef WML_FILTER_CORE_OUTPUT_HELPERS_H
#define WML_FILTER_CORE_OUTPUT_HELPERS_H

#include <cstdint>

#include "core/proc_record.h"

namespace wml {

/* Ends a paragraph; a host answer of 1 (low 16 bits) requests a stop.
** Returns the low 16 bits of the answer. */
uint16_t ParagraphBreak(ProcRecord* rec);
/* ParagraphBreak only when something was shown since the last break. */
void EndOpenParagraph(ProcRecord* rec);
/* n cell breaks (kind 20); lastChar becomes 0 even for n = 0. */
void EmitCellBreaks(uint16_t n, ProcRecord* rec);
/* One character given as a Unicode code point, under the host's Unicode set. */
void EmitUnicodeChar(uint16_t code, ProcRecord* rec);
/* A zero-terminated byte string as characters of the current encoding. */
void EmitRawText(const uint8_t* text, ProcRecord* rec);

} // namespace wml

#endif
