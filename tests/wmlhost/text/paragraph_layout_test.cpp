// Text laid out in a width, from real decks through the filter: paragraphs
// wrap and keep their alignment, preformatted text stands apart and never
// wraps, titles and tables stay within the width, the style markers wrap
// with their words; a read stopped at every break lays out the same; the
// program takes the terminal's width, or 80; and at 80 columns no line of
// the corpus is wider, unless it is one word.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filter/entry_points.h"
#include "tests/wmlhost/program_runner.h"
#include "wmlhost/session/host_driver.h"
#include "wmlhost/text/render_deck.h"
#include "wmlhost/text/text_layout.h"

namespace {

std::string CardDeck(const std::string& body, const std::string& title = "") {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<wml><card" +
           (title.empty() ? "" : " title=\"" + title + "\"") + ">" + body + "</card></wml>\n";
}

/* The deck as text at width, straight and with a stop at every break (the
** same, or the test fails). */
std::string TextAt(const std::string& deck, size_t width, bool style = false) {
    DriveOptions o;
    o.fileType = 1151;
    o.utf8 = true;
    o.wrapModes = true; /* as the program asks */
    TextOptions t;
    t.width = width;
    t.style = style;
    bool ok = false;
    std::string straight = RenderDeck(&VwGetRtns, deck, o, t, &ok);
    EXPECT_TRUE(ok);
    o.stopEvery = 1;
    EXPECT_EQ(RenderDeck(&VwGetRtns, deck, o, t), straight) << "with a stop at every break";
    return straight;
}

size_t WidthOf(const std::string& utf8Line) {
    std::u32string line;
    for (size_t i = 0; i < utf8Line.size();) {
        unsigned char b = static_cast<unsigned char>(utf8Line[i]);
        size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t c = n == 1 ? b : b & (0x7F >> n);
        for (size_t k = 1; k < n && i + k < utf8Line.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8Line[i + k]) & 0x3F);
        line += c;
        i += n;
    }
    return TextWidth(line);
}

