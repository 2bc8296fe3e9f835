/*
** markup_check.h: a page we wrote, read back strictly. Our pages are
** regular: every attribute value in double quotes, text with '<', '>' and
** '&' escaped. So a reading that accepts only our own elements and
** attributes, and only our escapes, finds anything of a deck that got
** through as markup. Link and image URLs are judged on their own here,
** not by the policy under test.
*/
#ifndef WML_TESTS_WMLHOST_HTML_MARKUP_CHECK_H
#define WML_TESTS_WMLHOST_HTML_MARKUP_CHECK_H

#include <string>
#include <vector>

struct MarkupFacts {
    std::vector<std::string> problems; /* empty when the page is as we write pages */
    std::vector<std::string> hrefs;    /* every href, unescaped */
    std::vector<std::string> srcs;     /* every src, unescaped */
    std::vector<std::string> ids;      /* every id */
};

MarkupFacts CheckMarkup(const std::string& page);

/* An attribute value as we write it, with our five escapes undone. */
std::string UnescapedAttribute(const std::string& v);

#endif
