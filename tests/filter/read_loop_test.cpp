// Whole decks through the read loop, with the calls the host must receive
// worked out by hand: characters by where the reader stands, whitespace
// folding, preformatted text, references, single shifts, and running out
// of memory for the read's own buffers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/heap.h"
#include "core/stream_buffers.h"
#include "filter/entry_points.h"
#include "tests/support/proc_fixture.h"
#include "tests/support/resume_rig.h"
#include "wmlhost/trace/trace_deck.h"

using namespace wml;

namespace {

std::vector<std::string> Body(const std::string& deck, int16_t type = 1151) {
    DriveOptions o;
    o.fileType = type;
    return FirstReadCalls(deck, o);
}

// The bookmark a card without title makes at its position.
std::vector<std::string> Card(const char* pos) {
    return {"SOSetTextColor 0 0x000000", std::string("SOMarkBegin 0xa0010004 ") + pos + " card @0=0x6",
            std::string("SOMarkEnd 0xa0010004 ") + pos};
}

std::vector<std::string> Cat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::string kEnd = "SOEmitBreak 2 0";

TEST(ReadLoop, FirstReadAnnouncesTheDefaultFormatAndCharset) {
    std::vector<std::string> lines = SplitLines(TraceDeck(&VwGetRtns, "<wml><card>a</card></wml>"));
    std::vector<std::string> want = {
        "= VwStreamOpen 1151",
        "= VwStreamSection",
        "SOSetSectionKind 0 0 0",
        "SOFontTableBegin",
        "SOFontTableAdd 1 2 \"Times New Roman\"",
        "SOFontTableAdd 2 3 \"Arial\"",
        "SOFontTableAdd 3 4 \"Courier New\"",
        "SOFontTableEnd",
        "SOSetSectionOptions 0x00008088",
        "= VwStreamRead",
        "SOSetCharHeight 24",
        "SOSetProperty 88 540 0 0",
        "SOSelectFontByIndex 1",
        "SOSetCharset 0x14b00000",
        "SOSetTextColor 0 0x000000",
        "SOMarkBegin 0xa0010004 0x0000000b card @0=0x6",
        "SOMarkEnd 0xa0010004 0x0000000b",
        "SOEmitChar 0x0061",
        "SOEmitBreak 2 0",
        "= VwStreamClose",
    };
    EXPECT_EQ(lines, want) << JoinLines(lines);
}

TEST(ReadLoop, WhitespaceFoldsAndLeadingBlanksVanish) {
    EXPECT_EQ(Body("<wml><card>  a \t\r\n b </card></wml>"),
              Cat(Card("0x0000000b"),
                  {"SOEmitChar 0x0061", "SOEmitChar 0x0020", "SOEmitChar 0x0062", "SOEmitChar 0x0020", kEnd}));
}

TEST(ReadLoop, TextOutsideCardsAndInHeadIsDropped) {
    // Before wml, between wml and the card, and in head (text and references).
    EXPECT_EQ(Body("ab<wml>xy<head>q&amp;&#66;</head><card>z</card>w</wml>"),
              Cat({"SOEmitChar 0x0042"}, // numeric references are shown whatever the mode
                  Cat(Card("0x00000027"), {"SOEmitChar 0x007a", kEnd})));
}

// Only the characters a deck shows, in order.
std::vector<std::string> Shown(const std::string& deck) {
    std::vector<std::string> chars;
    for (const std::string& l : Body(deck))
        if (l.rfind("SOEmitChar ", 0) == 0) chars.push_back(l.substr(11));
    return chars;
}

TEST(ReadLoop, WhatTextShowsByWhereItStands) {
    const struct {
        const char* deck;
        std::vector<std::string> shown;
    } cases[] = {
        // After a card, a blank still folds into a space; the rest is dropped.
        {"<wml><card>a</card> x  y</wml>", {"0x0061", "0x0020"}},
        // In a table, text outside the cells is dropped, and so is a tab in a cell.
        {"<wml><card><table columns=2>p q<tr>r<td>a\tb  c\nd</td><td>e</td></tr></table></card></wml>",
         {"0x0061", "0x0062", "0x0020", "0x0063", "0x0020", "0x0064", "0x0065"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Shown(c.deck), c.shown) << c.deck;
}

TEST(ReadLoop, PreformattedTextKeepsTabsAndLineEnds) {
    EXPECT_EQ(Body("<wml><card><pre>a\tb\nc\rd</pre>e</card></wml>"),
              Cat(Card("0x0000000b"),
                  {"SOSetCharHeight 20", "SOSetProperty 88 1170 0 0", "SOSelectFontByIndex 3", "SOEmitChar 0x0061",
                   "SOEmitSpecialChar 1", "SOEmitChar 0x0062", "SOEmitBreak 1 0", "SOEmitChar 0x0063",
                   "SOEmitChar 0x0064", "SOSetCharHeight 24", "SOSetProperty 88 540 0 0", "SOSelectFontByIndex 1",
                   "SOEmitChar 0x0065", kEnd}));
}

TEST(ReadLoop, EveryReferencePath) {
    EXPECT_EQ(Body("<wml><card>&#65;&#x41;&#0x41;&#065;&#x;&#65601;&bogus; x&nbsp;&#x0x41;</card></wml>"),
              Cat(Card("0x0000000b"),
                  {"SOEmitChar 0x0041", "SOEmitChar 0x0041", "SOEmitChar 0x0041", "SOEmitChar 0x0041",
                   "SOEmitChar 0x0078", // &#x; shows its text
                   "SOEmitChar 0x0041", // 65601: the low 16 bits
                   "SOEmitChar 0x0026", "SOEmitChar 0x0062", "SOEmitChar 0x006f", "SOEmitChar 0x0067",
                   "SOEmitChar 0x0075", "SOEmitChar 0x0073", "SOEmitChar 0x003b", // the space after is dropped
                   "SOEmitChar 0x0078", "SOEmitChar 0x00a0", "SOEmitChar 0x0041", kEnd}));
}

TEST(ReadLoop, UnicodeCharactersAreShownUnderTheHostsUnicodeSet) {
    // windows-1250: each reference switches to Unicode and back.
    EXPECT_EQ(Body("<wml><card>&#65;&lt;</card></wml>", 1163),
              Cat(Card("0x0000000b"),
                  {"SOSetCharset 0x14b00000", "SOEmitChar 0x0041", "SOSetCharset 0x14e20100", "SOSetCharset 0x14b00000",
                   "SOEmitChar 0x003c", "SOSetCharset 0x14e20100", kEnd}));
}

TEST(ReadLoop, ASingleShiftEndsWithTheFirstShownCharacter) {
    // G2 designated to Big5, then a single shift: the blanks at the start of
    // the paragraph are dropped and do not end it; the x does.
    const std::string deck = "<wml><card>\x1b$*H\x1bN  x y</card></wml>";
    EXPECT_EQ(Body(deck, 1159),
              Cat(Card("0x0000000b"), {"SOSetCharset 0x13b60000", "SOEmitChar 0x0078", "SOSetCharset 0x0f0c0000",
                                       "SOEmitChar 0x0020", "SOEmitChar 0x0079", kEnd}));
}

TEST(ReadLoop, EndOfInputInsideATagDropsTheTag) {
    EXPECT_EQ(Body("<wml><card>a<b"), Cat(Card("0x0000000b"), {"SOEmitChar 0x0061", kEnd}));
}

TEST(ReadLoop, NoMemoryForTheReadBuffers) {
    long live = HeapLiveBlocks();
    {
        ProcFixture f("<wml><card>a</card></wml>");
        ReleaseStreamBuffers(f.rec); /* as before a document's first read */
        HeapFailNth(1);
        VwStreamRead(f.stream, f.rec);
        HeapFailNth(0);
        EXPECT_EQ(f.rec->readStatus, READ_OUT_OF_MEMORY);
        EXPECT_TRUE(f.TakeLines().empty());
        /* and the next read takes them */
        VwStreamRead(f.stream, f.rec);
        EXPECT_EQ(f.rec->readStatus, READ_END_OF_INPUT);
        EXPECT_EQ(f.TakeLines().back(), kEnd);
    }
    EXPECT_EQ(HeapLiveBlocks(), live);
}

TEST(ReadLoop, RunningOutOfMemoryLaterAbortsAndClosesTheDocument) {
    // The document has its buffers; fail everything else: the format store
    // cannot take the default format.
    ProcFixture f("<wml><card>a</card></wml>");
    HeapFailFrom(1);
    VwStreamRead(f.stream, f.rec);
    HeapFailNth(0);
    std::vector<std::string> lines = f.TakeLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "SOAbort 461");
    EXPECT_EQ(lines.back(), kEnd);
}

} // namespace
