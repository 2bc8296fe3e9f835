// Which URLs a page may carry: the schemes a page of text needs, relative
// references, and nothing that a browser could read as another scheme.
#include <gtest/gtest.h>

#include <string>

#include "wmlhost/html/html_escape.h"
#include "wmlhost/html/url_policy.h"

namespace {

struct UrlCase {
    const char32_t* url;
    bool link;  /* allowed as a link target */
    bool image; /* allowed as an image source */
};

const UrlCase kUrls[] = {
    {U"http://example.com/wap/", true, true},
    {U"HTTPS://example.com/a?b=c#d", true, true},
    {U"mailto:someone@example.com", true, false},
    {U"tel:+4712345678", true, false},
    {U"next.wml", true, true},
    {U"../cards/next.wml#top", true, true},
    {U"/abs/path.wbmp", true, true},
    {U"?query", true, true},
    {U"#fragment", true, true},
    {U"a/b:c", true, true}, /* the colon comes after a '/': a path */
    {U"javascript:alert(1)", false, false},
    {U"JaVaScRiPt:alert(1)", false, false},
    {U"vbscript:msgbox", false, false},
    {U"data:text/html,<script>alert(1)</script>", false, false},
    {U"data:image/png;base64,AAAA", false, false},
    {U"file:///etc/passwd", false, false},
    {U"wtai://wp/mc;123", false, false},
    {U"ftp://example.com/", false, false},
    {U"java\tscript:alert(1)", false, false}, /* browsers strip the tab */
    {U"java\nscript:alert(1)", false, false},
    {U"java\x01script:alert(1)", false, false},
    {U"\x01javascript:alert(1)", false, false},
    {U"//evil.example/x", false, false}, /* a host of the page's own scheme */
    {U"\\\\evil.example\\share", false, false},
    {U"/\\evil.example/x", false, false},
    {U"\uFEFFjavascript:alert(1)", false, false},
    {U"a b:c", false, false}, /* not a scheme to a browser, but nothing we need */
    {U"", false, false},
};

TEST(UrlPolicy, OnlyPlainSchemesAndRelativeReferences) {
    for (const UrlCase& c : kUrls) {
        std::string shown = EscapeText(c.url);
        EXPECT_EQ(UrlAllowed(c.url, UrlUse::LINK), c.link) << shown;
        EXPECT_EQ(UrlAllowed(c.url, UrlUse::IMAGE), c.image) << shown;
    }
}

TEST(UrlPolicy, TheDeckMeaningIsJudged) {
    // Single quotes the filter keeps around a raw value come off; references
    // are decoded before judging, so an encoded scheme is still seen.
    EXPECT_EQ(DeckUrl(U"'#home'"), U"#home");
    EXPECT_EQ(DeckUrl(U"a.php?x=1&amp;y=2"), U"a.php?x=1&y=2");
    EXPECT_EQ(DeckUrl(U"'"), U"'");
    std::u32string encoded = DeckUrl(U"&#106;avascript:alert(1)");
    EXPECT_EQ(encoded, U"javascript:alert(1)");
    EXPECT_FALSE(UrlAllowed(encoded, UrlUse::LINK));
    EXPECT_FALSE(UrlAllowed(DeckUrl(U"java&#9;script:alert(1)"), UrlUse::LINK));
    EXPECT_FALSE(UrlAllowed(DeckUrl(U"  javascript:alert(1)"), UrlUse::LINK));
    EXPECT_EQ(DeckUrl(U"&bogus; &#0; &#xD800; &#x110000; &amp"), U"&bogus; &#0; &#xD800; &#x110000; &amp");
}

} // namespace
