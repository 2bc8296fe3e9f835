// Decks put together at random from markup fragments, stray bytes and
// encoding controls, in every file type: no input may make a read fault
// (the sanitizer build catches any bad access), every read must finish the
// document, and stopping at breaks must not change what the host receives.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "filter/entry_points.h"
#include "tests/support/proc_fixture.h"
#include "wmlhost/trace/trace_deck.h"

namespace {

const char* const kFragments[] = {
    "<wml>",
    "</wml>",
    "<card>",
    "<card title=\"T&amp;t\">",
    "</card>",
    "<head>",
    "</head>",
    "<p>",
    "<p align=center>",
    "<p align='right'>",
    "</p>",
    "<br/>",
    "<br>",
    "<b>",
    "</b>",
    "<i>",
    "</i>",
    "<u>",
    "</u>",
    "<big>",
    "<small>",
    "<em>",
    "<strong>",
    "</strong>",
    "<pre>",
    "</pre>",
    "<a href=\"#x\">",
    "<a href=x/y title=z>",
    "</a>",
    "<img src=\"i.png\" alt=\"A\" width=\"12\" height=\"3\"/>",
    "<img src=q width=50% height=1in>",
    "<table columns=\"2\">",
    "<table columns=70>",
    "<table>",
    "</table>",
    "<tr>",
    "</tr>",
    "<td>",
    "</td>",
    "<select>",
    "<option>",
    "</option>",
    "</select>",
    "<meta http-equiv=\"Content-Type\" content=\"text/vnd.wap.wml; charset=shift_jis\"/>",
    "<meta http-equiv=content-type content=charset=iso-2022-jp>",
    "<!-- c -->",
    "<!DOCTYPE wml \"a>b\">",
    "<?xml version=\"1.0\"?>",
    "</>",
    "<>",
    "<",
    ">",
    "/",
    "/>",
    "$",
    "$$",
    "&",
    "&amp;",
    "&lt",
    "&nbsp;",
    "&#65;",
    "&#x263a;",
    "&#;",
    "&bogus",
    "\"",
    "'",
    "=",
    " ",
    "\t",
    "\r\n",
    "\n",
    "text",
    "more words ",
    "\x1b$B",
    "\x1b(B",
    "\x1b$)C",
    "\x0e",
    "\x0f",
    "\x1bN",
    "\x1b",
    "\x82\xa0",
    "\xa4\xa2",
    "\xff",
    "\x80",
    "\x00",
};
const int16_t kTypes[] = {1151, 1163, 1160, 1161, 1159, 1154, 1155, 1156, 1162, 1157, 1158};

std::string RandomDeck(std::mt19937& rng) {
    std::string deck;
    int pieces = static_cast<int>(rng() % 120);
    const size_t count = sizeof kFragments / sizeof kFragments[0];
    for (int i = 0; i < pieces; ++i) {
        if (rng() % 8 == 0) {
            deck.push_back(static_cast<char>(rng() & 0xFF));
            continue;
        }
        const char* f = kFragments[rng() % count];
        if (f[0] == 0)
            deck.push_back('\0');
        else
            deck += f;
    }
    return deck;
}

TEST(RandomInput, EveryDeckFinishesAndStopsChangeNothing) {
    std::mt19937 rng(1151);
    for (int round = 0; round < 1500; ++round) {
        std::string deck = RandomDeck(rng);
        DriveOptions o;
        o.fileType = kTypes[rng() % 11];
        o.bufferKb = 1 + rng() % 2;
        std::vector<std::string> straight = SplitLines(TraceDeck(&VwGetRtns, deck, o));
        ASSERT_GE(straight.size(), 3u) << "round " << round;
        EXPECT_EQ(straight[straight.size() - 2], "SOEmitBreak 2 0") << "round " << round;
        o.stopEvery = 1 + rng() % 3;
        std::vector<std::string> stopped = SplitLines(TraceDeck(&VwGetRtns, deck, o));
        EXPECT_EQ(WithoutReannouncements(stopped), WithoutReannouncements(straight))
            << "round " << round << " type " << o.fileType << " every " << o.stopEvery << "\n"
            << deck;
    }
}

} // namespace
