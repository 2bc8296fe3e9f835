/*
** file_types.cpp: the file-type table the host is told about, what each
** type selects (encoding, per-type font), and the registered font names.
*/
#include "filter/file_types.h"

#include "core/charset.h"

namespace wml {

const FileTypeEntry kFileTypeTable[FILE_TYPE_ENTRIES] = {
    {1151, 0x78, "Internet WML"},
    {1163, 0x78, "WML - Central European"},
    {1160, 0x78, "WML - Japanese ShiftJIS"},
    {1161, 0x78, "WML - Japanese EUC"},
    {1159, 0x78, "WML - Japanese JIS"},
    {1154, 0x78, "WML - Chinese Big5"},
    {1155, 0x78, "WML - Chinese EUC"},
    {1156, 0x78, "WML - Chinese GB"},
    {1162, 0x78, "WML - Korean Hangul"},
    {1157, 0x78, "WML - Cyrillic (Ansi 1251)"},
    {1158, 0x78, "WML - Cyrillic (KOI8-R)"},
    {0, 0, ""},
    {0, 0, ""},
    {0, 0, ""},
};

namespace {
constexpr FileTypeSetup kSetups[FILE_TYPES_NAMED] = {
    {1151, CHARSET_US_ASCII, -1},
    {1163, CHARSET_WINDOWS_1250, 3},
    {1160, CHARSET_SHIFT_JIS, 5},
    {1161, CHARSET_EUC_JP, 4},
    {1159, CHARSET_ISO_2022_JP, 6},
    {1154, CHARSET_BIG5, 7},
    {1155, CHARSET_CHINESE_EUC, 9},
    {1156, CHARSET_GB2312, 8},
    {1162, CHARSET_EUC_KR, 10},
    {1157, CHARSET_WINDOWS_1251, 11},
    {1158, CHARSET_KOI8_R, 12},
};
} // namespace

const FileTypeSetup* FindFileType(int32_t id) {
    for (const FileTypeSetup& s : kSetups)
        if (s.id == id) return &s;
    return nullptr;
}

/* Positions 0-2 are the base fonts; the rest are per-type fonts, taken by
** position (their ids are not used). */
const FontName kFontNameTable[FONT_NAMES] = {
    {0, "Times New Roman"}, {1, "Arial"},   {2, "Courier New"}, {3, "Times New Roman"}, {6, ""},
    {4, ""},                {5, "MS Gothic"}, {7, "MingLiu"},   {8, "MS Song"},         {9, ""},
    {10, "Gulim"},          {11, "Times New Roman"}, {12, "Times New Roman"},
};

} // namespace wml
