// Decks read by the filter and written as pages: cards as sections with
// their ids and titles, links between them, images, tables with measured
// widths, preformatted text, line breaks, styles and alignment; and the same page
// whether or not the host stops the filter at every break.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filter/entry_points.h"
#include "tests/support/decks.h"
#include "tests/wmlhost/program_runner.h"
#include "wmlhost/charset/deck_encoding.h"
#include "wmlhost/html/page_writer.h"
#include "wmlhost/html/render_page.h"

namespace {

std::string Page(const std::string& deck, int16_t type = 1151, uint32_t stopEvery = 0, bool* ok = nullptr) {
    DriveOptions options;
    options.fileType = type;
    options.utf8 = Utf8ModeForDeck(deck); /* as the command decides it */
    options.stopEvery = stopEvery;
    options.wrapModes = true; /* as the command asks */
    return RenderPage(&VwGetRtns, deck, "deck.wml", options, ok);
}

/* The page's body between <main> and </main>. */
std::string Main(const std::string& page) {
    size_t b = page.find("<main>\n"), e = page.find("</main>");
    if (b == std::string::npos || e == std::string::npos) return "(no main in: " + page + ")";
    return page.substr(b + 7, e - b - 7);
}

std::string Card(const std::string& body) { return "<wml><card id=\"c\" title=\"T\">" + body + "</card></wml>"; }

TEST(HtmlPage, TheExampleDeck) {
    std::string page = Page(ReadFileBytes(std::string(WML_SOURCE_DIR) + "/examples/hello.wml"));
    EXPECT_EQ(Main(page), "<section id=\"home\">\n"
                          "<h2>Hello</h2>\n"
                          "<p>Welcome to a <b>tiny</b> deck with <i>two</i> cards.</p>\n"
                          "<p>Read the <a href=\"#prices\">price list</a> or "
                          "<a href=\"http://example.com/wap/\">go elsewhere</a>.</p>\n"
                          "<p><img src=\"logo.wbmp\" alt=\"Logo\" width=\"40\" height=\"20\"></p>\n"
                          "</section>\n"
                          "<section id=\"prices\">\n"
                          "<h2>Prices</h2>\n"
                          "<p>Today's fruit:</p>\n"
                          "<table>\n"
                          "<colgroup><col class=\"w29\"><col class=\"w24\"><col class=\"w47\"></colgroup>\n"
                          "<tr><td>Fruit</td><td>Price</td><td>Note</td></tr>\n"
                          "<tr><td>Apple</td><td>0.40</td><td><u>crisp</u></td></tr>\n"
                          "<tr><td>Kiwi</td><td>0.25</td><td>ripe &amp; sweet</td></tr>\n"
                          "</table>\n"
                          "<p><a href=\"#home\">Back</a></p>\n"
                          "</section>\n");
    // The head: UTF-8, the first card's title, the widths the tables use.
    EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
    EXPECT_NE(page.find("<title>Hello</title>"), std::string::npos);
    EXPECT_NE(page.find(".w29{width:29%}.w47{width:47%}"), std::string::npos);
    // A nowrap paragraph scrolls sideways in its card, not the page.
    EXPECT_NE(page.find(".nw{white-space:nowrap;overflow-wrap:normal;overflow-x:auto}"), std::string::npos);
    EXPECT_NE(page.find("<header><h1>deck.wml</h1></header>"), std::string::npos);
}

TEST(HtmlPage, BlocksStylesAndLinks) {
    struct Case {
        const char* body;
        const char* expected; /* a part of the card's section */
    } cases[] = {
        // Paragraph alignment, kept per paragraph.
        {"<p align=\"center\">mid</p><p align=\"right\">end</p><p>left</p>",
         "<p class=\"ac\">mid</p>\n<p class=\"ar\">end</p>\n<p>left</p>"},
        // A nowrap paragraph, and the one after it that names no mode, keep
        // their lines whole; wrap ends it.
        {"<p mode=\"nowrap\" align=\"right\">a<br/>b</p><p>c</p><p mode=\"wrap\">d</p>",
         "<p class=\"ar nw\">a<br>b</p>\n<p class=\"nw\">c</p>\n<p>d</p>"},
        // Preformatted text: its lines, blank ones and blanks kept, one <pre>;
        // the paragraph it interrupts ends there.
        {"<p>before<pre>line one\n  line  two\n\nfour</pre></p><p>after</p>",
         "<p>before</p>\n<pre>\nline one\n  line  two\n\nfour</pre>\n<p>after</p>"},
        {"<p>x <big>big</big> <small>small</small> <b>x</b></p>",
         "<p>x <span class=\"big\">big</span> <small>small</small> <b>x</b></p>"},
        // Styles that overlap nest all the same.
        {"<p><b>bold <i>both</i></b><i> italic</i></p>", "<p><b>bold <i>both</i></b><i> italic</i></p>"},
        {"<p><b>x <a href=\"#c\">y</a></b><a href=\"#c\">z</a></p>",
         "<p><b>x <a href=\"#c\">y</a></b><a href=\"#c\">z</a></p>"},
        // A break is a line break in its paragraph; two leave a blank line;
        // breaks that end a paragraph show nothing; an element that ends on
        // the line before closes before the break.
        {"<p><a href=\"#c\">one<br/>two</a></p>", "<p><a href=\"#c\">one<br>two</a></p>"},
        {"<p>stanza<br/><br/>two<br/>lines</p>", "<p>stanza<br><br>two<br>lines</p>"},
        {"<p>end<br/><br/></p><p>next</p>", "<p>end</p>\n<p>next</p>"},
        {"<p><b>bold</b><br/>plain</p>", "<p><b>bold</b><br>plain</p>"},
        {"<p>text<br/><a href=\"#c\">link</a></p>", "<p>text<br><a href=\"#c\">link</a></p>"},
        {"<p><br/>lead</p>", "<p>lead</p>"},
        // A link's own underline is the link's; an underline around it shows.
        {"<p><a href=\"#c\">link</a></p>", "<p><a href=\"#c\">link</a></p>"},
        {"<p><u>under <a href=\"#c\">link</a></u></p>", "<p><u>under <a href=\"#c\">link</a></u></p>"},
        // Titles and targets: a title attribute, quotes the filter keeps come off.
        {"<p><a href='#c' title=\"Go home\">home</a></p>", "<p><a href=\"#c\" title=\"Go home\">home</a></p>"},
        {"<p><a href=\"next.wml?x=1\">next</a></p>", "<p><a href=\"next.wml?x=1\">next</a></p>"},
        // A link to a card the deck does not have keeps its text only.
        {"<p><a href=\"#nowhere\">lost</a> found</p>", "<p>lost found</p>"},
        {"<p><img src=\"a.gif\" alt=\"A picture\"/><img src=\"b.png\"/><img alt=\"no source\"/></p>",
         "<p><img src=\"a.gif\" alt=\"A picture\"><img src=\"b.png\" alt=\"\"></p>"},
        {"<p><a href=\"#c\"><img src=\"i.png\" alt=\"in a link\" width=\"10\" height=\"5\"/></a></p>",
         "<p><a href=\"#c\"><img src=\"i.png\" alt=\"in a link\" width=\"10\" height=\"5\"></a></p>"},
        // Tables: as many cells a row as the table has columns (the filter
        // puts a cell beyond them into the last), short rows filled up.
        {"<table columns=\"2\"><tr><td>a</td><td>b</td><td>c</td></tr><tr><td>d</td></tr></table>",
         "<tr><td>a</td><td>bc</td></tr>\n<tr><td>d</td><td></td></tr>"},
        {"<table columns=\"1\"><tr><td>one<br/>two</td></tr></table>", "<tr><td>one<br>two</td></tr>"},
    };
    for (const Case& c : cases) {
        std::string body = Main(Page(Card(c.body)));
        EXPECT_NE(body.find(c.expected), std::string::npos) << c.body << "\n" << body;
    }
}

TEST(HtmlPage, TablesTakeTheMeasuredProportions) {
    EXPECT_EQ(ColumnPercentages({899, 759, 1498}, 3), (std::vector<uint32_t>{29, 24, 47}));
    EXPECT_EQ(ColumnPercentages({1, 1, 1}, 3), (std::vector<uint32_t>{34, 33, 33}));
    EXPECT_EQ(ColumnPercentages({0, 0}, 2), (std::vector<uint32_t>{0, 0}));
    EXPECT_EQ(ColumnPercentages({100}, 3), (std::vector<uint32_t>{98, 1, 1})); /* no column vanishes */
    EXPECT_EQ(ColumnPercentages({1000000, 1}, 2), (std::vector<uint32_t>{99, 1}));
}

TEST(HtmlPage, CardsTakeTheirIdsFromTheDeck) {
    std::string deck = "<wml>\n"
                       "<card id=\"first\" title=\"One\"><p><a href=\"#second\">2</a> <a href=\"#3rd\">3</a>"
                       " <a href=\"#card-4\">4</a> <a href=\"#first\">1</a></p></card>\n"
                       "<CARD ID='second'\n title=\"a&gt;b\"><p>two</p></CARD>\n"
                       "<card id=\"3rd\"/>\n"
                       "<card><p>four, without an id</p></card>\n"
                       "<card id=\"second\" title=\"Again\"><p>a second 'second'</p></card>\n"
                       "</wml>\n";
    std::string body = Main(Page(deck));
    EXPECT_NE(body.find("<section id=\"first\">\n<h2>One</h2>\n<p><a href=\"#second\">2</a> <a href=\"#id-3rd\">3</a>"
                        " 4 <a href=\"#first\">1</a></p>"),
              std::string::npos)
        << body;
    EXPECT_NE(body.find("<section id=\"second\">\n<h2>a&gt;b</h2>"), std::string::npos) << body;
    EXPECT_NE(body.find("<section id=\"id-3rd\">\n<p class=\"none\">This card is empty.</p>\n</section>"),
              std::string::npos)
        << body;
    EXPECT_NE(body.find("<section id=\"card-4\">\n<p>four"), std::string::npos) << body;
    EXPECT_NE(body.find("<section id=\"second-2\">\n<h2>Again</h2>"), std::string::npos) << body;

    // Ids in the deck's own charset: a KOI8-R name is found by a link in KOI8-R.
    std::string koi = "<?xml version=\"1.0\" encoding=\"koi8-r\"?><wml><card id=\"\316\317\327\317\323\324\311\">"
                      "<p>x</p></card><card><p><a href=\"#\316\317\327\317\323\324\311\">back</a></p></card></wml>";
    std::string koiBody = Main(Page(koi, FileTypeForDeck(koi)));
    std::string id = "id-_43d__43e__432__43e__441__442__438_"; /* новости */
    EXPECT_NE(koiBody.find("<section id=\"" + id + "\">"), std::string::npos) << koiBody;
    EXPECT_NE(koiBody.find("<a href=\"#" + id + "\">back</a>"), std::string::npos) << koiBody;

    // And in UTF-8, which the filter's UTF-8 mode reads whole.
    std::string utf8 = "<?xml version=\"1.0\" encoding=\"utf-8\"?><wml><card id=\"caf\xC3\xA9\"><p>x</p></card>"
                       "<card><p><a href=\"#caf\xC3\xA9\">back</a></p></card></wml>";
    std::string utf8Body = Main(Page(utf8));
    EXPECT_NE(utf8Body.find("<section id=\"id-caf_e9_\">"), std::string::npos) << utf8Body;
    EXPECT_NE(utf8Body.find("<a href=\"#id-caf_e9_\">back</a>"), std::string::npos) << utf8Body;
}

TEST(HtmlPage, EncodingsComeOutAsUtf8) {
    std::string privet = ReadFileBytes(std::string(WML_SOURCE_DIR) + "/examples/privet-koi8-r.wml");
    EXPECT_NE(Main(Page(privet, FileTypeForDeck(privet))).find("<p>Привет! Это <b>маленькая</b> колода.</p>"),
              std::string::npos);
    std::string dom = ReadFileBytes(std::string(WML_SOURCE_DIR) + "/examples/dom-utf-8.wml");
    std::string page = Page(dom, FileTypeForDeck(dom));
    EXPECT_NE(page.find("<title>📖 Дом</title>"), std::string::npos) << page;
    EXPECT_NE(page.find("<p>Дельта и вода, 中文 и 🙂.</p>"), std::string::npos) << page;
}

TEST(HtmlPage, TheSamePageWithStopsAtEveryBreak) {
    std::vector<Deck> decks = AllDecks();
    for (const char* example : {"hello.wml", "privet-koi8-r.wml", "menu-shift_jis.wml", "dom-utf-8.wml"}) {
        std::string bytes = ReadFileBytes(std::string(WML_SOURCE_DIR) + "/examples/" + example);
        decks.push_back({example, bytes, FileTypeForDeck(bytes)});
    }
    for (const Deck& d : decks) {
        bool ok = false;
        std::string straight = Page(d.bytes, d.type, 0, &ok);
        EXPECT_TRUE(ok) << d.name;
        for (uint32_t every : {1u, 3u})
            EXPECT_EQ(Page(d.bytes, d.type, every), straight) << d.name << " every " << every;
    }
}

TEST(HtmlPage, ARefusedDeckIsReported) {
    bool ok = true;
    Page("<wml><card><p>x</p></card></wml>", 9999, 0, &ok);
    EXPECT_FALSE(ok);
}

} // namespace

