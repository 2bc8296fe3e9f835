/*
** keywords.h: align keywords and lengths with units.
*/
#ifndef WML_ELEMENTS_KEYWORDS_H
#define WML_ELEMENTS_KEYWORDS_H

#include <cstdint>

#include "core/proc_record.h"

namespace wml {

enum : uint16_t {
    UNIT_PLAIN = 0,
    UNIT_PICA = 2,
    UNIT_INCH = 3,
    UNIT_CM = 4,
    UNIT_MM = 5,
    UNIT_EM = 6,
    UNIT_EN = 7,
    UNIT_PIXEL = 8,
    UNIT_RELATIVE = 9
};

/* Unit names for lengths, sorted by name for binary search. */
struct UnitName {
    const char* name;
    uint16_t unit;
};
enum : int { UNIT_TABLE_SIZE = 9 };
extern const UnitName kUnitTable[UNIT_TABLE_SIZE];

/* The alignment code of the current tag's align attribute, 0 without one. */
uint16_t AlignKeyword(ProcRecord* rec);
/* The wrap mode the current tag's mode attribute names: WRAP_KEYWORD_WRAP
** or WRAP_KEYWORD_NOWRAP, or 0 when it has none or names neither. */
enum : uint16_t { WRAP_KEYWORD_WRAP = 1, WRAP_KEYWORD_NOWRAP = 2 };
uint16_t WrapKeyword(ProcRecord* rec);
/* Twips, a negated percentage, or a plain (or hexadecimal) number. */
int32_t ParseLength(const uint8_t* s, uint16_t defaultUnit, ProcRecord* rec);

} // namespace wml

#endif
