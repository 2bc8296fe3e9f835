/*
** html_escape.cpp: escaping text and attribute values.
*/
#include "wmlhost/html/html_escape.h"

#include "wmlhost/charset/code_converter.h"

namespace {

/* What a character becomes before it is escaped. */
char32_t Cleaned(char32_t c) {
    // Tab and line feed pass here; a carriage return or a null becomes a space.
    if ((c < 0x20 && c != U'\t' && c != U'\n') || (c >= 0x7F && c <= 0x9F)) return U' ';
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return REPLACEMENT_CHAR;
    // Noncharacters: the FDD0 block and the last two codes of every plane. For example, 0x1FFFE
    // masked with 0xFFFE gives 0xFFFE and is replaced.
    if ((c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE) return REPLACEMENT_CHAR;
    return c;
}

/* In an attribute value a tab or line break becomes a space as well: the
** URL policy judges exactly this form (CleanedAttribute), so the escaping
** and the judging must clean alike. */
char32_t CleanedIn(char32_t raw, bool attribute) {
    char32_t c = Cleaned(raw);
    return attribute && (c == U'\t' || c == U'\n') ? U' ' : c;
}

/* The escape of c, cleaned, into out; false when c stands for itself. */
bool EscapeOf(char32_t c, bool attribute, std::u32string_view* out) {
    switch (c) {
    case U'&': *out = U"&amp;"; return true;
    case U'<': *out = U"&lt;"; return true;
    case U'>': *out = U"&gt;"; return true;
    case U'"': *out = U"&quot;"; return attribute;
    case U'\'': *out = U"&#39;"; return attribute;
    default: return false;
    }
}

std::string Escape(const std::u32string& text, bool attribute) {
    std::u32string out;
    out.reserve(text.size());
    for (char32_t raw : text) {
        char32_t c = CleanedIn(raw, attribute);
        std::u32string_view escape;
        if (EscapeOf(c, attribute, &escape))
            out += escape;
        else
            out += c;
    }
    return ToUtf8(out);
}

} // namespace

std::string EscapeText(const std::u32string& text) { return Escape(text, false); }

void AppendEscapedText(std::string& out, char32_t raw) {
    char32_t c = CleanedIn(raw, false);
    std::u32string_view escape;
    if (!EscapeOf(c, false, &escape)) escape = std::u32string_view(&c, 1);
    if (escape.size() == 1 && escape[0] < 0x80) {
        out += static_cast<char>(escape[0]);
        return;
    }
    AppendUtf8(out, escape);
}

std::string EscapeAttribute(const std::u32string& value) { return Escape(value, true); }

std::u32string CleanedAttribute(const std::u32string& value) {
    std::u32string out;
    out.reserve(value.size());
    for (char32_t raw : value) out += CleanedIn(raw, true);
    return out;
}

// Malformed bytes become replacement characters on the way through FromUtf8, so the result is
// well-formed UTF-8.
std::string EscapeUtf8Text(const std::string& text) { return Escape(FromUtf8(text), false); }

std::u32string FromUtf8(const std::string& bytes) {
    std::u32string out;
    size_t i = 0;
    while (i < bytes.size()) {
        uint8_t b = static_cast<uint8_t>(bytes[i]);
        // Counts the continuation bytes to follow; 4 marks a byte that cannot begin a sequence. C0
        // and C1 fall there, as they could only start overlong forms.
        size_t need = b < 0x80                 ? 0
                      : b >= 0xC2 && b <= 0xDF ? 1
                      : b >= 0xE0 && b <= 0xEF ? 2
                      : b >= 0xF0 && b <= 0xF4 ? 3
                                               : 4;
        if (need == 0) {
            out += static_cast<char32_t>(b);
            ++i;
            continue;
        }
        char32_t c = need == 1 ? (b & 0x1Fu) : need == 2 ? (b & 0x0Fu) : (b & 0x07u);
        bool ok = need <= 3 && i + need < bytes.size();
        for (size_t k = 1; ok && k <= need; ++k) {
            uint8_t f = static_cast<uint8_t>(bytes[i + k]);
            if ((f & 0xC0) != 0x80) ok = false;
            // Six bits per byte: E2 82 AC goes from 2 to 0x82 to 0x20AC.
            c = (c << 6) | (f & 0x3Fu);
        }
        /* Shortest form only, no surrogates, nothing past U+10FFFF. */
        if (ok &&
            ((need == 2 && c < 0x800) || (need == 3 && (c < 0x10000 || c > 0x10FFFF)) || (c >= 0xD800 && c <= 0xDFFF)))
            ok = false;
        if (ok) {
            out += c;
            i += need + 1;
        } else {
            // Only one byte is skipped, so decoding resumes at the very next one: a cut-off E2 82
            // at the end gives two replacement characters.
            out += REPLACEMENT_CHAR;
            ++i;
        }
    }
    return out;
}
