/*
** posix_width.cpp: display widths from the C library's wcwidth, asked in a
** UTF-8 locale of this thread's own (uselocale), so that the program's
** locale, whatever it is, changes nothing. A system without such a locale
** falls back on the table made from glibc's wcwidth.
*/
#include "wmlhost/platform/platform.h"

#include <locale.h>
#include <wchar.h>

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

} // namespace

unsigned DisplayWidth(char32_t c) {
    if (c >= 0x20 && c < 0x7F) return 1;
    locale_t utf8 = Utf8Locale();
    if (utf8 == static_cast<locale_t>(0) || c > 0x10FFFF) return TableWidth(c);
    locale_t before = uselocale(utf8);
    int w = wcwidth(static_cast<wchar_t>(c));
    uselocale(before);
    /* Unprintable (unassigned, a surrogate, a control): a terminal shows
    ** one column for it. */
    return w < 0 ? 1u : static_cast<unsigned>(w);
}

} // namespace platform