namespace {

/* Output that can take one piece and then no more, as a closed pipe. */
class ClosingSink : public OutputSink {
public:
    void Write(std::string_view bytes) override {
        ++writes;
        taken += bytes.size();
    }
    bool Closed() const override { return writes > 0; }
    size_t writes = 0, taken = 0;
};

TEST(HtmlPage, IsWrittenAsTheDeckIsReadAndStopsWithItsOutput) {
    std::string deck = "<wml>";
    for (int i = 0; i < 3000; ++i)
        deck += "<card id=\"c" + std::to_string(i) + "\"><p>Text of card " + std::to_string(i) +
                " <a href=\"#c0\">first</a></p></card>";
    deck += "</wml>";
    DriveOptions options;
    options.fileType = 1151;
    MemoryDeck memory(deck);
    StringSink whole;
    PageResult result = WriteDeckPage(&VwGetRtns, memory, options, "deck.wml", whole);
    EXPECT_EQ(result.status, PageStatus::CONVERTED);
    ASSERT_GT(whole.Text().size(), 200000u);
    // An output that closes stops the read at its next break, not at the
    // end of the deck: what is left is a piece, not the page.
    ClosingSink closing;
    WriteDeckPage(&VwGetRtns, memory, options, "deck.wml", closing);
    EXPECT_LE(closing.writes, 3u);
    EXPECT_LT(closing.taken, whole.Text().size() / 2);
}

} // namespace

