/*
** deck_variables.h: the actions mode's variables, with the values a deck
** gives them when its card is entered: a setvar in a task the card runs on
** entering it forward (its own, else the template's), an input's value, a select's default choice (and
** its index for iname). A card's table is read from the deck the first
** time it is asked for, from the card's start, which SaveData keeps: a
** resumed read builds the same table again.
*/
#ifndef WML_ELEMENTS_DECK_VARIABLES_H
#define WML_ELEMENTS_DECK_VARIABLES_H

#include <cstdint>

#include "core/proc_record.h"

namespace wml {

/* The longest value a variable keeps, in bytes; longer ones are cut. */
enum : uint32_t { VARIABLE_VALUE_MAX = 255 };

/* Reads the current card's variables, unless they are read already. Call
** before any look-ahead of one's own: the table is read with one. */
void EnsureVariables(ProcRecord* rec);
/* The value of a variable of the current card (zero-terminated), null when
** the deck does not set it or the table is not read; with the charset its
** double-byte characters were read in (0: it has none) in *pairCharset
** when that is not null. */
const uint8_t* VariableValue(const uint8_t* name, uint32_t length, const ProcRecord* rec,
                             uint16_t* pairCharset = nullptr);
/* The table's memory, at the close of a document. */
void ReleaseVariables(ProcRecord* rec);

/* s (zero-terminated, in a buffer of size bytes) with every reference to
** a variable that has a value replaced by it and "$$" by "$"; the others
** stay as written. Cut to fit. s is taken to be the value read last: when
** it had no double-byte characters and a value put in has,
** rec->valuePairCharset becomes that value's charset. */
void ExpandVariables(uint8_t* s, uint32_t size, ProcRecord* rec);
/* A value as a conversion (CONVERT_ESCAPE, CONVERT_UNESCAPE or none) puts
** it in: each byte handed to put. */
template <typename Put> void ConvertValue(const uint8_t* value, uint8_t conversion, Put put);

} // namespace wml

#include "elements/deck_variables_inl.h"

#endif