TEST(ParagraphLayout, DecksAtAWidth) {
    const struct {
        const char* what;
        std::string body;
        size_t width;
        std::string text;
    } cases[] = {
        {"each paragraph its own alignment",
         "<p align=\"center\">ab</p><p align=\"right\">cd</p><p align=\"justify\">ef</p><p>gh</p>", 10,
         "    ab\n        cd\nef\ngh\n"},
        {"a centred paragraph wraps, each line centred, through its line breaks too",
         "<p align=\"center\">one two three four<br/>five</p>", 12, "  one two\n three four\n    five\n"},
        {"a long word is not cut", "<p>see http://example.com/a/long/path here</p>", 12,
         "see\nhttp://example.com/a/long/path\nhere\n"},
        {"wide characters fill the line by columns", "<p>日本語 の テキスト 🚀🚀 です</p>", 11,
         "日本語 の\nテキスト\n🚀🚀 です\n"},
        {"an image's alignment counts from the next line on",
         "<p>one <img src=\"a.png\" alt=\"x\" align=\"middle\"/> two<br/>three</p>", 20,
         "one [image: x] two\n       three\n"},
        {"a link's target wraps like a word", "<p>go <a href=\"next.wml\">on</a> now</p>", 8,
         "go on\n<next.wml>\nnow\n"},
        {"width 0: nothing wraps, nothing moves", "<p align=\"right\">one two three four five six</p>", 0,
         "one two three four five six\n"},
        {"preformatted text stands apart and never wraps", "<p>before <pre>  a  b   c d e f g h\n\tx</pre> after</p>",
         10, "before\n\n  a  b   c d e f g h\n\tx\n\nafter\n"},
        {"nor is it aligned", "<p align=\"center\">c<pre>p q</pre>c</p>", 9, "    c\n\np q\n\n    c\n"},
        {"a nowrap paragraph is never broken, and the next takes its mode",
         "<p mode=\"nowrap\">one two three four</p><p align=\"right\">five six seven</p>"
         "<p mode=\"wrap\">eight nine ten</p>",
         10, "one two three four\nfive six seven\neight nine\nten\n"},
        {"a nowrap line that fits is aligned; a line break starts a new line of it",
         "<p mode=\"nowrap\" align=\"center\">a b c d e f<br/>g</p>", 8, "a b c d e f\n   g\n"},
        {"one blank line between two blocks of it", "<pre>a</pre><pre>b</pre>", 10, "a\n\nb\n"},
        {"its blank lines are kept, as many as they are, but for those at its ends",
         "<p>x</p><pre>\n\na\n\n\nb\n \nc\n\n</pre><p>y</p>", 10, "x\n\na\n\n\nb\n\nc\n\ny\n"},
        {"inside a table cell it has lines of its own, and the cell is laid out as a whole",
         "<table columns=\"2\"><tr><td>o<pre>p</pre>q</td><td>r</td></tr></table>", 20, "o      r\np\nq\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(TextAt(CardDeck(c.body), c.width), c.text) << c.what;
}

TEST(ParagraphLayout, TitlesWrapAndAreUnderlinedAsWideAsTheirWidestLine) {
    EXPECT_EQ(TextAt(CardDeck("<p>x</p>", "A title of some length"), 12), "A title of\nsome length\n===========\nx\n");
    EXPECT_EQ(TextAt(CardDeck("<p>x</p>", "日本語のタイトル"), 10), "日本語のタイトル\n================\nx\n");
}

TEST(ParagraphLayout, StyleMarkersWrapWithTheirWords) {
    std::string deck = CardDeck("<p align=\"right\"><b>bold words</b> and <i>more of them</i></p>");
    EXPECT_EQ(TextAt(deck, 12, true), "*bold words*\nand /more of\n       them/\n");
    EXPECT_EQ(TextAt(deck, 0, true), "*bold words* and /more of them/\n");
}

TEST(ParagraphLayout, TablesShareTheWidthInTheirMeasuredProportions) {
    std::string cell = std::string(14, 'x') + " " + std::string(15, 'x');
    std::string deck = CardDeck("<table columns=\"3\"><tr><td>" + cell + "</td><td>" + cell + " " + cell +
                                "</td><td>b</td></tr></table>");
    for (size_t width : {40u, 60u, 80u}) {
        std::string text = TextAt(deck, width);
        for (const std::string& line : SplitLines(text)) EXPECT_LE(WidthOf(line), width) << line;
    }
    // With no width the table is as wide as its measures ask: no cell wraps.
    std::vector<std::string> lines = SplitLines(TextAt(deck, 0));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_GT(WidthOf(lines[0]), 80u);
}

TEST(ParagraphLayout, TheProgramWrapsAt80UnlessTold) {
    std::string words;
    for (int i = 0; i < 30; ++i) words += "word" + std::to_string(i) + " ";
    std::string path = TempFile("long-paragraph.wml", CardDeck("<p>" + words + "</p>"));
    // Standard output is a pipe here, no terminal: 80 columns.
    ProgramResult r = RunHost({"text", path});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines = SplitLines(r.out);
    ASSERT_EQ(lines.size(), 3u) << r.out;
    for (const std::string& line : lines) EXPECT_LE(line.size(), 80u) << line;
    EXPECT_GT(lines[0].size(), 70u) << "the line is filled";
    EXPECT_EQ(RunHost({"text", "--width", "0", path}).out, words.substr(0, words.size() - 1) + "\n");
    EXPECT_EQ(SplitLines(RunHost({"text", "--width=40", path}).out).size(), 6u);
}

TEST(ParagraphLayout, TheProgramFitsTheTerminal) {
    std::string words;
    for (int i = 0; i < 30; ++i) words += "word" + std::to_string(i) + " ";
    std::string path = TempFile("terminal.wml", CardDeck("<p align=\"right\">" + words + "</p>"));
    for (unsigned short columns : {40, 100}) {
        std::string out = OnATerminal(columns, {"text", path});
        std::vector<std::string> lines = SplitLines(out);
        ASSERT_GT(lines.size(), 1u) << out;
        for (const std::string& line : lines) EXPECT_EQ(line.size(), columns) << line; // flush right
    }
    // --width outranks the terminal.
    EXPECT_EQ(OnATerminal(40, {"text", "--width", "0", path}), words.substr(0, words.size() - 1) + "\n");
    // The files of -o DIR are no terminal's: 80 columns.
    std::string marker = TempFile("marker", "");
    std::string dir = marker.substr(0, marker.rfind('/')) + "/out";
    OnATerminal(40, {"text", "-o", dir, path});
    std::vector<std::string> written = SplitLines(ReadFileBytes(dir + "/terminal.txt"));
    ASSERT_GT(written.size(), 1u);
    for (const std::string& line : written) EXPECT_EQ(line.size(), 80u) << line;
}

TEST(ParagraphLayout, NoCorpusLineIsWiderThan80ButOneWord) {
    std::vector<std::string> files = CorpusFiles();
    if (files.empty()) GTEST_SKIP() << "the shared corpus is not there (WML_SHARED_DIR)";
    // Each deck as the program reads it (its encoding, its UTF-8 mode), with
    // and without the style markers. The corpus's preformatted lines all
    // fit in 80 columns, so they are held to the width too.
    for (const std::string& f : files) {
        for (bool style : {false, true}) {
            ProgramResult r = RunHost(style ? std::vector<std::string>{"text", "--style", f}
                                            : std::vector<std::string>{"text", f});
            ASSERT_EQ(r.status, 0) << f << ": " << r.err;
            for (const std::string& line : SplitLines(r.out)) {
                if (WidthOf(line) <= 80) continue;
                size_t b = line.find_first_not_of(' ');
                EXPECT_EQ(line.find_first_of(" \t", b), std::string::npos)
                    << f << (style ? " (style)" : "") << ": " << line;
            }
        }
    }
}

} // namespace
