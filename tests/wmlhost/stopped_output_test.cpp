// What a reader sees must not depend on where the host stops the filter:
// the web page and the styled text of every deck of the repository and the
// corpus, and of 500 decks put together at random, are byte for byte the
// same read straight and stopped at every first, second and third break.
// Stops move the filter's announcements of format and charset around, so
// this is where a format that a stopped read announces differently from a
// straight one shows.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "filter/entry_points.h"
#include "tests/support/decks.h"
#include "tests/support/random_decks.h"
#include "wmlhost/charset/deck_encoding.h"
#include "wmlhost/html/render_page.h"
#include "wmlhost/text/render_deck.h"

namespace {

struct Outputs {
    std::string page;
    std::string text;
};

Outputs Read(const std::string& deck, int16_t type, uint32_t stopEvery) {
    DriveOptions options;
    options.fileType = type;
    options.utf8 = Utf8ModeForDeck(deck); /* as the commands decide it */
    options.stopEvery = stopEvery;
    TextOptions style;
    style.style = true;
    return {RenderPage(&VwGetRtns, deck, "deck.wml", options), RenderDeck(&VwGetRtns, deck, options, style)};
}

void ExpectTheSameStopped(const std::string& name, const std::string& deck, int16_t type) {
    const Outputs straight = Read(deck, type, 0);
    for (uint32_t every : {1u, 2u, 3u}) {
        const Outputs stopped = Read(deck, type, every);
        EXPECT_EQ(stopped.page, straight.page) << name << " html, stopped every " << every;
        EXPECT_EQ(stopped.text, straight.text) << name << " text --style, stopped every " << every;
    }
}

TEST(StoppedOutput, LinksAcrossStopsTheSame) {
    const char* const decks[] = {
        "<wml><card><p><u>a <a href=\"x\">l</a><br/>b</u></p></card></wml>",
        "<wml><card><p><a href=\"x\">a<br/>b</a> c</p></card></wml>",
        "<wml><card><p><a href=\"x\"><u>a</u><br/>b</a><br/>c</p></card></wml>",
        "<wml><card><p><b><a href=\"x\">a<br/><i>b</i></a></b></p></card><card><p>c</p></card></wml>",
    };
    for (const char* deck : decks) ExpectTheSameStopped(deck, deck, 1151);
}

TEST(StoppedOutput, EveryDeckTheSameStoppedOrNot) {
    for (const Deck& d : AllDecks()) ExpectTheSameStopped(d.name, d.bytes, d.type);
}

TEST(StoppedOutput, RandomDecksTheSameStoppedOrNot) {
    std::mt19937 rng(2020);
    for (int round = 0; round < 500; ++round) {
        const std::string deck = RandomDeck(rng);
        const int16_t type = kRandomDeckTypes[rng() % 11];
        ExpectTheSameStopped("round " + std::to_string(round) + " type " + std::to_string(type) + ":\n" + deck, deck,
                             type);
    }
}

} // namespace
