/*
** url_resolver.h: where a browser takes a URL written in one of our pages,
** worked out the way the URL standard's parser does it, as far as the
** scheme and the host: blanks and controls stripped at either end, tabs
** and line breaks removed inside, '\' read as '/' in the special schemes,
** the scheme found, "//" opening an authority whose host is what lies
** between any user part and any port. A reference without a scheme is
** resolved against a page at file:///some/dir/page.html, so "//x" there is
** the file host x (Chromium keeps "localhost" there as a host). A host with
** a character the parser forbids makes the URL invalid. The tests judge every URL the policy let through by
** this, and the browser tests check this against Chromium itself.
*/
#ifndef WML_TESTS_WMLHOST_HTML_URL_RESOLVER_H
#define WML_TESTS_WMLHOST_HTML_URL_RESOLVER_H

#include <string>

struct ResolvedUrl {
    bool valid = false; /* false: the browser would not parse it (no request either) */
    std::string scheme; /* lower case */
    std::string host;   /* lower case, percent escapes decoded; empty when there is none */
};

/* The URL a UTF-8 attribute value (as the browser reads it) resolves to. */
ResolvedUrl ResolveUrl(const std::string& value);

#endif
