// Every URL a page holds leads where the policy judged it would: the value
// written is the value judged, and a browser's reading of it (the resolver,
// itself checked against Chromium in the browser tests) finds the scheme
// and host the policy approved. Hostile URLs, which hide a host or a scheme
// behind a character that browsers strip or that we write as a space, are
// fed through the policy alone and through decks of every file type, with
// the UTF-8 mode on and off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filter/entry_points.h"
#include "tests/wmlhost/html/hostile_urls.h"
#include "tests/wmlhost/html/markup_check.h"
#include "tests/wmlhost/html/url_resolver.h"
#include "wmlhost/charset/code_converter.h"
#include "wmlhost/html/html_escape.h"
#include "wmlhost/html/render_page.h"
#include "wmlhost/html/url_policy.h"

namespace {

const int16_t kFileTypes[] = {1151, 1154, 1155, 1156, 1157, 1158, 1159, 1160, 1161, 1162, 1163};

TEST(HostileUrls, TheWrittenUrlIsTheOneJudged) {
    size_t kept = 0;
    for (const std::string& deckUrl : HostileDeckUrls())
        for (UrlUse use : {UrlUse::LINK, UrlUse::IMAGE}) {
            UrlVerdict v = JudgeWrittenUrl(DeckUrl(HostileUrlCodePoints(deckUrl)), use);
            if (v.kind == UrlKind::REFUSED) {
                EXPECT_TRUE(v.written.empty()) << deckUrl;
                continue;
            }
            ++kept;
            // What the browser reads back from the attribute is what was judged...
            std::string written = ToUtf8(v.written);
            EXPECT_EQ(UnescapedAttribute(EscapeAttribute(v.written)), written) << deckUrl;
            EXPECT_EQ(JudgeUrl(v.written, use).kind, v.kind) << deckUrl;
            // ...and it leads where the policy said.
            ResolvedUrl r = ResolveUrl(written);
            EXPECT_TRUE(r.valid) << deckUrl;
            switch (v.kind) {
            case UrlKind::RELATIVE:
                EXPECT_EQ(r.scheme, "file") << deckUrl << " -> " << written;
                EXPECT_EQ(r.host, "") << deckUrl << " -> " << written;
                break;
            case UrlKind::REMOTE:
            case UrlKind::CONTACT:
                EXPECT_EQ(r.scheme, v.scheme) << deckUrl;
                EXPECT_EQ(r.host, v.host) << deckUrl;
                break;
            case UrlKind::REFUSED: break;
            }
            // None of these reaches the host it hides, nor a script or a document.
            EXPECT_NE(r.host, "evil.example") << deckUrl << " -> " << written;
            EXPECT_TRUE(v.kind == UrlKind::RELATIVE || v.kind == UrlKind::CONTACT) << deckUrl << " -> " << written;
        }
    // Some stay paths of the page's own place ("jav\u00A0ascript:" is one).
    EXPECT_GT(kept, 0u);
}

TEST(HostileUrls, PlainUrlsResolveAsJudged) {
    const char32_t* const kUrls[] = {
        U"http://example.com/wap/",
        U"HTTPS://Example.COM:8080/a?b#c",
        U"http://user:pw@example.com/",
        U"http://[::1]:80/",
        U"mailto:someone@example.com",
        U"tel:+4712345678",
        U"next.wml",
        U"/abs/x.wbmp",
        U"?q",
        U"#f",
        U"a/b:c",
    };
    for (const char32_t* url : kUrls) {
        UrlVerdict v = JudgeWrittenUrl(url, UrlUse::LINK);
        ASSERT_NE(v.kind, UrlKind::REFUSED) << ToUtf8(url);
        ResolvedUrl r = ResolveUrl(ToUtf8(v.written));
        EXPECT_EQ(r.scheme, v.kind == UrlKind::RELATIVE ? "file" : v.scheme) << ToUtf8(url);
        EXPECT_EQ(r.host, v.host) << ToUtf8(url);
    }
    EXPECT_EQ(JudgeWrittenUrl(U"HTTPS://Example.COM:8080/a", UrlUse::LINK).host, "example.com");
    // Looser spellings of a host, and hosts a browser would rewrite, are refused.
    for (const char32_t* url : {U"http:evil.example", U"http:///evil.example", U"http://", U"http://%65vil.example/",
                                U"http://evil.example:80x/", U"mailto://evil.example"})
        EXPECT_EQ(JudgeWrittenUrl(url, UrlUse::LINK).kind, UrlKind::REFUSED) << ToUtf8(url);
}

/* Every href and src of the page of deck, in file type type. */
std::vector<std::string> PageUrls(const std::string& deck, int16_t type, bool utf8, bool remoteImages,
                                  std::string* page) {
    DriveOptions options;
    options.fileType = type;
    options.utf8 = utf8;
    PageOptions pageOptions;
    pageOptions.remoteImages = remoteImages;
    *page = RenderPage(&VwGetRtns, deck, "urls.wml", options, nullptr, pageOptions);
    MarkupFacts facts = CheckMarkup(*page);
    std::vector<std::string> urls = facts.hrefs;
    urls.insert(urls.end(), facts.srcs.begin(), facts.srcs.end());
    return urls;
}

TEST(HostileUrls, DecksOfEveryFileTypeLeadNowhereElse) {
    std::string deck = HostileUrlDeck();
    for (int16_t type : kFileTypes)
        for (bool utf8 : {false, true})
            for (bool remoteImages : {false, true}) {
                std::string page;
                std::vector<std::string> urls = PageUrls(deck, type, utf8, remoteImages, &page);
                std::string where = "type " + std::to_string(type) + (utf8 ? " utf8" : "") +
                                    (remoteImages ? " remote images" : "");
                size_t good = 0;
                for (const std::string& url : urls) {
                    ResolvedUrl r = ResolveUrl(url);
                    if (url.rfind("http://good.example/", 0) == 0) {
                        ++good;
                        EXPECT_EQ(r.host, "good.example") << where;
                        continue;
                    }
                    // Where the browser goes is where the policy let it: for a
                    // path, the page's own place, never a file share.
                    UrlVerdict v = JudgeUrl(FromUtf8(url), UrlUse::LINK);
                    bool relative = v.kind == UrlKind::RELATIVE;
                    EXPECT_NE(v.kind, UrlKind::REFUSED) << where << ": '" << url << "'";
                    EXPECT_TRUE(r.valid && r.scheme == (relative ? "file" : v.scheme) && r.host == v.host)
                        << where << ": '" << url << "' resolves to " << r.scheme << "://" << r.host;
                }
                if (!remoteImages) {
                    for (const std::string& src : CheckMarkup(page).srcs)
                        EXPECT_EQ(ResolveUrl(src).scheme, "file") << where << ": " << src;
                }
                // The good link, and its image as a link or as an image.
                EXPECT_EQ(good, 2u) << where;
            }
}

TEST(HostileUrls, RemoteImagesAreLinksUnlessAllowed) {
    const std::string deck =
        "<wml><card id=\"c\"><p><img src=\"http://img.example/a.png\" alt=\"A &lt;b&gt;\"/>"
        " <img src=\"https://img.example/b.png\" alt=\"\"/> <img src=\"local.png\" alt=\"L\"/>"
        " <a href=\"#c\">in <img src=\"http://img.example/c.png\" alt=\"C\"/></a></p></card></wml>";
    std::string page;
    PageUrls(deck, 1151, false, false, &page);
    EXPECT_NE(page.find("<a class=\"image\" href=\"http://img.example/a.png\">A &lt;b&gt;</a>"), std::string::npos)
        << page;
    EXPECT_NE(page.find("<a class=\"image\" href=\"https://img.example/b.png\">image</a>"), std::string::npos);
    EXPECT_NE(page.find("<img src=\"local.png\" alt=\"L\">"), std::string::npos);
    EXPECT_NE(page.find("<a href=\"#c\">in C</a>"), std::string::npos) << page;
    EXPECT_EQ(page.find("<img src=\"http"), std::string::npos);
    EXPECT_NE(page.find("img-src 'self';"), std::string::npos);
    EXPECT_EQ(MarkupFacts(CheckMarkup(page)).problems, std::vector<std::string>());

    PageUrls(deck, 1151, false, true, &page);
    for (const char* img :
         {"<img src=\"http://img.example/a.png\" alt=\"A &lt;b&gt;\">",
          "<img src=\"https://img.example/b.png\" alt=\"\">", "<img src=\"http://img.example/c.png\" alt=\"C\">"})
        EXPECT_NE(page.find(img), std::string::npos) << img << "\n" << page;
    EXPECT_NE(page.find("img-src http: https: 'self';"), std::string::npos);
}

} // namespace
