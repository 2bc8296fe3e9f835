/*
** name_tables.h: element, attribute and charset names, and their lookups.
**
** All three tables are sorted for binary search; names compare with only
** A-Z folded to a-z. An unknown element or attribute gives 0, an unknown
** charset name selects CHARSET_UNKNOWN_NAME.
*/
#ifndef WML_MARKUP_NAME_TABLES_H
#define WML_MARKUP_NAME_TABLES_H

#include <cstddef>
#include <cstdint>

#include "host/file_types.h"

namespace wml {

enum ElementId : uint8_t {
    EL_NONE = 0,
    EL_A = 1,
    EL_B = 2,
    EL_BIG = 3,
    EL_BR = 4,
    EL_CARD = 5,
    EL_CENTER = 6,
    EL_EM = 7,
    EL_HEAD = 8,
    EL_I = 9,
    EL_IMG = 10,
    EL_INPUT = 11,
    EL_LANG = 12,
    EL_META = 13,
    EL_OPTION = 14,
    EL_P = 15,
    EL_PRE = 16,
    EL_SELECT = 17,
    EL_SMALL = 18,
    EL_STRONG = 19,
    EL_TABLE = 20,
    EL_TD = 21,
    EL_TEXT = 22,
    EL_TITLE = 23,
    EL_TR = 24,
    EL_U = 25,
    EL_WML = 26,
    ELEMENT_COUNT = 27,
};

/* Element flags */
enum : uint8_t {
    ELEM_CONTAINER = 0x01,   /* end tag closes the nearest open one and all above it */
    ELEM_TOP_ONLY = 0x02,    /* end tag honoured only on top of the stack */
    ELEM_NOT_PUSHED = 0x04,  /* never on the stack; end tags dropped */
    ELEM_TABLE_PART = 0x08,  /* td, tr: closed implicitly inside a table */
    ELEM_CHAR_FORMAT = 0x10, /* applies its format class; end tags close like containers */
};

enum AttributeId : uint16_t {
    ATTRID_ACTION = 1,
    ATTRID_ALIGN = 2,
    ATTRID_ALT = 3,
    ATTRID_CLASS = 4,
    ATTRID_COLUMNS = 5,
    ATTRID_CONTENT = 6,
    ATTRID_ENCTYPE = 7,
    ATTRID_ERROR = 8,
    ATTRID_HEIGHT = 9,
    ATTRID_HREF = 10,
    ATTRID_HSPACE = 11,
    ATTRID_HTTP_EQUIV = 12,
    ATTRID_ID = 13,
    ATTRID_LANG = 14,
    ATTRID_LOCALSRC = 15,
    ATTRID_MAXLENGTH = 16,
    ATTRID_METHOD = 17,
    ATTRID_MODE = 18,
    ATTRID_MULTIPLE = 19,
    ATTRID_NAME = 20,
    ATTRID_NOHREF = 21,
    ATTRID_NOWRAP = 22,
    ATTRID_OPTIONAL = 23,
    ATTRID_PLAIN = 24,
    ATTRID_SIZE = 25,
    ATTRID_SRC = 26,
    ATTRID_TAG = 27,
    ATTRID_TITLE = 28,
    ATTRID_TO = 29,
    ATTRID_TYPE = 30,
    ATTRID_URL = 31,
    ATTRID_URN = 32,
    ATTRID_VALUE = 33,
    ATTRID_VERSION = 34,
    ATTRID_VSPACE = 35,
    ATTRID_WIDTH = 36,
    ATTRID_WRAP = 37,
    ATTRID_XML_LANG = 38,
};

struct ElementInfo {
    const char* name;
    uint8_t id;
    uint8_t flags;
    uint8_t formatClass;
};

/* A name with the id or code it stands for. */
struct NameCode {
    const char* name;
    uint16_t code;
};

/* Every name of a table begins with a lower-case letter: the whole-tag
** reader takes a word that begins with none for no attribute name without
** looking it up (markup/attribute_tag.cpp). */
template <size_t N> constexpr bool NamesBeginWithLetters(const NameCode (&rows)[N]) {
    for (const NameCode& r : rows)
        if (r.name[0] < 'a' || r.name[0] > 'z') return false;
    return true;
}

enum : int { ATTRIBUTE_COUNT = 38, CHARSET_NAME_COUNT = WML_ENCODING_NAME_COUNT };

/* The tables themselves, sorted by folded name; row i of ElementTable has id i. */
extern const ElementInfo ElementTable[ELEMENT_COUNT];
extern const NameCode AttributeTable[ATTRIBUTE_COUNT];
extern const NameCode CharsetNameTable[CHARSET_NAME_COUNT];

/* The row of an element id (ids of 27 and above give row 0). */
const ElementInfo& ElementById(uint8_t id);
uint8_t LookupElement(const char* name);
/* The same for a name given as length bytes (cut at a zero byte, if any). */
uint8_t LookupElementBytes(const uint8_t* name, uint32_t length);
uint16_t LookupAttribute(const char* name);
/* The same for a name given as length bytes, none of them zero. */
uint16_t LookupAttributeBytes(const uint8_t* name, uint32_t length);
uint16_t LookupCharsetName(const char* name);

} // namespace wml

#endif