namespace {

// In the actions mode a card's soft keys, at its foot, look like keys; its
// other links stay links.
TEST(HtmlPage, SoftKeysAreKeys) {
    DriveOptions options;
    options.fileType = 1151;
    options.actions = true;
    std::string deck = "<wml><card id=\"c\" title=\"T\"><do type=\"accept\" label=\"Go\"><go href=\"#c\"/></do>"
                       "<p><a href=\"#c\">plain</a></p></card></wml>";
    std::string body = Main(RenderPage(&VwGetRtns, deck, "deck.wml", options));
    EXPECT_NE(body.find("<a href=\"#c\">plain</a>"), std::string::npos) << body;
    EXPECT_NE(body.find("<a class=\"key\" href=\"#c\">Go</a>"), std::string::npos) << body;
    options.actions = false;
    EXPECT_EQ(Main(RenderPage(&VwGetRtns, deck, "deck.wml", options)).find("class=\"key\""), std::string::npos);
}

} // namespace

namespace {

std::string ActionsMain(const std::string& deck, uint32_t stopEvery = 0) {
    DriveOptions options;
    options.fileType = 1151;
    options.actions = true;
    options.stopEvery = stopEvery;
    return Main(RenderPage(&VwGetRtns, deck, "deck.wml", options));
}

struct ActionsPageCase {
    const char* what;
    const char* body; /* of the card */
    const char* page; /* the card's section after its title */
};

/* Each card's section in the actions mode, the same with a stop at every break. */
void ExpectActionsPages(const std::vector<ActionsPageCase>& cases) {
    for (const auto& c : cases) {
        const std::string deck = Card(c.body);
        const std::string body = ActionsMain(deck);
        EXPECT_EQ(body, std::string("<section id=\"c\">\n<h2>T</h2>\n") + c.page + "</section>\n") << c.what;
        EXPECT_EQ(ActionsMain(deck, 1), body) << c.what;
    }
}

// A list whose options only choose is a disabled select in a label with
// its title, groups around the options they hold, the defaults selected;
// one whose options pick is a list of links standing between the parts of
// its paragraph, the chosen one marked, each link judged as every link is.
// Stopping at every break changes nothing.
TEST(HtmlPage, ListsAreSelectsOrListsOfLinks) {
    ExpectActionsPages({
        {"a list that chooses",
         "<p>Pick: <select title=\"Lang\" multiple=\"true\" value=\"de;fi\">"
         "<optgroup title=\"West &amp; &quot;North&quot;\"><option value=\"en\">English</option>"
         "<option value=\"de\">Deutsch</option></optgroup><option value=\"&quot;fi\">Suomi</option>"
         "<option value=\"fi\">Suomi 2</option></select> after</p>",
         "<p>Pick:<br><label class=\"wml-list\">Lang <select disabled=\"\" multiple=\"\">"
         "<optgroup label=\"West &amp; &quot;North&quot;\"><option value=\"en\">English</option>"
         "<option value=\"de\" selected=\"\">Deutsch</option></optgroup><option value=\"&quot;fi\">Suomi</option>"
         "<option value=\"fi\" selected=\"\">Suomi 2</option></select></label><br>after</p>\n"},
        {"a list that picks",
         "<p>Go: <select title=\"Where\"><option onpick=\"#c\">Here</option>"
         "<option onpick=\"javascript:alert(1)\">Bad</option><option>&lt;b&gt;Plain</option>"
         "<optgroup title=\"Far\"><option onpick=\"http://example.com/?a=1&amp;b=2\">Away</option></optgroup>"
         "</select> after</p>",
         "<p>Go:</p>\n<p class=\"wml-list\">Where</p><ul class=\"wml-picks\"><li class=\"chosen\">"
         "<a href=\"#c\">Here</a></li><li>Bad</li><li>&lt;b&gt;Plain</li><li class=\"wml-group\">Far<ul>"
         "<li><a href=\"http://example.com/?a=1&amp;b=2\">Away</a></li></ul></li></ul>\n<p>after</p>\n"},
        {"a list that picks in a table cell",
         "<table columns=\"1\"><tr><td><select><option onpick=\"#c\">Here</option></select></td></tr></table>",
         "<table>\n<colgroup><col class=\"w100\"></colgroup>\n<tr><td><ul class=\"wml-picks\"><li class=\"chosen\"><a "
         "href=\"#c\">Here</a></li></ul>"
         "</td></tr>\n</table>\n"},
    });
}

} // namespace

