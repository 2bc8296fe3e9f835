// Our pages opened in headless Chromium, as a reader would open them: the
// DOM the browser built has every section with its id and heading, every
// in-page link lands on an element that exists, the tables keep their
// cells and the images their alt texts; no script element and no event
// attribute exist, whatever the deck held; and the page logs nothing to
// the console (a policy violation would). Skipped, and said so, where
// Chromium is not installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/wmlhost/html/chromium.h"
#include "tests/wmlhost/html/hostile_urls.h"
#include "tests/wmlhost/html/url_resolver.h"
#include "tests/wmlhost/program_runner.h"
#include "wmlhost/charset/code_converter.h"
#include "wmlhost/html/html_escape.h"
#include "wmlhost/html/url_policy.h"

namespace fs = std::filesystem;

namespace {

const char kHostile[] =
    "<wml><card id=\"x&quot; onload=&quot;alert(1)\" title=\"&lt;script&gt;alert(1)&lt;/script&gt;\">"
    "<p onclick=\"alert(2)\">&lt;img src=x onerror=alert(3)&gt; <script>alert(4)</script></p>"
    "<p><a href=\"javascript:alert(5)\">js</a> <a href=\"#next\" title='\" onmouseover=\"alert(6)'>next</a>"
    " <img src=\"javascript:alert(7)\" alt=\"&quot; onerror=&quot;alert(8)\" onerror=\"alert(9)\"/>"
    " <img src=\"data:image/svg+xml,x\" alt=\"&gt;&lt;svg onload=alert(10)&gt;\"/></p></card>"
    "<card id=\"next\" title=\"&lt;/h2&gt;&lt;/section&gt;&lt;iframe&gt;\"><p>&lt;/p&gt;&lt;/main&gt;</p></card></wml>";

std::vector<std::string> Names(const std::vector<DomElement>& elements, const std::string& name,
                               const std::string& attr) {
    std::vector<std::string> out;
    for (const DomElement& e : elements)
        if (e.name == name) {
            const std::string* v = e.Attribute(attr);
            out.push_back(v != nullptr ? *v : std::string("(none)"));
        }
    return out;
}

size_t Count(const std::vector<DomElement>& elements, const std::string& name) {
    size_t n = 0;
    for (const DomElement& e : elements) n += e.name == name ? 1 : 0;
    return n;
}

/* The images whose pictures were not found: their placeholders. */
size_t Placeholders(const std::vector<DomElement>& elements) {
    size_t n = 0;
    for (const DomElement& e : elements) {
        const std::string* c = e.Attribute("class");
        n += e.name == "span" && c != nullptr && *c == "noimage" ? 1 : 0;
    }
    return n;
}

class Browser : public ::testing::Test {
protected:
    void SetUp() override {
        chromium_ = FindChromium();
        if (chromium_.empty())
            GTEST_SKIP() << "Chromium not found (set WML_CHROMIUM or put chromium on PATH): the pages were not "
                            "opened in a browser";
    }

    /* The pages of decks, written by the program into a fresh directory. */
    std::string WritePages(const std::string& dirName, const std::vector<std::string>& decks) {
        std::string dir = fs::path(TempFile(dirName + ".keep", "")).parent_path().string() + "/" + dirName;
        fs::remove_all(dir);
        std::vector<std::string> args = {"html", "-o", dir};
        args.insert(args.end(), decks.begin(), decks.end());
        ProgramResult r = RunHost(args);
        EXPECT_EQ(r.status, 0) << r.err;
        return dir;
    }

