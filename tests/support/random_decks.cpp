/*
** random_decks.cpp: decks put together at random from markup fragments.
*/
#include "tests/support/random_decks.h"

namespace {

// Builds decks by stringing together entries of this table, whole tags, broken ones and escape
// sequences alike, with stray bytes between them. RandomDeck keeps no state and draws only from
// the caller's generator, so the same seed gives the same deck again. Adding, removing or moving
// an entry, or changing the order of the draws, changes the deck a given seed stands for.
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
    "<table columns=0>",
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
    "<!-- a/b \"q -->",
    "<!--",
    "-->",
    "<a href=\"x.wml?a=1&amp;b=2\" title='T&#233;&hellip;'>",
    "<a href='y.wml?c=!'>",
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
} // namespace

const int16_t kRandomDeckTypes[11] = {1151, 1163, 1160, 1161, 1159, 1154, 1155, 1156, 1162, 1157, 1158};

std::string RandomDeck(std::mt19937& rng) {
    std::string deck;
    // 0 to 119 pieces, so an empty deck can come up too.
    int pieces = static_cast<int>(rng() % 120);
    // Taken from the table itself, so a new entry is drawn without further change.
    const size_t count = sizeof kFragments / sizeof kFragments[0];
    for (int i = 0; i < pieces; ++i) {
        // About one piece in eight is a single byte of any value from 0 to 255, which can split an
        // escape sequence or a double-byte character.
        if (rng() % 8 == 0) {
            deck.push_back(static_cast<char>(rng() & 0xFF));
            continue;
        }
        const char* f = kFragments[rng() % count];
        // The "\x00" entry looks like an empty C string, and += would append nothing for it, so
        // its zero byte is pushed by hand.
        if (f[0] == 0)
            deck.push_back('\0');
        else
            deck += f;
    }
    return deck;
}
