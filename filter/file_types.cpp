/*
** file_types.cpp: the file-type table the host is told about, what each
** type selects (encoding, per-type font), and the registered font names.
*/
#include "filter/file_types.h"

#include <array>
#include <cstddef>

#include "core/charset.h"
#include "host/file_types.h"

namespace wml {

/* The named entries come from the contract's list (host/file_types.h), the
** host's own table of the same types; the last three are left empty. */
#define WML_FILE_TYPE_ENTRY(id, name, encoding) {id, 0x78, name},
const FileTypeEntry kFileTypeTable[FILE_TYPE_ENTRIES] = {
    WML_FILE_TYPES(WML_FILE_TYPE_ENTRY){0, 0, ""},
    {0, 0, ""},
    {0, 0, ""},
};
#undef WML_FILE_TYPE_ENTRY

namespace {
/* The per-type font of each file type, by its row in the list. */
constexpr int8_t kFontPositions[FILE_TYPES_NAMED] = {-1, 3, 5, 4, 6, 7, 9, 8, 10, 11, 12};

constexpr std::array<FileTypeSetup, FILE_TYPES_NAMED> MakeSetups() {
#define WML_FILE_TYPE_SETUP(id, name, encoding) {id, encoding, 0},
    std::array<FileTypeSetup, FILE_TYPES_NAMED> setups = {{WML_FILE_TYPES(WML_FILE_TYPE_SETUP)}};
#undef WML_FILE_TYPE_SETUP
    for (size_t i = 0; i < setups.size(); ++i) setups[i].fontPosition = kFontPositions[i];
    return setups;
}
constexpr std::array<FileTypeSetup, FILE_TYPES_NAMED> kSetups = MakeSetups();

/* The decoder reads the codes the types start in by these names. */
constexpr uint16_t kDecoderCodes[FILE_TYPES_NAMED] = {
    CHARSET_US_ASCII,    CHARSET_WINDOWS_1250, CHARSET_SHIFT_JIS,   CHARSET_EUC_JP,
    CHARSET_ISO_2022_JP, CHARSET_BIG5,         CHARSET_CHINESE_EUC, CHARSET_GB2312,
    CHARSET_EUC_KR,      CHARSET_WINDOWS_1251, CHARSET_KOI8_R,
};
constexpr bool SetupsHaveDecoderCodes() {
    for (size_t i = 0; i < kSetups.size(); ++i)
        if (kSetups[i].charset != kDecoderCodes[i]) return false;
    return true;
}
static_assert(SetupsHaveDecoderCodes(), "a file type starts in a code the decoder does not know by that name");
} // namespace

const FileTypeSetup* FindFileType(int32_t id) {
    for (const FileTypeSetup& s : kSetups)
        if (s.id == id) return &s;
    return nullptr;
}

/* Positions 0-2 are the base fonts; the rest are per-type fonts, taken by
** position (their ids are not used). */
const FontName kFontNameTable[FONT_NAMES] = {
    {0, "Times New Roman"},
    {1, "Arial"},
    {2, "Courier New"},
    {3, "Times New Roman"},
    {6, ""},
    {4, ""},
    {5, "MS Gothic"},
    {7, "MingLiu"},
    {8, "MS Song"},
    {9, ""},
    {10, "Gulim"},
    {11, "Times New Roman"},
    {12, "Times New Roman"},
};

} // namespace wml
