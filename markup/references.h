/*
** references.h: named and numeric character references.
*/
#ifndef WML_MARKUP_REFERENCES_H
#define WML_MARKUP_REFERENCES_H

#include <cstdint>

#include "core/proc_record.h"

namespace wml {

/* With the input on the first character after '&': the code point, or 0
** when the name resolves to nothing; text gets '&', the characters consumed
** and a consumed ';' (at most textSize bytes, then a zero). */
uint16_t ReadEntityRef(uint8_t* text, uint16_t textSize, ProcRecord* rec);

/* With the input after "&#": the reference's characters into text (a
** 1024-byte buffer), without "&#" and ';'. */
void ReadNumericRef(uint8_t* text, ProcRecord* rec);

/* Case-sensitive lookup in the entity table; 0 when absent. */
uint16_t LookupEntity(const char* name);

/* The code point of a numeric reference's text: hexadecimal after x, X, 0x
** or 0X, else decimal, converted like strtoul; the low 16 bits. */
uint16_t NumericRefValue(const uint8_t* text);

} // namespace wml

#endif