namespace {

// A fieldset frames the blocks it holds, its title the legend; nested ones
// nest; in a table cell, which it cannot frame, its title heads what
// follows. Stopping at every break changes nothing.
TEST(HtmlPage, FieldsetsFrameWhatTheyHold) {
    ExpectActionsPages({
        {"titled, nested", "<p>a <fieldset title=\"&lt;b&gt;Who\">b <fieldset>c</fieldset> d</fieldset> e</p>",
         "<p>a</p>\n<fieldset class=\"wml-fieldset\"><legend>&lt;b&gt;Who</legend>\n<p>b</p>\n"
         "<fieldset class=\"wml-fieldset\">\n<p>c</p>\n</fieldset>\n<p>d</p>\n</fieldset>\n<p>e</p>\n"},
        {"left open to the card's end", "<p><fieldset title=\"F\">x</p>",
         "<fieldset class=\"wml-fieldset\"><legend>F</legend>\n<p>x</p>\n</fieldset>\n"},
        {"in a table cell", "<table columns=\"1\"><tr><td><fieldset title=\"F\">x</fieldset></td></tr></table>",
         "<table>\n<colgroup><col class=\"w100\"></colgroup>\n<tr><td><strong class=\"wml-legend\">F</strong><br>x"
         "</td></tr>\n</table>\n"},
    });
}

} // namespace
