/*
** entity_table.h: the names of character references and their code points.
**
** The rows are sorted by the bytes of the names (upper case before lower
** case) and searched case-sensitively. A code point of 0 marks a name that is
** known but resolves to nothing; it is shown as written, like an unknown one.
*/
#ifndef WML_MARKUP_ENTITY_TABLE_H
#define WML_MARKUP_ENTITY_TABLE_H

#include <cstdint>

namespace wml {

struct EntityRow {
    const char* name;
    uint16_t code;
};

enum : int { ENTITY_COUNT = 315, ENTITY_NAME_MAX = 8 };

extern const EntityRow EntityTable[ENTITY_COUNT];

} // namespace wml

#endif
