/*
** url_resolver.cpp: the scheme and host a browser resolves a URL to.
*/
#include "tests/wmlhost/html/url_resolver.h"

namespace {

bool Alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool Digit(char c) { return c >= '0' && c <= '9'; }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

int HexValue(char c) {
    if (Digit(c)) return c - '0';
    c = Lower(c);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

bool Special(const std::string& scheme) {
    return scheme == "http" || scheme == "https" || scheme == "ws" || scheme == "wss" || scheme == "ftp" ||
           scheme == "file";
}

/* The host of an authority that starts at rest[i]: up to the end of the
** authority, after the last '@', before a port. */
std::string HostOf(const std::string& rest, size_t i, bool withUser) {
    size_t end = rest.find_first_of("/?#", i);
    std::string authority = rest.substr(i, end == std::string::npos ? std::string::npos : end - i);
    if (withUser) {
        size_t at = authority.rfind('@');
        if (at != std::string::npos) authority = authority.substr(at + 1);
        size_t colon = authority.rfind(':');
        if (colon != std::string::npos && authority.find(']', colon) == std::string::npos)
            authority = authority.substr(0, colon);
    }
    std::string host;
    for (size_t k = 0; k < authority.size(); ++k) {
        int hi = k + 2 < authority.size() ? HexValue(authority[k + 1]) : -1;
        int lo = k + 2 < authority.size() ? HexValue(authority[k + 2]) : -1;
        if (authority[k] == '%' && hi >= 0 && lo >= 0) {
            host += Lower(static_cast<char>(hi * 16 + lo));
            k += 2;
        } else {
            host += Lower(authority[k]);
        }
    }
    return host;
}

/* A host with one of these the parser refuses outright (a space Chromium
** escapes instead). */
bool ForbiddenHost(const std::string& host) {
    for (char c : host)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F ||
            std::string("#%/:<>?@[\\]^|").find(c) != std::string::npos)
            return true;
    return false;
}

} // namespace

ResolvedUrl ResolveUrl(const std::string& value) {
    size_t b = 0, e = value.size();
    while (b < e && static_cast<unsigned char>(value[b]) <= 0x20) ++b;
    while (e > b && static_cast<unsigned char>(value[e - 1]) <= 0x20) --e;
    std::string url;
    for (size_t i = b; i < e; ++i)
        if (value[i] != '\t' && value[i] != '\n' && value[i] != '\r') url += value[i];

    ResolvedUrl r;
    std::string scheme;
    size_t i = 0;
    if (!url.empty() && Alpha(url[0])) {
        size_t k = 1;
        while (k < url.size() && (Alpha(url[k]) || Digit(url[k]) || url[k] == '+' || url[k] == '-' || url[k] == '.'))
            ++k;
        if (k < url.size() && url[k] == ':') {
            for (size_t j = 0; j < k; ++j) scheme += Lower(url[j]);
            i = k + 1;
        }
    }
    /* Without a scheme, the page's own: file. */
    bool relative = scheme.empty();
    if (relative) scheme = "file";
    std::string rest = url.substr(i);
    if (Special(scheme))
        for (char& c : rest)
            if (c == '\\') c = '/';
    r.scheme = scheme;
    r.valid = true;
    if (scheme == "file") {
        /* file: "//" opens a host; "localhost" is none. */
        if (rest.compare(0, 2, "//") == 0) r.host = HostOf(rest, 2, false);
        r.valid = !ForbiddenHost(r.host);
        return r;
    }
    if (Special(scheme)) {
        /* Another special scheme than the base's: any number of slashes,
        ** even none, comes before the host, and a host there must be. */
        size_t k = 0;
        while (k < rest.size() && rest[k] == '/') ++k;
        r.host = HostOf(rest, k, true);
        r.valid = !r.host.empty() && !ForbiddenHost(r.host);
        return r;
    }
    if (rest.compare(0, 2, "//") == 0) r.host = HostOf(rest, 2, true);
    return r;
}