    /* Opens page and checks what every page must be; returns its DOM's elements. */
    std::vector<DomElement> Open(const std::string& page) {
        LoadedPage loaded = LoadInChromium(chromium_, page);
        EXPECT_TRUE(loaded.ran) << page << ": " << loaded.error;
        for (const std::string& line : loaded.console) ADD_FAILURE() << page << " logged: " << line;
        std::vector<DomElement> dom = ReadElements(loaded.dom);
        std::vector<DomElement> ours = ReadElements(ReadFileBytes(page));

        // Everything we wrote was read as we wrote it.
        EXPECT_EQ(Names(dom, "section", "id"), Names(ours, "section", "id")) << page;
        EXPECT_EQ(Count(dom, "h2"), Count(ours, "h2")) << page;
        EXPECT_EQ(Count(dom, "table"), Count(ours, "table")) << page;
        EXPECT_EQ(Count(dom, "td"), Count(ours, "td")) << page;
        EXPECT_EQ(Names(dom, "img", "alt"), Names(ours, "img", "alt")) << page;
        EXPECT_EQ(Placeholders(dom), Placeholders(ours)) << page;
        EXPECT_GT(Count(dom, "main"), 0u) << page;

        // Inert: no script, no frame or object, no event attribute, no
        // style but the sheet, no URL of another scheme.
        std::set<std::string> ids;
        for (const DomElement& e : dom)
            if (const std::string* id = e.Attribute("id")) ids.insert(*id);
        for (const DomElement& e : dom) {
            EXPECT_TRUE(e.name != "script" && e.name != "iframe" && e.name != "object" && e.name != "embed" &&
                        e.name != "frame" && e.name != "form" && e.name != "base")
                << page << ": <" << e.name << ">";
            for (const auto& [attr, value] : e.attributes) {
                EXPECT_NE(attr.compare(0, 2, "on"), 0) << page << ": <" << e.name << " " << attr << ">";
                EXPECT_NE(attr, "style") << page;
                if (attr == "href" || attr == "src") {
                    std::string lower;
                    for (char c : value) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                    EXPECT_EQ(lower.find("script:"), std::string::npos) << page << ": " << value;
                    EXPECT_NE(lower.compare(0, 5, "data:"), 0) << page << ": " << value;
                }
                // An in-page link lands on an element of the page.
                if (attr == "href" && !value.empty() && value[0] == '#') {
                    EXPECT_EQ(ids.count(value.substr(1)), 1u) << page << ": no element for " << value;
                }
            }
        }
        return dom;
    }

