// The text command: decks in each of the filter's encodings come out as
// the exact UTF-8 text, the file type follows the XML declaration unless
// forced, many files go one after another, unreadable ones are reported
// and skipped, and every deck of the corpus renders the same with and
// without stops at every break.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filter/entry_points.h"
#include "tests/wmlhost/program_runner.h"
#include "wmlhost/charset/deck_encoding.h"
#include "wmlhost/session/host_driver.h"
#include "wmlhost/text/render_deck.h"
#include "wmlhost/text/text_renderer.h"

namespace {

std::string Deck(const std::string& encoding, const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>\n<wml><card title=\"Test\"><p>" + body +
           "</p></card></wml>\n";
}

struct EncodedCase {
    const char* encoding;
    const char* bytes; /* the body in that encoding */
    const char* text;  /* what it says */
};
const EncodedCase kEncoded[] = {
    {"shift_jis", "\223\372\226{\214\352\202\314\203e\203L\203X\203g", "日本語のテキスト"},
    {"euc-jp", "\306\374\313\334\270\354\244\316\245\306\245\255\245\271\245\310", "日本語のテキスト"},
    {"iso-2022-jp", "\033$BF|K\1348l\033(B and ASCII \033$B:.:_\033(B", "日本語 and ASCII 混在"},
    {"big5", "\244\244\244\345\264\372\270\325", "中文測試"},
    {"gb2312", "\326\320\316\304\262\342\312\324", "中文测试"},
    {"euc-kr", "\307\321\261\271\276\356 \275\303\307\350", "한국어 시험"},
    {"windows-1251", "\317\360\350\342\345\362, \354\350\360", "Привет, мир"},
    {"koi8-r", "\360\322\311\327\305\324, \315\311\322", "Привет, мир"},
    {"windows-1250", "\216lu\235ou\350k\375 k\371\362", "Žluťoučký kůň"},
};

TEST(TextCommand, EachEncodingRendersToItsText) {
    for (const EncodedCase& c : kEncoded) {
        std::string path = TempFile(std::string(c.encoding) + ".wml", Deck(c.encoding, c.bytes));
        ProgramResult r = RunHost({"text", path});
        EXPECT_EQ(r.status, 0) << c.encoding << ": " << r.err;
        EXPECT_EQ(r.out, std::string("Test\n====\n") + c.text + "\n") << c.encoding;
        ProgramResult stopped = RunHost({"text", "--stop-every", "1", path});
        EXPECT_EQ(stopped.out, r.out) << c.encoding;
    }
}

TEST(TextCommand, ReferencesAndTheDeclarationInsideTheDeck) {
    // A reference in a Cyrillic deck comes in Unicode between the deck's own codes.
    std::string mixed = TempFile("mixed.wml", Deck("windows-1251", "\317\360&#x263A;&#1080;\350 &amp; co"));
    ProgramResult r = RunHost({"text", mixed});
    EXPECT_EQ(r.out, "Test\n====\nПр☺ии & co\n") << r.err;

    // A META declaration switches the filter by itself, whatever type the
    // host chose.
    std::string meta = TempFile("meta.wml", "<wml><head><meta http-equiv=\"Content-Type\" content=\"text/vnd.wap.wml; "
                                            "charset=koi8-r\"/></head><card><p>\360\322\311</p></card></wml>");
    ProgramResult m = RunHost({"text", meta});
    EXPECT_EQ(m.out, "При\n") << m.err;

    // Without a declaration the type must be forced.
    std::string bare = TempFile("bare-sjis.wml", "<wml><card><p>\202\240</p></card></wml>");
    EXPECT_EQ(RunHost({"text", "--type", "1160", bare}).out, "あ\n");
    EXPECT_NE(RunHost({"text", bare}).out, "あ\n");
}

TEST(TextCommand, ManyFilesOneAfterAnother) {
    std::string a = TempFile("a.wml", "<wml><card title=\"A\"><p>alpha</p></card></wml>");
    std::string b = TempFile("b.wml", Deck("koi8-r", "\360\322\311"));
    std::string missing = BuildPath("no-such-deck.wml");
    ProgramResult r = RunHost({"text", a, missing, b});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "==> " + a + " <==\nA\n=\nalpha\n\n==> " + b + " <==\nTest\n====\nПри\n");
    std::vector<std::string> err = SplitLines(r.err);
    ASSERT_EQ(err.size(), 1u) << r.err;
    EXPECT_NE(err[0].find(missing), std::string::npos) << err[0];

