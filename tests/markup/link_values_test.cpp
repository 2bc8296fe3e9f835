// Link targets as the host gets them: a quoted href or src is whole, query
// string and all, and references in it are decoded as in every other
// attribute value. Each case is read straight, cut by the input buffer at
// every byte and stopped at every break (three_ways.h), and the targets
// handed to SOStringToId are compared in order.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "markup/tag_scanner.h"
#include "tests/markup/markup_rig.h"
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

/* A link value standing whole in the input buffer is read there, as the
** machine would read it byte by byte: the same value, the same result and
** the same bytes taken. Each value here is followed by what comes after it
** in its tag; plain says whether the buffer's reader takes it or leaves it
** to the machine. */
TEST(LinkValues, ReadInTheBufferAsTheMachineReadsThem) {
    struct Shape {
        const char* bytes;
        bool plain;
    };
    const Shape shapes[] = {
        {"\"#c12\">", true},
        {"  \"#c12\" title=\"x\">", true},
        {"\"x.wml?a=1!b=2\">", true}, /* '=' and '!' kept inside quotes */
        {"'x.wml?a=\"1\"'>", true},   /* a double quote inside single ones */
        {"\"it's.wml\">", true},      /* an apostrophe inside double ones */
        {"x.wml?a=1>", true},         /* unquoted: ends at '=' */
        {"x.wml >", true},            /* and at a space */
        {"abc\"def\">", true},        /* what comes before a '"' is dropped */
        {"\"a?b=1\tc\">", true},      /* a tab ends a quoted value */
        {"'a?b>c'>", true},           /* so does '>' in single quotes */
        {"=x>", true},                /* a terminator alone is the value */
        {">", true},
        {"\"\">", true}, /* empty */
        {"''>", true},
        {"\"a&amp;b\">", false}, /* references go to the machine */
        {"\"caf\xe9\">", false}, /* so do bytes that are not themselves */
        {"\"a\x01b\">", false},
        {"\"#c12", false}, /* and a value the buffer cuts */
        {"   ", false},
        {"'", false},
    };
    for (const Shape& c : shapes) {
        SCOPED_TRACE(c.bytes);
        const std::string deck = c.bytes;
        uint8_t fromBuffer[64];
        std::memset(fromBuffer, 0xAA, sizeof fromBuffer);
        uint16_t bufferResult = 0xBEEF;
        const uint32_t used = wml::ReadBufferedLinkValue(reinterpret_cast<const uint8_t*>(deck.data()),
                                                         static_cast<uint32_t>(deck.size()), fromBuffer, 63,
                                                         &bufferResult);
        EXPECT_EQ(used != 0, c.plain);
        if (used == 0) {
            EXPECT_EQ(bufferResult, 0xBEEF); /* untouched */
            continue;
        }
        ProcFixture f(deck);
        uint8_t fromMachine[64];
        const uint32_t before = Pos(f);
        const uint16_t machineResult = wml::ReadLinkValue(fromMachine, 63, f.rec);
        EXPECT_STREQ(reinterpret_cast<const char*>(fromBuffer), reinterpret_cast<const char*>(fromMachine));
        EXPECT_EQ(bufferResult, machineResult);
        EXPECT_EQ(used, Pos(f) - before);
    }
    /* A value longer than the room is left to the machine, which cuts it. */
    uint8_t small[4];
    uint16_t result = 0;
    EXPECT_EQ(wml::ReadBufferedLinkValue(reinterpret_cast<const uint8_t*>("\"abcd\">"), 7, small, 3, &result), 0u);
    EXPECT_EQ(wml::ReadBufferedLinkValue(reinterpret_cast<const uint8_t*>("\"abc\">"), 6, small, 3, &result), 5u);
    EXPECT_STREQ(reinterpret_cast<const char*>(small), "abc");
}

} // namespace
