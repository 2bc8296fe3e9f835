/*
** blanks.h: what the renderers count as blank, and text trimmed of it.
** Spaces and tabs are blanks within a line; a trimmed piece (a title, a
** cell, an image's label) loses line feeds at its ends as well.
*/
#ifndef WMLHOST_RENDER_BLANKS_H
#define WMLHOST_RENDER_BLANKS_H

#include <cstddef>
#include <string>

inline bool IsBlank(char32_t c) { return c == U' ' || c == U'\t'; }

inline std::u32string Trimmed(const std::u32string& s) {
    size_t b = 0, e = s.size();
    while (b < e && (IsBlank(s[b]) || s[b] == U'\n')) ++b;
    while (e > b && (IsBlank(s[e - 1]) || s[e - 1] == U'\n')) --e;
    return s.substr(b, e - b);
}

/* A card title as one line: trimmed, its inner line feeds and tabs turned
** into spaces. */
inline std::u32string OneLineTitle(const std::u32string& s) {
    std::u32string title = Trimmed(s);
    for (char32_t& c : title)
        if (c == U'\n' || c == U'\t') c = U' ';
    return title;
}

#endif
