// The renderer's short way for characters (a code that needs only its
// place goes into a run, appended before anything else happens) against
// the long way every character can take: the text renderer with its
// character routine replaced by the long way must write the very same
// bytes. Decks that mix ASCII with wide, combining and control characters,
// tabs, references beyond the BMP and lines that end at the width, in the
// charsets the filter announces (the Unicode set, a double-byte set,
// Latin-1, the UTF-8 mode), with every text option; every deck the tests
// have and random ones; and call sequences no deck makes (lone surrogates,
// a byte order mark, UTF-8 cut short, code 0, a run longer than the short
// way holds).
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/host_call.h"
#include "filter/entry_points.h"
#include "tests/support/decks.h"
#include "tests/support/random_decks.h"
#include "wmlhost/charset/code_converter.h"
#include "wmlhost/charset/deck_encoding.h"
#include "wmlhost/render/renderer_routines.h"
#include "wmlhost/session/host_driver.h"
#include "wmlhost/streams/memory_stream.h"
#include "wmlhost/text/text_renderer.h"

using namespace wml;

namespace {

/* A text renderer whose characters all take the long way. */
class LongWayText : public TextRenderer {
public:
    using TextRenderer::TextRenderer;
    void Install(VwSetSoRtnFn setSoRtn, VwSetUserFn setUser, ::ProcRecord* rec) override {
        TextRenderer::Install(setSoRtn, setUser, rec);
        setSoRtn(WML_RTN_EMIT_CHAR, RendererRoutines<TextRenderer>::P(&RendererRoutines<TextRenderer>::EmitCharLongWay),
                 rec);
    }
};

template <typename Renderer>
std::string Render(const std::string& deck, int16_t type, const DriveOptions& base, const TextOptions& text) {
    Renderer renderer(text);
    MemoryStream stream(deck);
    DriveOptions o = base;
    o.fileType = type;
    DriveDocument(&VwGetRtns, renderer, stream.Host(), o);
    return renderer.Text();
}

/* The deck both ways, under each of the text options and drive options
** that change what a character goes through. */
void ExpectSameBothWays(const std::string& deck, int16_t type, const std::string& what) {
    TextOptions plain, narrow, styled, unwrapped;
    narrow.width = 9;
    styled.style = true;
    unwrapped.width = 0;
    for (const TextOptions& text : {plain, narrow, styled, unwrapped})
        for (uint32_t stopEvery : {0u, 1u}) {
            DriveOptions o;
            o.actions = true;
            o.utf8 = Utf8ModeForDeck(deck);
            o.stopEvery = stopEvery;
            EXPECT_EQ(Render<TextRenderer>(deck, type, o, text), Render<LongWayText>(deck, type, o, text))
                << what << ", width " << text.width << (text.style ? ", styled" : "") << ", stop every " << stopEvery;
        }
}

std::string Deck(const char* prolog, const std::string& body) {
    return std::string(prolog) + "<wml><card id=\"a\" title=\"T&#x9;itle &#x65E5;\">" + body +
           "</card><card id=\"b\"><p>next &#1; card</p></card></wml>\n";
}

TEST(DirectChars, DecksMixingCharactersGiveTheSameTextBothWays) {
    const std::string mixed =
        "<p>plain words that run on past the width of a narrow line, wide &#x65E5;&#x672C;&#x8A9E; and "
        "cafe&#x301; combined, controls &#1;&#x7F;&#x9B; here, a tab&#9;there, a rocket &#x1F680; "
        "and <b>bold <i>italic</i></b> <u>under</u> text.</p>"
        "<p align=\"center\">centred 123456789 12345678 abcdefghi</p>"
        "<p align=\"right\">right aligned at the width 123456789</p>"
        "<p>line one<br/>line two&#10;three</p>"
        "<pre>  pre\tformatted   kept\n  lines</pre>"
        "<p><a href=\"#b\">a link's text</a> then <img src=\"i.png\" alt=\"alt &#x65E5;\"/></p>"
        "<p><table columns=\"2\"><tr><td>cell &#x65E5;</td><td>another cell of words</td></tr>"
        "<tr><td>x&#9;y</td><td>&#1;</td></tr></table></p>"
        "<p>Name: <input name=\"n\" value=\"abc\"/> Pass: <input name=\"p\" type=\"password\" value=\"s3 cret\"/>"
        " <select name=\"s\"><option value=\"1\">one</option><option value=\"2\">two</option></select> "
        "$(unset) set</p>";
    struct Case {
        const char* what;
        std::string deck;
        int16_t type;
    };
    const Case cases[] = {
        {"us-ascii (the Unicode set)", Deck("<?xml version=\"1.0\" encoding=\"us-ascii\"?>\n", mixed), 1151},
        {"Latin-1", Deck("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n", mixed + "<p>caf\xe9 \xa0 \xff</p>"),
         1151},
        {"a byte set", Deck("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n", mixed + "<p>\xcf\xf0\xe8 \x98</p>"),
         1157},
        {"Shift-JIS pairs and its ASCII half",
         Deck("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n", mixed + "<p>\x93\xfa\x96\x7b \\ ~ \xb1\xb2</p>"),
         1160},
        {"UTF-8 sequences",
         Deck("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n",
              mixed + "<p>\xd0\x9f\xd1\x80\xd0\xb8 \xe6\x97\xa5 \xf0\x9f\x9a\x80 \xc3</p>"),
         1151},
    };
    for (const Case& c : cases) ExpectSameBothWays(c.deck, c.type, c.what);
}

TEST(DirectChars, EveryTestDeckAndRandomDecksGiveTheSameTextBothWays) {
    for (const ::Deck& d : AllDecks()) ExpectSameBothWays(d.bytes, d.type, d.name);
    std::mt19937 rng(2024);
    for (int k = 0; k < 60; ++k) {
        std::string deck = RandomDeck(rng);
        ExpectSameBothWays(deck, kRandomDeckTypes[static_cast<size_t>(k) % 11], "random deck " + std::to_string(k));
    }
}

/* Character codes handed straight to the routines, as no deck hands them. */
struct Calls {
    wml::ProcRecord* rec = RecordOf(VwAllocProc());
    TextRenderer text;
    explicit Calls(bool longWay, TextOptions o = {}) : text(o) {
        text.Install(&VwSetSoRtn, &VwSetUser, rec);
        if (longWay)
            VwSetSoRtn(WML_RTN_EMIT_CHAR,
                       RendererRoutines<TextRenderer>::P(&RendererRoutines<TextRenderer>::EmitCharLongWay), rec);
    }
    ~Calls() { VwFreeProc(rec); }
    Calls(const Calls&) = delete;
    Calls& operator=(const Calls&) = delete;
};

TEST(DirectChars, CodesNoDeckHandsOverGiveTheSameTextBothWays) {
    enum : uint32_t { PARA = 0x10000, CHARSET = 0x20000, TITLE = 0x30000, TITLE_END = 0x30001 };
    /* Codes are taken under UTF-8, Unicode, a byte set and a double-byte set. */
    const uint32_t sets[] = {HOST_UTF8, HOST_UNICODE, 0x14E30100u, 0x13A40000u};
    struct Case {
        const char* what;
        std::vector<uint32_t> calls; /* codes, or a paragraph break, a charset, a card with a title */
    };
    std::vector<uint32_t> longRun;
    for (int k = 0; k < 300; ++k) longRun.push_back(k % 7 == 6 ? U' ' : U'a' + static_cast<uint32_t>(k % 26));
    const Case cases[] = {
        {"a byte order mark first, under UTF-8", {CHARSET | 0, 0xEF, 0xBB, 0xBF, 'a', 0xEF, 0xBB, 0xBF, 'b'}},
        {"a byte order mark after ASCII, under UTF-8", {CHARSET | 0, 'a', 0xEF, 0xBB, 0xBF, 'b'}},
        {"a byte order mark first, under Unicode", {0xFEFF, 'a', 0xFEFF}},
        {"lone surrogates and pairs", {'a', 0xD800, 'b', 0xDC00, 'c', 0xD83D, 0xDE80, 'd', 0xD83D}},
        {"a surrogate's half before a break", {'a', 0xD83D, PARA, 0xDE80, 'b'}},
        {"UTF-8 cut short by ASCII, a break, a charset",
         {CHARSET | 0, 'x', 0xE6, 'a', 0xE6, 0x97, PARA, 0x97, 'b', 0xE6, CHARSET | 1, 'c', 0x4E00}},
        {"UTF-8 bytes out of range", {CHARSET | 0, 'a', 0x100, 'b', 0xFF, 'c'}},
        {"code 0 is nothing", {'a', 0, 'b', CHARSET | 0, 0, 'c', CHARSET | 2, 0, 'd'}},
        {"controls", {'a', 1, 0x1F, 0x7F, 0x9B, '\t', '\n', 'b', PARA}},
        {"byte sets, then back",
         {CHARSET | 2, 'a', 0xE9, 0x98, 0xFF, 0xE9, 'b', CHARSET | 3, 0x8140, 0x5C, 0x7E, 'x', 0x93FA, 0x93FA, 0xB1,
          0x5C, CHARSET | 1, 0xE9, 'c'}},
        {"in a title", {TITLE, 'n', 0x65E5, 1, 'x', PARA, 'y', TITLE_END, 'a', 'b'}},
        {"a run longer than the short way holds", longRun},
    };
    TextOptions narrow;
    narrow.width = 7;
    for (const Case& c : cases)
        for (const TextOptions& options : {TextOptions{}, narrow}) {
            std::string out[2];
            for (int way = 0; way < 2; ++way) {
                Calls r(way == 1, options);
                for (uint32_t call : c.calls) {
                    if (call == PARA) {
                        CallHost<WML_RTN_EMIT_BREAK>(r.rec, 1u, 0u);
                    } else if ((call & 0xFFFF0000u) == CHARSET) {
                        CallHost<WML_RTN_SET_CHARSET>(r.rec, sets[call & 0xFF]);
                    } else if (call == TITLE) {
                        WmlCardMarkRecord card = {6};
                        CallHost<WML_RTN_MARK_BEGIN>(r.rec, WML_MARK_CARD, 0x40u, static_cast<void*>(&card));
                    } else if (call == TITLE_END) {
                        CallHost<WML_RTN_MARK_END>(r.rec, WML_MARK_CARD, 0x40u);
                    } else {
                        CallHost<WML_RTN_EMIT_CHAR>(r.rec, static_cast<uint16_t>(call));
                    }
                }
                out[way] = r.text.Text();
            }
            EXPECT_EQ(out[0], out[1]) << c.what << ", width " << options.width;
            EXPECT_FALSE(out[0].empty()) << c.what;
        }
}

} // namespace
