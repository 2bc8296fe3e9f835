// UTF-8 decks as text, through the filter's UTF-8 mode, which the text
// command turns on for a deck that is UTF-8: every byte reaches the
// renderer, which decodes the sequences. Whole decks in Cyrillic, CJK and
// emoji beyond the BMP, in titles, links, alt texts, tables and
// preformatted text; ill-formed input as one U+FFFD per maximal subpart;
// Latin-1 left exactly as it was; references next to bytes; the same text
// when every break stops the read; and the real UTF-8 decks of the corpus,
// readable.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/host_call.h"
#include "filter/entry_points.h"
#include "tests/support/decks.h"
#include "tests/wmlhost/program_runner.h"
#include "wmlhost/charset/deck_encoding.h"
#include "wmlhost/session/host_driver.h"
#include "wmlhost/text/render_deck.h"
#include "wmlhost/text/text_renderer.h"

using namespace wml;

namespace {

std::string Render(const std::string& deck, uint32_t stopEvery, const TextOptions& text = {}) {
    DriveOptions o;
    o.fileType = FileTypeForDeck(deck);
    o.stopEvery = stopEvery;
    o.utf8 = Utf8ModeForDeck(deck);
    bool ok = false;
    std::string out = RenderDeck(&VwGetRtns, deck, o, text, &ok);
    EXPECT_TRUE(ok);
    return out;
}

/* The text of a deck, checked to be the same with a stop at every break. */
std::string TextOf(const std::string& deck, const TextOptions& text = {}) {
    std::string straight = Render(deck, 0, text);
    EXPECT_EQ(Render(deck, 1, text), straight) << deck;
    return straight;
}

std::string Card(const std::string& title, const std::string& body, const char* prolog = "") {
    return std::string(prolog) + "<wml><card title=\"" + title + "\"><p>" + body + "</p></card></wml>\n";
}

const char* kUtf8 = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

/* The characters of a UTF-8 text above U+007F and below U+0100: what a
** deck of UTF-8 shows when read as Latin-1. */
std::string Latin1Left(const std::string& utf8) {
    std::string found;
    for (size_t i = 0; i + 1 < utf8.size(); ++i) {
        uint8_t b = static_cast<uint8_t>(utf8[i]);
        if (b == 0xC2 || b == 0xC3) found += utf8.substr(i, 2);
    }
    return found;
}

TEST(Utf8Text, DecksInEachScriptComeOutWhole) {
    const struct {
        const char* title;
        const char* body;
        const char* text;
    } kCases[] = {
        {"Дом", "Дельта и вода.<br/>Съешь же ещё булок", "Дом\n===\nДельта и вода.\nСъешь же ещё булок\n"},
        {"中国", "中文テスト 테스트", "中国\n====\n中文テスト 테스트\n"},
        {"📖 Diary", "smile 🙂 and 🙈!", "📖 Diary\n========\nsmile 🙂 and 🙈!\n"},
        {"Αθήνα", "«Ελληνικά» и עברית", "Αθήνα\n=====\n«Ελληνικά» и עברית\n"},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(TextOf(Card(c.title, c.body, kUtf8)), c.text);
        // No declaration at all reads the same.
        EXPECT_EQ(TextOf(Card(c.title, c.body)), c.text);
    }
    // A META declaration of utf-8 gives the filter's Unicode charset too.
    std::string meta = "<wml><head><meta http-equiv=\"Content-Type\" content=\"text/vnd.wap.wml; "
                       "charset=utf-8\"/></head><card><p>Дельта 中文 🙂</p></card></wml>";
    EXPECT_EQ(TextOf(meta), "Дельта 中文 🙂\n");
}

TEST(Utf8Text, LinksImagesStylesAndTablesToo) {
    std::string deck = Card("Т", "<b>Дом</b> и <a href=\"дом.wml\">вода</a> <img src=\"a.png\" alt=\"Фото\"/>", kUtf8);
    EXPECT_EQ(TextOf(deck), "Т\n=\nДом и вода <дом.wml> [image: Фото]\n");
    TextOptions styled;
    styled.style = true;
    EXPECT_EQ(TextOf(deck, styled), "Т\n=\n*Дом* и вода <дом.wml> [image: Фото]\n");

    std::string table = std::string(kUtf8) + "<wml><card><table columns=\"2\"><tr><td>Дом</td><td>вода</td></tr>"
                                             "<tr><td>中文</td><td>🙂</td></tr></table></card></wml>";
    std::string text = TextOf(table);
    EXPECT_EQ(Latin1Left(text), "") << text;
    std::vector<std::string> lines = SplitLines(text);
    ASSERT_EQ(lines.size(), 2u) << text;
    EXPECT_EQ(lines[0].rfind("Дом ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[0].substr(lines[0].size() - std::strlen("вода")), "вода");
    EXPECT_EQ(lines[1].rfind("中文 ", 0), 0u) << lines[1];

    std::string pre = Card("Пре", "<pre>\tДом\n  中文 🙂</pre>", kUtf8);
    EXPECT_EQ(TextOf(pre), "Пре\n===\n\n\tДом\n  中文 🙂\n");
}

TEST(Utf8Text, IllFormedInputIsOneReplacementPerMaximalSubpart) {
    const std::string R = "\xEF\xBF\xBD";
    const struct {
        const char* what;
        std::string in, out;
    } cases[] = {
        {"a sequence cut by the next character",
         "\xD1"
         "x \xE8\xAA"
         "y \xF0\x9F\x98"
         "z",
         R + "x " + R + "y " + R + "z"},
        {"lone continuation bytes", "\x80\xBF", R + R},
        {"overlong forms", "\xC0\xAF \xE0\x80\xAF", R + R + " " + R + R + R},
        {"a surrogate", "\xED\xA0\x80", R + R + R},
        {"above U+10FFFF", "\xF4\x90\x80\x80", R + R + R + R},
        {"bytes that start nothing", "\xF5\xFE\xFF", R + R + R},
        {"a good character after a bad lead", "\xC3\xC3\xA9", R + "é"},
        {"cut off by the end of the paragraph", "a\xE6\x97", "a" + R},
    };
    for (const auto& c : cases) EXPECT_EQ(TextOf(Card("x", c.in, kUtf8)), "x\n=\n" + c.out + "\n") << c.what;
}

TEST(Utf8Text, ALeadingByteOrderMarkIsNoCharacter) {
    EXPECT_EQ(TextOf(std::string("<wml><card>\xEF\xBB\xBF") + "Д \xEF\xBB\xBF</card></wml>"), "Д \uFEFF\n");
}

TEST(Utf8Text, Latin1DecksStayAsTheyWere) {
    std::string deck = Card("Caf\xE9 \x93"
                            "Bon\x94",
                            "Sm\xF8rbr\xF8"
                            "d p\xE5 \xE9n gang, \xABtr\xE8s\xBB. "
                            "\xC9t\xE9 \x96 l\x92"
                            "hiver\x85");
    EXPECT_EQ(TextOf(deck), "Café  Bon\n"
                            "=========\n"
                            "Smørbrød på én gang, «très». Été – l’hiver…\n");

    // The Latin-1 decks of the corpus: every character beyond ASCII they
    // show is one of Latin-1's, nothing merged, nothing replaced.
    if (CorpusFiles().empty()) GTEST_SKIP() << "the shared corpus is not there (WML_SHARED_DIR)";
    for (const char* name :
         {"poetikon-naermere.wml", "poetikon-setninger.wml", "poetikon-hjerte-03.wml", "poetikon-tac-program.wml",
          "klubitus-bileet.wml", "klubitus-tanaan.wml", "wmlbrowser-encodings-character-encoding.wml"}) {
        std::string text = TextOf(ReadFileBytes(CorpusDir() + "/" + name));
        for (size_t i = 0; i < text.size(); ++i) {
            uint8_t b = static_cast<uint8_t>(text[i]);
            ASSERT_TRUE(b < 0xC0 || b == 0xC2 || b == 0xC3) << name << " at " << i;
        }
        EXPECT_EQ(text.find("\xEF\xBF\xBD"), std::string::npos) << name;
    }
    std::string naermere = TextOf(ReadFileBytes(CorpusDir() + "/poetikon-naermere.wml"));
    EXPECT_EQ(naermere.rfind("Nærmere\n=======\n", 0), 0u);
    EXPECT_NE(naermere.find("Du lå i Akerselva"), std::string::npos);
    EXPECT_NE(naermere.find("Øynene mine er dine øyne..."), std::string::npos);
    std::string bileet = TextOf(ReadFileBytes(CorpusDir() + "/klubitus-bileet.wml"));
    EXPECT_NE(bileet.find("\njärvenpää\n"), std::string::npos);
    EXPECT_NE(bileet.find("\njyväskylä\n"), std::string::npos);
}

TEST(Utf8Text, ReferencesNextToBytes) {
    // In the UTF-8 mode a reference comes under the host's Unicode set, a
    // character of its own: it never joins the bytes around it (&#xD0;
    // before a lone 0xBF is Ð and a replacement, not п).
    EXPECT_EQ(TextOf(Card("x", "&#xD0;\xBF &#1044;\xD0\x94 \xD0\x94&rdquo; &#233;t&#233;", kUtf8)),
              "x\n=\nÐ\xEF\xBF\xBD ДД Д” été\n");
    // Under another charset each reference comes on its own between two
    // switches, and never merges.
    EXPECT_EQ(TextOf(Card("x", "&#xD0;&#xBF; \xCF\xF0&#xD0;\xE8", "<?xml version=\"1.0\" encoding=\"windows-1251\"?>")),
              "x\n=\nÐ¿ ПрÐи\n");
}

TEST(Utf8Text, TheCorpusUtf8DecksAreReadable) {
    if (CorpusFiles().empty()) GTEST_SKIP() << "the shared corpus is not there (WML_SHARED_DIR)";
    const struct {
        const char* name;
        std::vector<const char*> words;
    } kDecks[] = {
        {"diary-index.wml",
         {"📖 My Diary\n===========\n", "📜 View Entries <view_entries.wml>", "✍️ Add New Entry <add_entry.wml>",
          "Search Entries <search_entries.wml>"}},
        {"lubitel-index.wml", {"Приветствую на моём WAP сайте!", "Вот ты и в главном меню"}},
        {"apoo-sample-utf-8.wml", {"Дельта Delta"}},
        {"wmlbrowser-encodings-utf-8.wml", {"输入", "用户手机", "访问的网", "确定"}},
    };
    for (const auto& d : kDecks) {
        std::string bytes = ReadFileBytes(CorpusDir() + "/" + d.name);
        if (bytes.empty()) GTEST_SKIP() << "the shared corpus is not there";
        std::string text = TextOf(bytes);
        for (const char* w : d.words) EXPECT_NE(text.find(w), std::string::npos) << d.name << ": " << w << "\n" << text;
    }
    // Every deck of the corpus that the text command reads as UTF-8 comes
    // out without a single replacement character.
    size_t utf8Decks = 0;
    for (const Deck& d : CorpusDecks()) {
        if (!Utf8ModeForDeck(d.bytes)) continue;
        ++utf8Decks;
        std::string text = TextOf(d.bytes);
        EXPECT_EQ(text.find("\xEF\xBF\xBD"), std::string::npos) << d.name << "\n" << text;
        EXPECT_EQ(Latin1Left(text), "") << d.name << "\n" << text;
    }
    EXPECT_GE(utf8Decks, 5u);
}

TEST(Utf8Text, TheExampleDeckThroughTheProgram) {
    std::string deck = std::string(WML_SOURCE_DIR) + "/examples/dom-utf-8.wml";
    const char* text = "📖 Дом\n======\nДельта и вода, 中文 и 🙂.\nПривет, мир!\n";
    ProgramResult r = RunHost({"text", deck});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, text);
    EXPECT_EQ(RunHost({"text", "--stop-every", "1", deck}).out, text);
    // Forced off, the deck reads as the filter reads plain decks without
    // the mode: byte by byte under the host's default set.
    ProgramResult off = RunHost({"text", "--no-utf8", deck});
    EXPECT_EQ(off.status, 0) << off.err;
    EXPECT_EQ(off.out.find("Привет"), std::string::npos);
    // A trace is as the filter has it unless the mode is asked for.
    EXPECT_EQ(RunHost({"trace", deck}).out.find("SOSetCharset 0x55544638"), std::string::npos);
    EXPECT_NE(RunHost({"trace", "--utf8", deck}).out.find("SOSetCharset 0x55544638"), std::string::npos);
}

/* ---- the renderer's runs, call by call ---- */

struct Calls {
    wml::ProcRecord* rec = RecordOf(VwAllocProc());
    TextRenderer text;
    explicit Calls(TextOptions o = {}) : text(o) { text.Install(&VwSetSoRtn, &VwSetUser, rec); }
    ~Calls() { VwFreeProc(rec); }
    void Chars(std::initializer_list<uint16_t> codes) {
        for (uint16_t c : codes) CallHost<WML_RTN_EMIT_CHAR>(rec, c);
    }
    void Bold(bool on) { CallHost<WML_RTN_SET_PROPERTY>(rec, 8u, 2u, on ? 1u : 0u, 0u); }
    void Charset(uint32_t id) { CallHost<WML_RTN_SET_CHARSET>(rec, id); }
};

TEST(Utf8Text, WhatASequenceSurvivesAndWhatEndsIt) {
    TextOptions o;
    o.style = true;
    Calls c(o);
    const uint16_t P[] = {0xD0, 0x9F}; /* П */
    c.Charset(HOST_UTF8);
    // What a resumed read announces again leaves a sequence whole.
    c.Bold(true);
    c.Chars({P[0]});
    c.Bold(true);
    c.Charset(HOST_UTF8);
    c.Chars({P[1], ' '});
    // A real change of style ends it: its byte is one replacement, and the
    // rest is a lone continuation byte.
    c.Bold(false);
    c.Chars({P[0]});
    c.Bold(true);
    c.Chars({P[1], ' '});
    c.Bold(false);
    // So does a charset switch, and a reference under the Unicode set in
    // between is a character of its own.
    c.Chars({P[0]});
    c.Charset(HOST_UNICODE);
    c.Chars({0x201D});
    c.Charset(HOST_UTF8);
    c.Chars({P[1]});
    // A card's title is an attribute value, its bytes decoded the same way.
    WmlCardMarkRecord card = {6};
    CallHost<WML_RTN_EMIT_SPECIAL_CHAR>(c.rec, 4u);
    CallHost<WML_RTN_MARK_BEGIN>(c.rec, WML_MARK_CARD, 0x40u, static_cast<void*>(&card));
    c.Chars({0xD0, 0x94});
    CallHost<WML_RTN_EMIT_BREAK>(c.rec, 1u, 0u);
    CallHost<WML_RTN_MARK_END>(c.rec, WML_MARK_CARD, 0x40u);
    c.Chars({0xD0, 'x'});
    CallHost<WML_RTN_EMIT_BREAK>(c.rec, 2u, 0u);
    EXPECT_EQ(c.text.Text(), "*П* \uFFFD*\uFFFD* \uFFFD”\uFFFD\n"
                             "\n"
                             "Д\n"
                             "=\n"
                             "\uFFFDx\n");

    // A sequence still in hand when the text is asked for, in a table the
    // document never ended, is one replacement, not lost.
    Calls open;
    open.Charset(HOST_UTF8);
    CallHost<WML_RTN_TABLE_BEGIN>(open.rec);
    open.Chars({'a'});
    CallHost<WML_RTN_EMIT_BREAK>(open.rec, 20u, 0u);
    open.Chars({'b'});
    CallHost<WML_RTN_EMIT_BREAK>(open.rec, 19u, 0u);
    open.Chars({'c'});
    CallHost<WML_RTN_EMIT_BREAK>(open.rec, 20u, 0u);
    open.Chars({0xD0, 0x94, 0xD0});
    std::vector<std::string> lines = SplitLines(open.text.Text());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].rfind("c", 0), 0u);
    EXPECT_EQ(lines[1].substr(lines[1].size() - 5), "Д\uFFFD");
}

} // namespace
