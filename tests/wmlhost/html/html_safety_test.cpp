// Hostile decks make inert pages: markup in text and titles stays text,
// quotes in attribute values stay inside them, script elements and event
// attributes of the deck go nowhere, and links to javascript:, data: and
// the like keep only their text. Every page, hostile or from the corpus,
// reads back as nothing but our own markup.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "filter/entry_points.h"
#include "tests/support/decks.h"
#include "tests/wmlhost/html/markup_check.h"
#include "wmlhost/charset/deck_encoding.h"
#include "wmlhost/html/page_style.h"
#include "wmlhost/html/render_page.h"

namespace {

std::string Page(const std::string& deck, int16_t type = 1151, const std::string& name = "deck.wml") {
    DriveOptions options;
    options.fileType = type;
    options.utf8 = Utf8ModeForDeck(deck); /* as the command decides it */
    options.actions = true;               /* as the command has it */
    return RenderPage(&VwGetRtns, deck, name, options);
}

std::string Problems(const MarkupFacts& f) {
    std::string out;
    for (const std::string& p : f.problems) out += "  " + p + "\n";
    return out;
}

const char kHostile[] =
    "<wml>\n"
    "<card id=\"x&quot;&apos;&amp;&lt;y\" title=\"&lt;script&gt;alert(1)&lt;/script&gt;\""
    " onenterforward=\"javascript:alert(1)\">\n"
    "<p onclick=\"alert(1)\" style=\"background:url(javascript:alert(1))\">&lt;b onmouseover=\"alert(1)\"&gt;"
    "not bold&lt;/b&gt; &amp;lt; <script>alert(2)</script> <iframe src=\"http://evil.example/\"></iframe>"
    " <style>body{display:none}</style></p>\n"
    "<p><a href=\"javascript:alert(3)\">js link</a> <a href=\"JAVASCRIPT:alert(5)\">upper</a>"
    " <a href=\" javascript:alert(6)\">blank</a> <a href=\"&#106;avascript:alert(7)\">ref</a>"
    " <a href=\"data:text/html;base64,PHNjcmlwdD4=\">data</a> <a href=\"vbscript:msgbox(8)\">vb</a>"
    " <a href=\"//evil.example/\">host</a> <a href=\"wtai://wp/mc;123\">call</a></p>\n"
    "<p><a href=\"#next\" title=\"&quot; onclick=&quot;alert(4)\">titled</a>"
    " <a href='x\" onmouseover=\"alert(9)'>quoted</a>"
    " <a href=\"#x&quot;&apos;&amp;&lt;y\">to this card</a></p>\n"
    "<p><img src=\"javascript:alert(10)\" alt=\"&quot;&gt;&lt;script&gt;alert(11)&lt;/script&gt;\""
    " onerror=\"alert(12)\"/> <img src=\"data:image/svg+xml,&lt;svg onload=alert(13)&gt;\" alt=\"svg\"/>"
    " <img src=\"x.png\" alt='it&apos;s \"quoted\"'/></p>\n"
    "</card>\n"
    "<card id=\"next\" title='\"&gt;&lt;img src=x onerror=alert(14)&gt;'><p>&lt;/section&gt;&lt;/main&gt;</p></card>\n"
    "</wml>\n";

TEST(HtmlSafety, AHostileDeckMakesAnInertPage) {
    std::string page = Page(kHostile, 1151, "<b>deck</b>.wml");
    MarkupFacts facts = CheckMarkup(page);
    EXPECT_TRUE(facts.problems.empty()) << Problems(facts) << page;

    // Markup in text, titles and the deck's name is text.
    EXPECT_NE(page.find("&lt;b onmouseover=\"alert(1)\"&gt;not bold&lt;/b&gt; &amp;lt;"), std::string::npos) << page;
    EXPECT_NE(page.find("<h2>&lt;script&gt;alert(1)&lt;/script&gt;</h2>"), std::string::npos) << page;
    EXPECT_NE(page.find("<title>&lt;script&gt;alert(1)&lt;/script&gt;</title>"), std::string::npos) << page;
    EXPECT_NE(page.find("<h1>&lt;b&gt;deck&lt;/b&gt;.wml</h1>"), std::string::npos) << page;
    EXPECT_NE(page.find("&lt;/section&gt;&lt;/main&gt;"), std::string::npos) << page;
    // The deck's own elements and attributes went nowhere: a script's or a
    // style's content is text, and no event attribute is left.
    EXPECT_NE(page.find("&amp;lt; alert(2) body{display:none}</p>"), std::string::npos) << page;
    EXPECT_EQ(page.find("<script"), std::string::npos);
    EXPECT_EQ(page.find(" onclick=\""), std::string::npos);
    EXPECT_EQ(page.find(" onerror=\""), std::string::npos);

    // Links to other schemes, or to another host of the page's own, are
    // their text alone.
    EXPECT_NE(page.find("<p>js link upper blank ref data vb host call</p>"), std::string::npos) << page;
    for (const std::string& href : facts.hrefs) {
        EXPECT_EQ(href.find("script"), std::string::npos) << href;
        EXPECT_EQ(href.find("data:"), std::string::npos) << href;
    }
    EXPECT_EQ(page.find("<img src=\"javascript"), std::string::npos);
    EXPECT_EQ(facts.srcs, std::vector<std::string>{"x.png"});
    // Quotes stay inside the values they belong to.
    EXPECT_NE(page.find("alt=\"&quot;&gt;&lt;script&gt;alert(11)&lt;/script&gt;\""), std::string::npos) << page;
    EXPECT_NE(page.find("alt=\"it&#39;s &quot;quoted&quot;\""), std::string::npos) << page;
    EXPECT_NE(page.find("<a href=\"#next\" title=\"&quot; onclick=&quot;alert(4)\">titled</a>"), std::string::npos);
    // A hostile card id is spelled out, and a link to it still finds it.
    ASSERT_EQ(facts.ids.size(), 2u);
    for (char c : facts.ids[0])
        EXPECT_TRUE(isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-') << facts.ids[0];
    EXPECT_NE(page.find("<a href=\"#" + facts.ids[0] + "\">to this card</a>"), std::string::npos) << page;
}

// What a deck does, in the actions mode: javascript: targets of soft keys,
// anchors, onpick and events link nowhere, labels and values holding
// markup stay text, and a field is a disabled control outside any form.
TEST(HtmlSafety, ADeckThatActsMakesAnInertPage) {
    const std::string deck =
        "<wml><card ontimer=\"javascript:alert(1)\"><timer value=\"1\"/>"
        "<do type=\"accept\" label=\"&lt;script&gt;alert(2)&lt;/script&gt;\"><go href=\"javascript:alert(3)\"/></do>"
        "<anchor>A<go href=\"javascript:alert(4)\"/></anchor>"
        "<select title=\"&lt;b&gt;T\"><option onpick=\"javascript:alert(5)\">O</option></select>"
        "<select title=\"&quot;&gt;&lt;s\" value=\"&quot;&gt;\"><optgroup title=\"&quot; onclick=&quot;alert(7)\">"
        "<option value=\"&quot;&gt;\">&lt;/option&gt;&lt;script&gt;</option></optgroup></select>"
        "<input name=\"n\" title=\"&quot;&gt;&lt;i&gt;\" value=\"&quot; onfocus=&quot;alert(6)\"/>"
        "<input name=\"p\" type=\"password\" value=\"secret\"/>"
        "<fieldset title=\"&lt;u&gt;G\"/>$(who)</card></wml>";
    std::string page = Page(deck);
    MarkupFacts facts = CheckMarkup(page);
    EXPECT_TRUE(facts.problems.empty()) << Problems(facts) << page;
    for (const std::string& href : facts.hrefs) EXPECT_EQ(href.find("script"), std::string::npos) << href;
    EXPECT_EQ(page.find("<script"), std::string::npos) << page;
    EXPECT_EQ(page.find(" onfocus=\""), std::string::npos) << page;
    EXPECT_EQ(page.find("<form"), std::string::npos) << page;
    EXPECT_EQ(page.find("secret"), std::string::npos) << page; /* a password's value never reaches the page */
    EXPECT_NE(page.find("<input disabled=\"\" type=\"password\" value=\"******\">"), std::string::npos) << page;
    EXPECT_NE(page.find("&lt;script&gt;alert(2)&lt;/script&gt;"), std::string::npos) << page;
    EXPECT_NE(page.find("<var>$(who)</var>"), std::string::npos) << page;
    EXPECT_NE(page.find("<optgroup label=\"&quot; onclick=&quot;alert(7)\"><option value=\"&quot;&gt;\" "
                        "selected=\"\">&lt;/option&gt;&lt;script&gt;</option>"),
              std::string::npos)
        << page;
}

TEST(HtmlSafety, TheStrictReadingSeesWhatDoesNotBelong) {
    std::string page = Page("<wml><card id=\"c\"><p>TEXT</p></card></wml>");
    ASSERT_TRUE(CheckMarkup(page).problems.empty()) << Problems(CheckMarkup(page));
    const char* intruders[] = {
        "<script>alert(1)</script>",
        "<p onclick=\"alert(1)\">x</p>",
        "<a href=\"javascript:alert(1)\">x</a>",
        "<img src=\"data:image/png,x\" alt=\"\">",
        "<a href=\"//evil.example/\">x</a>",
        "<a href=x>y</a>",
        "a > b",
        "&foo;",
        "<iframe src=\"x\"></iframe>",
        "<p style=\"x\">y</p>",
        "<a title=\"&bogus;\">x</a>",
    };
    for (const char* intruder : intruders) {
        std::string spoilt = page;
        spoilt.replace(spoilt.find("TEXT"), 4, intruder);
        EXPECT_FALSE(CheckMarkup(spoilt).problems.empty()) << intruder;
    }
}

TEST(HtmlSafety, EveryPageReadsBackAsOurMarkup) {
    for (const Deck& d : AllDecks()) {
        std::string page = Page(d.bytes, d.type, d.name);
        MarkupFacts facts = CheckMarkup(page);
        EXPECT_TRUE(facts.problems.empty()) << d.name << "\n" << Problems(facts);
    }
}

TEST(HtmlSafety, ThePolicyKeepsScriptsAndForeignStylesOut) {
    std::string page = Page("<wml><card><p>x</p></card></wml>");
    const std::string meta = "http-equiv=\"Content-Security-Policy\" content=\"";
    size_t at = page.find(meta);
    ASSERT_NE(at, std::string::npos);
    size_t from = at + meta.size();
    std::string policy = page.substr(from, page.find('"', from) - from);
    EXPECT_EQ(policy.compare(0, 20, "default-src 'none'; "), 0) << policy;
    EXPECT_EQ(policy.find("script-src"), std::string::npos) << policy; /* none, by the default */
    EXPECT_EQ(policy.find("unsafe"), std::string::npos) << policy;
    EXPECT_EQ(policy.find("data:"), std::string::npos) << policy;
    EXPECT_NE(policy.find("base-uri 'none'"), std::string::npos) << policy;
    // The policy comes before the one style sheet it allows by its digest.
    size_t style = page.find("<style>");
    EXPECT_LT(at, style);
    EXPECT_NE(policy.find(ContentSecurityPolicy(page.substr(style + 7, page.find("</style>") - style - 7))),
              std::string::npos);
}

} // namespace
