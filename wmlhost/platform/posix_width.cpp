/*
** posix_width.cpp: display widths from the C library's wcwidth, asked in a
** UTF-8 locale of this thread's own (uselocale), so that the program's
** locale, whatever it is, changes nothing. A system without such a locale
** falls back on the table made from glibc's wcwidth.
*/
#include "wmlhost/platform/platform.h"

#include <locale.h>
#include <wchar.h>

#include <atomic>
#include <cstdint>

#include "wmlhost/platform/width_table.h"

namespace platform {

namespace {

locale_t Utf8Locale() {
    static const locale_t kLocale = [] {
        for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
            locale_t l = newlocale(LC_CTYPE_MASK, name, static_cast<locale_t>(0));
            if (l != static_cast<locale_t>(0)) return l;
        }
        return static_cast<locale_t>(0);
    }();
    return kLocale;
}

unsigned LibraryWidth(locale_t utf8, char32_t c) {
    locale_t before = uselocale(utf8);
    int w = wcwidth(static_cast<wchar_t>(c));
    uselocale(before);
    /* Unprintable (unassigned, a surrogate, a control): a terminal shows
    ** one column for it. */
    return w < 0 ? 1u : static_cast<unsigned>(w);
}

/* The answers for the Basic Multilingual Plane, kept as they are asked
** (the width plus one; 0: not asked yet), since a deck in a Japanese or a
** Cyrillic encoding asks for nearly every character it has. Threads may
** share it: each entry is written whole, and always with the same value. */
std::atomic<uint8_t> gKnown[0x10000];

} // namespace

unsigned DisplayWidth(char32_t c) {
    if (c >= 0x20 && c < 0x7F) return 1;
    if (c <= 0xFFFF) {
        uint8_t known = gKnown[c].load(std::memory_order_relaxed);
        if (known != 0) return known - 1u;
    }
    locale_t utf8 = Utf8Locale();
    unsigned w = utf8 == static_cast<locale_t>(0) || c > 0x10FFFF ? TableWidth(c) : LibraryWidth(utf8, c);
    if (c <= 0xFFFF) gKnown[c].store(static_cast<uint8_t>(w + 1), std::memory_order_relaxed);
    return w;
}

} // namespace platform
