/*
** url_policy.cpp: taking a deck's URL apart just far enough to judge it.
*/
#include "wmlhost/html/url_policy.h"

#include "wmlhost/html/html_escape.h"
#include "wmlhost/html/xml_references.h"

namespace {

// Prepares a deck's raw URL and then judges it: DeckUrl undoes quoting, references and outer
// blanks, and UrlAllowed works on such a result, as it decodes nothing itself.
bool IsBlankOrControl(char32_t c) { return c <= 0x20; }

/* C0, DEL and C1: nothing a URL of ours holds, and each of them is either
** dropped by a browser or written by us as a space. */
bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

char32_t AsciiLower(char32_t c) { return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c; }

/* A host as a browser takes it without rewriting it: ASCII letters,
** digits, '-', '.' and '_', or an IPv6 address in brackets. Anything else
** (percent escapes, other characters, which browsers decode or map to
** another name) is not a host the page can vouch for. */
bool PlainHost(const std::u32string& host) {
    if (host.empty()) return false;
    bool bracketed = host.front() == U'[';
    if (bracketed && (host.size() < 3 || host.back() != U']')) return false;
    for (size_t i = bracketed ? 1 : 0; i < host.size() - (bracketed ? 1 : 0); ++i) {
        char32_t c = AsciiLower(host[i]);
        bool ok = bracketed
                      ? ((c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'f') || c == U':' || c == U'.')
                      : ((c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || c == U'-' || c == U'.' || c == U'_');
        if (!ok) return false;
    }
    return true;
}

std::string Ascii(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) out += static_cast<char>(AsciiLower(c));
    return out;
}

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

UrlVerdict JudgeUrl(const std::u32string& url, UrlUse use) {
    UrlVerdict refused;
    if (url.empty()) return refused;
    for (char32_t c : url)
        if (IsControl(c) || c == U'\\') return refused;
    if (url[0] <= 0x20 || url.back() <= 0x20) return refused;
    UrlVerdict v;
    v.written = url;
    size_t end = url.find_first_of(U":/?#");
    if (end == std::u32string::npos || url[end] != U':') {
        /* A relative reference; "//host" would name a host. */
        if (url.compare(0, 2, U"//") == 0) return refused;
        v.kind = UrlKind::RELATIVE;
        return v;
    }
    std::u32string scheme;
    for (size_t i = 0; i < end; ++i) scheme += AsciiLower(url[i]);
    v.scheme = Ascii(scheme);
    if (scheme == U"http" || scheme == U"https") {
        /* "scheme://host" and nothing looser: browsers read "http:host"
        ** and "http:///host" as that host too, but a deck that means one
        ** writes it plainly. */
        if (url.compare(end + 1, 2, U"//") != 0) return refused;
        size_t start = end + 3;
        size_t stop = url.find_first_of(U"/?#", start);
        std::u32string authority = url.substr(start,
                                              stop == std::u32string::npos ? std::u32string::npos : stop - start);
        size_t at = authority.rfind(U'@');
        std::u32string host = at == std::u32string::npos ? authority : authority.substr(at + 1);
        size_t colon = host.rfind(U':');
        if (colon != std::u32string::npos && (host.front() != U'[' || host.back() != U']')) {
            for (size_t i = colon + 1; i < host.size(); ++i)
                if (host[i] < U'0' || host[i] > U'9') return refused;
            host = host.substr(0, colon);
        }
        if (!PlainHost(host)) return refused;
        v.kind = UrlKind::REMOTE;
        v.host = Ascii(host);
        return v;
    }
    /* A contact names no host: "mailto://x" would have one. */
    if (use == UrlUse::LINK && (scheme == U"mailto" || scheme == U"tel") && url.compare(end + 1, 2, U"//") != 0) {
        v.kind = UrlKind::CONTACT;
        return v;
    }
    return refused;
}

UrlVerdict JudgeWrittenUrl(const std::u32string& deckUrl, UrlUse use) {
    return JudgeUrl(CleanedAttribute(deckUrl), use);
}

bool UrlAllowed(const std::u32string& url, UrlUse use) { return JudgeUrl(url, use).kind != UrlKind::REFUSED; }
