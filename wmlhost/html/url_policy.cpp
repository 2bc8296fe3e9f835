/*
** url_policy.cpp: taking a deck's URL apart just far enough to judge it.
*/
#include "wmlhost/html/url_policy.h"

#include "wmlhost/html/xml_references.h"

namespace {

// Prepares a deck's raw URL and then judges it: DeckUrl undoes quoting, references and outer
// blanks, and UrlAllowed works on such a result, as it decodes nothing itself.
bool IsBlankOrControl(char32_t c) { return c <= 0x20; }

char32_t AsciiLower(char32_t c) { return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c; }

} // namespace

std::u32string DeckUrl(const std::u32string& raw) {
    std::u32string v = raw;
    if (v.size() >= 2 && v.front() == U'\'' && v.back() == U'\'') v = v.substr(1, v.size() - 2);
    // Decoding comes before trimming, so an end blank written as &#32; goes too.
    v = DecodeReferences(v);
    size_t b = 0, e = v.size();
    while (b < e && IsBlankOrControl(v[b])) ++b;
    while (e > b && IsBlankOrControl(v[e - 1])) --e;
    return v.substr(b, e - b);
}

bool UrlAllowed(const std::u32string& url, UrlUse use) {
    if (url.empty()) return false;
    for (char32_t c : url)
        if (c < 0x20 || c == 0x7F || c == U'\\') return false;
    if (url[0] <= 0x20 || url.back() <= 0x20) return false;
    // In "a/b:c" the '/' is found first, so the colon belongs to a path; in "data:x" the colon is
    // found first and "data" is judged as a scheme.
    size_t end = url.find_first_of(U":/?#");
    if (end == std::u32string::npos || url[end] != U':') {
        /* A relative reference; "//host" would name a host. */
        return url.compare(0, 2, U"//") != 0;
    }
    std::u32string scheme;
    for (size_t i = 0; i < end; ++i) scheme += AsciiLower(url[i]);
    if (scheme == U"http" || scheme == U"https") return true;
    return use == UrlUse::LINK && (scheme == U"mailto" || scheme == U"tel");
}
