// Link targets as the host gets them: a quoted href or src is whole, query
// string and all, and references in it are decoded as in every other
// attribute value. Each case is read straight, cut by the input buffer at
// every byte and stopped at every break (three_ways.h), and the targets
// handed to SOStringToId are compared in order.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/three_ways.h"

namespace {

struct LinkCase {
    const char* name;
    std::string body; /* inside a card */
    Lines strings;    /* the SOStringToId lines' texts, in order */
};

/* The texts of the deck's SOStringToId lines, as the trace prints them. */
Lines StringTexts(const Lines& lines) {
    Lines texts;
    for (const std::string& l : Starting(lines, "SOStringToId ")) {
        const size_t end = l.rfind("\" ");
        texts.push_back(end == std::string::npos ? l : l.substr(13, end - 12));
    }
    return texts;
}

void Check(const LinkCase& c) {
    SCOPED_TRACE(c.name);
    const ThreeWays r = ReadThreeWays("<wml><card>", c.body, "</card></wml>");
    EXPECT_EQ(r.mismatch, "");
    EXPECT_EQ(StringTexts(r.straight), c.strings);
}

TEST(LinkValues, QuotedValuesAreWhole) {
    const LinkCase cases[] = {
        {"a query string in double quotes",
         "<a href=\"toplist.php?k=pr&amp;c=ten\">t</a>",
         {"\"toplist.php?k=pr&c=ten\""}},
        {"'=' and '!' inside quotes", "<a href=\"x.wml?a=1!b=2\">t</a>", {"\"x.wml?a=1!b=2\""}},
        {"a value in single quotes, a double quote in it ordinary",
         "<a href='x.wml?a=\"1\"'>t</a>",
         {"\"x.wml?a=\\\"1\\\"\""}},
        {"an apostrophe inside double quotes", "<a href=\"it's.wml?a=1\">t</a>", {"\"it's.wml?a=1\""}},
        {"'<', '>' and the line controls still end a quoted value", "<a href=\"a?b=1\tc\">t</a>", {"\"a?b=1\""}},
        {"'>' inside single quotes", "<a href='a?b>c'>t</a>", {"\"a?b\""}},
        {"unquoted values end at '=' as before", "<a href=x.wml?a=1>t</a>", {"\"x.wml?a\""}},
        {"an image source with a query", "<img src=\"i.php?w=1&amp;h=2\" alt=\"A\"/>", {"\"i.php?w=1&h=2\"", "\"A\""}},
        {"a title after a whole target", "<a href=\"p?q=1\" title=\"Go\">t</a>", {"\"p?q=1\"", "\"Go\""}},
    };
    for (const LinkCase& c : cases) Check(c);
}

TEST(LinkValues, ReferencesAreDecoded) {
    const LinkCase cases[] = {
        {"named and numeric", "<a href=\"a&amp;b&lt;c&#38;d&#x3D;e\">t</a>", {"\"a&b<c&d=e\""}},
        {"unquoted", "<a href=a&amp;b>t</a>", {"\"a&b\""}},
        {"a decoded quote is data, not the value's end", "<a href=\"a&quot;b\">t</a>", {"\"a\\\"b\""}},
        {"an unknown name stays as written", "<a href=\"a&bogus;b\">t</a>", {"\"a&bogus;b\""}},
        {"a number that gives no character stays as written", "<a href=\"a&#;b&#0;c\">t</a>", {"\"a&#;b&#0;c\""}},
        {"a character the charset cannot carry stays as written",
         "<a href=\"a&#8230;b&hellip;\">t</a>",
         {"\"a&#8230;b&hellip;\""}},
        {"a Latin-1 character in the plain type", "<a href=\"caf&eacute;&#233;\">t</a>", {"\"caf\\u00e9\\u00e9\""}},
    };
    for (const LinkCase& c : cases) Check(c);
}

} // namespace