    ProgramResult one = RunHost({"text", a});
    EXPECT_EQ(one.status, 0);
    EXPECT_EQ(one.out, "A\n=\nalpha\n"); // no heading for a single file

    ProgramResult refused = RunHost({"text", "--type", "1152", a});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find(a), std::string::npos) << refused.err;

    ProgramResult usage = RunHost({"text", "--buffer-kb", "4", a});
    EXPECT_EQ(usage.status, 2);
    EXPECT_NE(usage.err.find("usage:"), std::string::npos);
}

TEST(TextCommand, TheExampleDecks) {
    std::string hello = std::string(WML_SOURCE_DIR) + "/examples/hello.wml";
    ProgramResult r = RunHost({"text", hello});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, ReadFileBytes(std::string(WML_SOURCE_DIR) + "/examples/hello.txt"));
    ProgramResult styled = RunHost({"text", "--style", hello});
    EXPECT_EQ(styled.out, ReadFileBytes(std::string(WML_SOURCE_DIR) + "/examples/hello-style.txt"));
}

TEST(TextCommand, EveryCorpusDeckRendersTheSameWithStopsAtEveryBreak) {
    std::vector<std::string> files = CorpusFiles();
    if (files.empty()) GTEST_SKIP() << "the shared corpus is not there (WML_SHARED_DIR)";
    std::string noText; // the notes the program must give, for the decks without any
    for (const std::string& f : files) {
        std::string bytes = ReadFileBytes(f);
        DriveOptions o;
        o.fileType = FileTypeForDeck(bytes);
        bool ok = false;
        std::string straight = RenderDeck(&VwGetRtns, bytes, o, TextOptions{}, &ok);
        EXPECT_TRUE(ok) << f;
        if (straight.empty()) noText += "wmlhost: " + f + ": no text in it (is it a WML deck?)\n";
        o.stopEvery = 1;
        TextOptions styled;
        styled.style = true;
        EXPECT_EQ(RenderDeck(&VwGetRtns, bytes, o, TextOptions{}, &ok), straight) << f;
        EXPECT_TRUE(ok) << f;
        o.stopEvery = 0;
        std::string withStyle = RenderDeck(&VwGetRtns, bytes, o, styled);
        o.stopEvery = 3;
        EXPECT_EQ(RenderDeck(&VwGetRtns, bytes, o, styled), withStyle) << f;
    }
    // And through the program, all at once.
    std::vector<std::string> args = {"text"};
    args.insert(args.end(), files.begin(), files.end());
    ProgramResult r = RunHost(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, noText);
    args.insert(args.begin() + 1, {"--stop-every", "1"});
    EXPECT_EQ(RunHost(args).out, r.out);
}

} // namespace

namespace {

TEST(TextCommand, PreformattedTextLinksInCellsAndImagesTheMeasureMissed) {
    const std::string deck = "<wml><card title=\"P\"><pre>a\tb  c\n  indented\n</pre>"
                             "<p>x <a href=\"#y\">in a\n link</a> <img src=\"s.png\"/></p>"
                             "<table columns=\"2\"><tr><td><a href=\"t.wml\">cell link</a></td>"
                             "<td><img alt=\"pic\" src=\"p.png\"/></td></tr></table></card></wml>";
    bool ok = false;
    std::string text = RenderDeck(&VwGetRtns, deck, DriveOptions{}, TextOptions{}, &ok);
    EXPECT_TRUE(ok);
    // The pre-scan measures the image's cell as almost nothing; the column
    // still holds its label, and the first column takes the rest.
    // The preformatted lines stand apart, a blank line on either side.
    EXPECT_EQ(text, "P\n=\n"
                    "\n"
                    "a\tb  c\n"
                    "  indented\n"
                    "\n"
                    "x in a link <#y> [image: s.png]\n"
                    "\n"
                    "cell link <t.wml>" +
                        std::string(51, ' ') + "[image: pic]\n");
}

} // namespace
