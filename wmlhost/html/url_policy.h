/*
** url_policy.h: which of a deck's link targets and image sources may stand
** in a page, and exactly as what.
**
** A deck is untrusted, and a URL is the one place where its words could
** make a page do something: run a script (javascript:, vbscript:), carry
** a document of its own (data:), or reach out in ways the reader did not
** ask for. So a URL is kept only when it plainly is one of the kinds a
** page of text needs: http and https with a host, for links also mailto
** and tel, and relative references (a path, a query, an in-page fragment).
** Everything else is dropped, and the page keeps the link's text as plain
** text.
**
** Judging goes the careful way round: whatever could make a browser see a
** scheme counts as one. A colon before the first '/', '?' or '#' is a
** scheme, known or not; control characters (C0, DEL and C1: browsers strip
** some from inside a URL, so that "java\tscript:" would run, and the page
** writes the others as spaces), backslashes (which they read as '/') and a
** leading "//" (a host of the page's own scheme: on a page opened from
** disk, a file share) are refused outright.
**
** And it judges what the browser will read, not what the deck said: the
** value is first cleaned the way every attribute value of the page is
** (html_escape.h), then judged, and that cleaned value is the one written.
** Judging the deck's value and writing another one would let a character
** that the clean-up turns into a space, say U+0085 before "//host", pass as
** a path and arrive as a host.
*/
#ifndef WMLHOST_HTML_URL_POLICY_H
#define WMLHOST_HTML_URL_POLICY_H

#include <string>

enum class UrlUse { LINK, IMAGE };

/* A raw value as the deck meant it: a pair of single quotes around it
** taken off (the filter reads these values raw and keeps such quotes),
** character references decoded, blanks at either end trimmed. */
std::u32string DeckUrl(const std::u32string& raw);

/* What a URL leads to, as the policy sees it. */
enum class UrlKind {
    REFUSED,
    RELATIVE, /* the page's own scheme and host: a path, a query or a fragment */
    REMOTE,   /* http or https, to host */
    CONTACT,  /* mailto or tel (links only) */
};

struct UrlVerdict {
    UrlKind kind = UrlKind::REFUSED;
    std::u32string written; /* what the page holds, before the HTML escaping; empty when refused */
    std::string scheme;     /* lower case: "http", "https", "mailto", "tel"; empty for RELATIVE */
    std::string host;       /* REMOTE: the host, lower case, without user or port */
};

/* The judgement of url exactly as it stands. */
UrlVerdict JudgeUrl(const std::u32string& url, UrlUse use);

/* The judgement of a deck's URL (DeckUrl) as the page would write it:
** cleaned like any attribute value, then judged. The page writes
** EscapeAttribute(verdict.written) and nothing else. */
UrlVerdict JudgeWrittenUrl(const std::u32string& deckUrl, UrlUse use);

/* Whether url, exactly as it stands, may be written into the page. */
bool UrlAllowed(const std::u32string& url, UrlUse use);

#endif
