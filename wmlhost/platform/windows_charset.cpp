/*
** windows_charset.cpp: a charset's codes decoded through the system's code
** pages, one code at a time.
*/
#include "wmlhost/platform/platform.h"

#include <windows.h>

namespace platform {

/* A decoder is the code page itself; null when the system lacks it. The
** iconv name is glibc's; the code pages cover even the sets glibc lacks. */
void* OpenDecoder(const char*, unsigned codePage) {
    return IsValidCodePage(codePage) ? reinterpret_cast<void*>(uintptr_t{codePage}) : nullptr;
}

void CloseDecoder(void*) {}

bool DecodeCode(void* decoder, const char* bytes, size_t n, std::u32string& out) {
    wchar_t wide[8];
    UINT page = static_cast<UINT>(reinterpret_cast<uintptr_t>(decoder));
    int got = MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, bytes, static_cast<int>(n), wide, 8);
    if (got <= 0) return false;
    for (int i = 0; i < got; ++i) {
        char32_t c = static_cast<char16_t>(wide[i]);
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < got) {
            char32_t low = static_cast<char16_t>(wide[i + 1]);
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            ++i;
        }
        out += c;
    }
    return true;
}

} // namespace platform
