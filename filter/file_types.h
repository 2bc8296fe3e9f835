/*
** file_types.h: the eleven file types the filter reads, one per encoding.
*/
#ifndef WML_FILTER_FILE_TYPES_H
#define WML_FILTER_FILE_TYPES_H

#include <cstdint>

#include "host/file_types.h"

namespace wml {

/* An entry as the host sees the table: 36 bytes. */
struct FileTypeEntry {
    uint16_t id;
    uint8_t kind; /* 0x78 in every named entry */
    char name[33];
};
static_assert(sizeof(FileTypeEntry) == 36);

enum : int { FILE_TYPE_ENTRIES = 14, FILE_TYPES_NAMED = WML_FILE_TYPE_COUNT };
extern const FileTypeEntry kFileTypeTable[FILE_TYPE_ENTRIES];

/* What a file type selects. fontPosition indexes kFontNameTable, -1 when the
** type registers no font of its own. */
struct FileTypeSetup {
    uint16_t id;
    uint16_t charset;
    int8_t fontPosition;
};
/* The setup of a file type, or null when the id is not one of ours. */
const FileTypeSetup* FindFileType(int32_t id);

enum : int { FONT_NAMES = 13 };
struct FontName {
    uint64_t id;
    const char* name;
};
extern const FontName kFontNameTable[FONT_NAMES];

} // namespace wml

#endif
