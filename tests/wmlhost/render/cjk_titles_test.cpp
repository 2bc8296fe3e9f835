// Titles and alt texts in the double-byte charsets, as the renderers show
// them: the filter hands a value's double-byte characters over as their
// two bytes, and the host reads them back as those characters. The corpus
// holds six decks with one card title in each of the six such encodings.
#include <gtest/gtest.h>

#include <string>

#include "filter/entry_points.h"
#include "tests/support/decks.h"
#include "wmlhost/charset/deck_encoding.h"
#include "wmlhost/html/render_page.h"
#include "wmlhost/text/render_deck.h"

namespace {

std::string Text(const std::string& deck, int16_t type) {
    DriveOptions options;
    options.fileType = type;
    options.utf8 = Utf8ModeForDeck(deck);
    return RenderDeck(&VwGetRtns, deck, options);
}

TEST(CjkTitles, AltTextsAndTitlesInEveryDoubleByteType) {
    struct Case {
        int16_t type;
        std::string deck;
        const char* shown;
    };
    const Case cases[] = {
        {1160, "<wml><card title=\"\x93\x56\x8b\x43\"><p><img src=\"i\" alt=\"\x93\x56\"/></p></card></wml>",
         "天気\n====\n[image: 天]"},
        {1161, "<wml><card title=\"\xc5\xb7\xb5\xa4\"><p>x</p></card></wml>", "天気\n====\nx"},
        {1159, "<wml><card title=\"\x1b$BE75$\x1b(B\"><p>x</p></card></wml>", "天気\n====\nx"},
        {1156, "<wml><card title=\"\xca\xe4\xc8\xeb\"><p><a href=\"#c\" title=\"\xca\xe4\">x</a></p></card></wml>",
         "输入\n===="},
        {1154, "<wml><card title=\"\xa4\xd1\xae\xf0\"><p>x</p></card></wml>", "天氣\n====\nx"},
        {1162, "<wml><card title=\"\xc7\xd1\xb1\xdb\"><p>x</p></card></wml>", "한글\n====\nx"},
    };
    for (const Case& c : cases) EXPECT_EQ(Text(c.deck, c.type).rfind(c.shown, 0), 0u) << Text(c.deck, c.type);
}

TEST(CjkTitles, TheCorpusDecksShowTheirTitles) {
    int seen = 0;
    for (const Deck& d : CorpusDecks()) {
        if (d.name.rfind("derived-", 0) != 0 || d.name.find("-wmlbrowser-utf-8") == std::string::npos) continue;
        ++seen;
        const std::string text = Text(d.bytes, FileTypeForDeck(d.bytes));
        const std::string title = text.substr(0, text.find('\n'));
        /* 输 and 码 are written as references, which only some of the
        ** charsets can carry; 入密 stand as characters in every one. */
        EXPECT_NE(title.find("入密"), std::string::npos) << d.name << ": " << title;
        EXPECT_EQ(title.find("\xef\xbf\xbd"), std::string::npos) << d.name << ": " << title;
    }
    if (seen == 0) GTEST_SKIP() << "no corpus (WML_SHARED_DIR)";
    EXPECT_EQ(seen, 6);
}

} // namespace
