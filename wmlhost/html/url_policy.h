/*
** url_policy.h: which of a deck's link targets and image sources may stand
** in a page.
**
** A deck is untrusted, and a URL is the one place where its words could
** make a page do something: run a script (javascript:, vbscript:), carry
** a document of its own (data:), or reach out in ways the reader did not
** ask for. So a URL is kept only when it plainly is one of the kinds a
** page of text needs: http and https, for links also mailto and tel, and
** relative references (a path, a query, an in-page fragment). Everything
** else is dropped, and the page keeps the link's text as plain text.
**
** Judging goes the careful way round: whatever could make a browser see a
** scheme counts as one. A colon before the first '/', '?' or '#' is a
** scheme, known or not; control characters (which browsers strip from
** inside a URL, so that "java\tscript:" would run), backslashes (which
** they read as '/') and a leading "//" (a host of the page's own scheme:
** on a page opened from disk, a file share) are refused outright.
*/
#ifndef WMLHOST_HTML_URL_POLICY_H
#define WMLHOST_HTML_URL_POLICY_H

#include <string>

enum class UrlUse { LINK, IMAGE };

/* A raw value as the deck meant it: a pair of single quotes around it
** taken off (the filter reads these values raw and keeps such quotes),
** character references decoded, blanks at either end trimmed. */
std::u32string DeckUrl(const std::u32string& raw);

/* Whether url may be written into the page for use. */
bool UrlAllowed(const std::u32string& url, UrlUse use);

#endif
