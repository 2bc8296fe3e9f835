/*
** table_lookahead_test.cpp: the measuring of a table reads it ahead, and
** what it meets there must not change how the table is read for output.
** An encoding switched inside the table (an escape sequence, SO and SI, a
** META declaration) is decoded and announced where the deck gives it, and
** "<>" repeats the start tag before it, not the last one of the table read
** ahead. Each deck is read straight, stopped at every break, and resumed
** from every stopping point in a shuffled order: the host must see the
** same calls each way, whether the table was measured in that read or
** found measured before.
*/
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "tests/elements/tables/table_rig.h"

namespace {

/* The text-bearing calls from SOTableBegin to SOTableEnd (or the end of
** the document): characters, charset announcements and breaks. */
Lines TableText(const Lines& calls) {
    Lines out;
    auto begin = std::find(calls.begin(), calls.end(), "SOTableBegin");
    for (auto it = begin; it != calls.end() && *it != "SOTableEnd"; ++it) {
        if (it->rfind("SOEmitChar ", 0) == 0 || it->rfind("SOSetCharset ", 0) == 0 || it->rfind("SOEmitBreak ", 0) == 0)
            out.push_back(*it);
    }
    return out;
}

const std::string kJis = "SOSetCharset 0x13a40000";
const std::string kKorean = "SOSetCharset 0x13b50000";
const std::string kKoi8 = "SOSetCharset 0x000a0101";
const std::string kPlain = "SOSetCharset 0x14b00000";

struct LookAheadCase {
    const char* name;
    std::string deck;
    Lines tableText;
};

TEST(TableLookAhead, WhatTheTableSwitchesHoldsFromWhereTheDeckSwitchesIt) {
    const LookAheadCase cases[] = {
        {"the cut-down deck: an escape to JIS X 0208 after the table's only text",
         "<card \"\"title=><table columns=t<TD>>\x1b$B",
         {"SOEmitChar 0x003e", kJis, kDocEnd}},
        {"an escape and its return inside a cell",
         "<wml><card><p>x<br/>w</p><table columns=2><tr><td>ab\x1b$B0!\x1b(B</td><td>c</td></tr></table>"
         "<p>y</p></card></wml>",
         Join({Chars("ab"), {kJis, "SOEmitChar 0x889f", kPlain, kCellBreak}, Chars("c"), {kCellBreak, kRowBreak}})},
        {"SO and SI in a table without columns",
         "<wml><card><p>x<br/>w\x1b$)C</p><table><tr><td>a\x0e"
         "b\x0f"
         "c</td></tr></table><p>y</p></card></wml>",
         Join({Chars("a"), {kKorean}, Chars("b"), {kPlain}, Chars("c"), {kCellBreak, kRowBreak}})},
        {"a META declaration inside a cell",
         "<wml><card><p>x<br/>w</p><table columns=1><td>a\x0f"
         "b<meta http-equiv=\"Content-Type\" "
         "content=\"text/vnd.wap.wml; charset=koi8-r\"/>\xc1</td></table><p>y\x0fz</p></card></wml>",
         Join({Chars("a"), {kPlain}, Chars("b"), {kKoi8, "SOEmitChar 0x00c1", kCellBreak, kRowBreak}})},
        {"SO in a cell before the escape that designates G1 and asks for the base at the next break",
         "<wml><card><p>x<br/>w</p><table columns=1><td>\x0e"
         "a\x0f"
         "\x1b$)C</td></table><p>y</p></card></wml>",
         {kPlain, "SOEmitChar 0x0061", kPlain, kCellBreak, kRowBreak}},
        {"a single shift in a cell holds for the character after it",
         "<wml><card><p>x<br/>w</p><table columns=1><td>ab\x1bNc</td></table><p>y</p></card></wml>",
         Join({Chars("abc"), {kPlain, kCellBreak, kRowBreak}})},
        {"an escape in the table's own attribute value",
         "<wml><card><p>x<br/>w</p><table columns=\"1\x1b$B\x1b(B\"><td>0!</td></table><p>y</p></card></wml>",
         Join({Chars("0!"), {kCellBreak, kRowBreak}})},
        {"<> right after the table's start tag repeats the table, not the last cell",
         "<wml><card><p>x<br/>w</p><table columns=2><><td>a</td><td>b</td></table><p>y</p></card></wml>",
         Join({Chars("a"), {kCellBreak}, Chars("b"), {kCellBreak, kRowBreak}})},
    };
    std::mt19937 rng(1509);
    for (const LookAheadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Lines straight = StraightCalls(c.deck);
        EXPECT_EQ(TableText(straight), c.tableText);
        EXPECT_EQ(StoppedCalls(c.deck), straight);

        StoppedDeck sd(c.deck);
        ASSERT_TRUE(sd.Ok());
        ASSERT_GE(sd.Stops().size(), 2u);
        std::vector<size_t> order(sd.Stops().size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::shuffle(order.begin(), order.end(), rng);
        for (size_t k : order) {
            bool finished = false;
            Lines got = sd.RestFrom(k, &finished);
            EXPECT_TRUE(finished) << "stop " << k;
            EXPECT_EQ(got, sd.StraightFrom(k)) << "stop " << k << " of " << sd.Stops().size();
        }
    }
}

} // namespace