    std::string chromium_;
};

TEST_F(Browser, TheExamples) {
    std::string ex = std::string(WML_SOURCE_DIR) + "/examples/";
    std::string dir = WritePages("browser-examples", {ex + "hello.wml", ex + "privet-koi8-r.wml",
                                                      ex + "menu-shift_jis.wml", ex + "dom-utf-8.wml"});
    std::vector<DomElement> hello = Open(dir + "/hello.html");
    EXPECT_EQ(Names(hello, "section", "id"), (std::vector<std::string>{"home", "prices"}));
    EXPECT_EQ(Names(hello, "a", "href"), (std::vector<std::string>{"#prices", "http://example.com/wap/", "#home"}));
    EXPECT_EQ(Names(hello, "img", "alt"), std::vector<std::string>{"Logo"});
    // The WBMP beside the deck, as a PNG beside the page (named for its
    // source too, in a run of several decks).
    std::vector<std::string> logo = Names(hello, "img", "src");
    ASSERT_EQ(logo.size(), 1u);
    EXPECT_EQ(logo[0].compare(0, 5, "logo-"), 0) << logo[0];
    EXPECT_TRUE(fs::exists(dir + "/" + logo[0])) << logo[0];
    EXPECT_EQ(Count(hello, "td"), 9u);
    EXPECT_EQ(Names(hello, "col", "class"), (std::vector<std::string>{"w29", "w24", "w47"}));
    LoadedPage loaded = LoadInChromium(chromium_, dir + "/hello.html");
    for (const char* text : {"<td>Apple</td><td>0.40</td><td><u>crisp</u></td>", "<h2>Prices</h2>", "<b>tiny</b>",
                             "<td>ripe &amp; sweet</td>"})
        EXPECT_NE(loaded.dom.find(text), std::string::npos) << text;

    EXPECT_EQ(Names(Open(dir + "/privet-koi8-r.html"), "a", "href"), std::vector<std::string>{"#next"});
    Open(dir + "/menu-shift_jis.html");
    Open(dir + "/dom-utf-8.html");
    std::vector<DomElement> index = Open(dir + "/index.html");
    EXPECT_EQ(Names(index, "a", "href"),
              (std::vector<std::string>{"hello.html", "privet-koi8-r.html", "menu-shift_jis.html", "dom-utf-8.html"}));
}

TEST_F(Browser, AHostileDeck) {
    std::string deck = TempFile("hostile.wml", kHostile);
    std::string dir = WritePages("browser-hostile", {deck});
    std::vector<DomElement> dom = Open(dir + "/hostile.html");
    // Both cards are there, the link between them works, the rest is text.
    ASSERT_EQ(Count(dom, "section"), 2u);
    EXPECT_EQ(Names(dom, "section", "id")[1], "next");
    EXPECT_EQ(Names(dom, "a", "href"), std::vector<std::string>{"#next"});
    EXPECT_EQ(Names(dom, "a", "title"), std::vector<std::string>{"\" onmouseover=\"alert(6)"});
    EXPECT_EQ(Names(dom, "img", "src"), (std::vector<std::string>{"(none)", "(none)"}));
    LoadedPage loaded = LoadInChromium(chromium_, dir + "/hostile.html");
    EXPECT_NE(loaded.dom.find("&lt;img src=x onerror=alert(3)&gt; alert(4)"), std::string::npos) << loaded.dom;
    EXPECT_NE(loaded.dom.find("<h2>&lt;/h2&gt;&lt;/section&gt;&lt;iframe&gt;</h2>"), std::string::npos);
}

// The actions mode, which the html command has on: fields are disabled
// controls outside any form, a password's value is not in the page, the
// soft keys and the anchor are links, and the timer's note leads on.
TEST_F(Browser, ADeckThatActs) {
    const char kLogin[] =
        "<wml><card id=\"login\" title=\"Login\"><p><input name=\"u\" title=\"User\" value=\"al\"/>"
        "<input name=\"p\" type=\"password\" value=\"secret\"/><select title=\"Lang\" value=\"de\">"
        "<option value=\"en\">English</option><option value=\"de\">Deutsch</option></select>"
        "<anchor>Next<go href=\"#next\"/></anchor></p><do type=\"accept\" label=\"Login\"><go href=\"#next\"/></do>"
        "</card><card id=\"next\" ontimer=\"#login\"><timer value=\"30\"/>Hi $(u)"
        "<p>Menu: <select title=\"Menu\"><option onpick=\"#login\">Again</option>"
        "<option onpick=\"javascript:alert(1)\">Bad</option></select> end</p>"
        "<fieldset title=\"Who\"><p>in</p></fieldset></card></wml>";
    std::string deck = TempFile("acts.wml", kLogin);
    std::string dir = WritePages("browser-acts", {deck});
    std::vector<DomElement> dom = Open(dir + "/acts.html");
    EXPECT_EQ(Names(dom, "input", "type"), (std::vector<std::string>{"text", "password"}));
    EXPECT_EQ(Names(dom, "input", "disabled"), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(Names(dom, "a", "href"), (std::vector<std::string>{"#next", "#next", "#login", "#login"}));
    // The list that chooses is a disabled select with its default; the one
    // that picks a list of links, outside any paragraph, the javascript:
    // one its text alone.
    EXPECT_EQ(Names(dom, "select", "disabled"), std::vector<std::string>{""});
    EXPECT_EQ(Names(dom, "option", "selected"), (std::vector<std::string>{"(none)", ""}));
    EXPECT_EQ(Count(dom, "li"), 2u);
    // The fieldset frames what it holds, under its legend.
    EXPECT_EQ(Count(dom, "fieldset"), 1u);
    EXPECT_EQ(Count(dom, "legend"), 1u);
    LoadedPage loaded = LoadInChromium(chromium_, dir + "/acts.html");
    EXPECT_EQ(loaded.dom.find("secret"), std::string::npos) << loaded.dom;
    EXPECT_NE(loaded.dom.find("After 3.0 s:"), std::string::npos) << loaded.dom;
    EXPECT_NE(loaded.dom.find("<option value=\"de\" selected=\"\">Deutsch</option>"), std::string::npos) << loaded.dom;
    EXPECT_NE(loaded.dom.find("<p>Menu:</p>"), std::string::npos) << loaded.dom;
    EXPECT_NE(loaded.dom.find("<li>Bad</li>"), std::string::npos) << loaded.dom;
    EXPECT_NE(loaded.dom.find("<legend>Who</legend>\n<p>in</p>\n</fieldset>"), std::string::npos) << loaded.dom;
    EXPECT_NE(loaded.dom.find("<var>$(u)</var>"), std::string::npos) << loaded.dom;
}

TEST_F(Browser, DecksOfTheCorpus) {
    std::vector<std::string> decks;
    for (const char* name : {"wapreview-table.wml", "wapreview-images.wml", "lubitel-index.wml",
                             "wmlbrowser-multicard-multicard-timers.wml", "comermas-indexc.wml", "klubitus-tanaan.wml",
                             "apoo-sample-koi8-r.wml"}) {
        std::string path = CorpusDir() + "/" + name;
        if (fs::exists(path)) decks.push_back(path);
    }
    if (decks.empty()) GTEST_SKIP() << "no corpus at " << CorpusDir();
    std::string dir = WritePages("browser-corpus", decks);
    size_t links = 0, tables = 0, images = 0;
    for (const std::string& deck : decks) {
        std::string stem = fs::path(deck).stem().string();
        std::vector<DomElement> dom = Open(dir + "/" + stem + ".html");
        EXPECT_GT(Count(dom, "section"), 0u) << stem;
        for (const std::string& href : Names(dom, "a", "href")) links += href[0] == '#' ? 1 : 0;
        tables += Count(dom, "table");
        images += Count(dom, "img") + Placeholders(dom);
    }
    // The decks were chosen for these; the checks above ran on them.
    EXPECT_GT(links, 0u);
    EXPECT_GT(tables, 0u);
    EXPECT_GT(images, 0u);
}

bool EndsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

/* Every URL the browser was asked for in a network log: the values of its
** "url" fields. */
std::vector<std::string> LoggedUrls(const std::string& log) {
    std::vector<std::string> urls;
    const std::string key = "\"url\":\"";
    for (size_t i = log.find(key); i != std::string::npos; i = log.find(key, i + 1)) {
        size_t start = i + key.size();
        size_t end = log.find('"', start);
        if (end == std::string::npos) break;
        urls.push_back(log.substr(start, end - start));
    }
    return urls;
}

TEST_F(Browser, TheResolverReadsUrlsAsChromiumDoes) {
    // Each hostile URL as the page would write it, judged or not, and as
    // the deck spelled it (tabs, line feeds and all), on a page of ours
    // whose base is that of the resolver; a script of the test page (no
    // policy forbids it here) writes where Chromium resolved each link.
    std::vector<std::string> values;
    for (const std::string& deckUrl : HostileDeckUrls()) {
        std::u32string meant = DeckUrl(HostileUrlCodePoints(deckUrl));
        values.push_back(ToUtf8(CleanedAttribute(meant)));
        values.push_back(ToUtf8(meant));
    }
    for (const char* plain :
         {"http://Example.COM:8080/a", "https://u:p@example.com/", "mailto:x@example.com", "next.wml", "/C:/x", "?q",
          "#f", "\\\\evil.example\\x", "http:evil.example", "http:///evil.example", "file://localhost/x"})
        values.push_back(plain);
    std::string page = "<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
                       "<base href=\"file:///some/dir/page.html\"></head><body>\n";
    for (const std::string& v : values) {
        std::string attr;
        for (char c : v) {
            if (c == '&')
                attr += "&amp;";
            else if (c == '"')
                attr += "&quot;";
            else if (c == '<')
                attr += "&lt;";
            else if (c == '\0')
                attr += "&#xFFFD;";
            else
                attr += c;
        }
        page += "<a href=\"" + attr + "\">x</a>\n";
    }
    page += "<script>for (const a of document.querySelectorAll('a')) { let r = 'invalid';"
            " try { const u = new URL(a.href); r = u.protocol.slice(0, -1) + ' ' + u.hostname; } catch (e) {}"
            " a.setAttribute('data-resolved', r); }</script></body></html>\n";
    std::string path = TempFile("resolver-check.html", page);
    LoadedPage loaded = LoadInChromium(chromium_, path);
    ASSERT_TRUE(loaded.ran) << loaded.error;
    std::vector<std::string> resolved = Names(ReadElements(loaded.dom), "a", "data-resolved");
    ASSERT_EQ(resolved.size(), values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        // The hosts the policy can approve are plain ones; a host of other
        // characters Chromium escapes or maps, and only its scheme is ours
        // to check (the policy refuses it whatever it becomes).
        ResolvedUrl r = ResolveUrl(values[i]);
        bool plain = std::all_of(r.host.begin(), r.host.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
        });
        std::string ours = !r.valid ? "invalid" : plain ? r.scheme + " " + r.host : r.scheme;
        std::string theirs = plain                      ? resolved[i]
                             : resolved[i] == "invalid" ? ours
                                                        : resolved[i].substr(0, r.scheme.size());
        EXPECT_EQ(ours, theirs) << "'" << values[i] << "': ours '" << r.scheme << " " << r.host << "', Chromium's '"
                                << resolved[i] << "'";
    }
}

TEST_F(Browser, HostilePagesAskForNothingElsewhere) {
    // The deck of hostile URLs in every file type, the UTF-8 mode on and
    // off: opened in the browser, every link and image of the page resolves
    // to the page's own place, and the network log shows no request but
    // for files under the page's folder. With --remote-images, the good
    // image is asked for: the log does see requests.
    std::string deck = TempFile("hostile-urls.wml", HostileUrlDeck());
    std::string root = fs::path(deck).parent_path().string() + "/browser-urls";
    fs::remove_all(root);
    const char* const kTypes[] = {"1151", "1154", "1155", "1156", "1157", "1158",
                                  "1159", "1160", "1161", "1162", "1163"};
    std::vector<std::pair<std::vector<std::string>, bool>> runs;
    for (const char* type : kTypes)
        for (const char* mode : {"--utf8", "--no-utf8"}) runs.push_back({{"--type", type, mode}, false});
    runs.push_back({{"--remote-images"}, true});
    for (size_t n = 0; n < runs.size(); ++n) {
        const auto& [options, remote] = runs[n];
        std::string dir = root + "/" + std::to_string(n);
        std::vector<std::string> args = {"html", "-o", dir};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back(deck);
        ProgramResult r = RunHost(args);
        ASSERT_EQ(r.status, 0) << r.err;
        std::string where = options[0] + " " + (options.size() > 1 ? options[1] + " " + options[2] : "");
        std::string page = dir + "/hostile-urls.html";
        std::string log = dir + "/net-log.json";
        LoadedPage loaded = LoadInChromium(chromium_, page, log);
        ASSERT_TRUE(loaded.ran) << where << loaded.error;
        // Images load from the page's own place only; links lead where the
        // policy judged they would.
        for (const DomElement& e : ReadElements(loaded.dom)) {
            const std::string* src = e.Attribute("src");
            if (src != nullptr && !remote) {
                EXPECT_EQ(ResolveUrl(*src).scheme, "file") << where << ": " << *src;
            }
            if (const std::string* href = e.Attribute("href")) {
                ResolvedUrl u = ResolveUrl(*href);
                UrlVerdict v = JudgeUrl(FromUtf8(*href), UrlUse::LINK);
                EXPECT_NE(v.kind, UrlKind::REFUSED) << where << ": " << *href;
                EXPECT_EQ(u.scheme, v.kind == UrlKind::RELATIVE ? "file" : v.scheme) << where << ": " << *href;
                EXPECT_EQ(u.host, v.host) << where << ": " << *href;
            }
        }
        std::string folder = "file://" + fs::absolute(dir).string() + "/";
        bool askedGood = false;
        for (const std::string& url : LoggedUrls(ReadFileBytes(log))) {
            /* The browser's own services (updates, time, accounts) call home
            ** whatever the page holds; they are no request of the page's. */
            ResolvedUrl asked = ResolveUrl(url);
            if (EndsWith(asked.host, ".google.com") || EndsWith(asked.host, ".googleapis.com")) continue;
            askedGood = askedGood || asked.host == "good.example";
            /* Remote images the reader allowed are the deck's to ask for. */
            if (remote && (url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0)) continue;
            EXPECT_EQ(url.compare(0, folder.size(), folder), 0) << where << ": asked for " << url;
        }
        EXPECT_EQ(askedGood, remote) << where;
    }
}

} // namespace
