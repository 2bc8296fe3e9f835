/*
** table_trace_test.cpp: whole decks with tables through the host sequence,
** compared with the calls worked out by hand from the tags. Widths in the
** cell descriptions come from the measuring at 12 points, where a
** character measures its width-table entry W and u units are u * 460 /
** 1000 twips: a 166, b 176, c 160, d 184, z 165, A 264, B 237.
*/
#include <gtest/gtest.h>

#include <string>

#include "filter/entry_points.h"
#include "tests/elements/tables/table_rig.h"

namespace {

// CardBody checks for a deck that begins with these two tags, so nothing may be put between them
// and the body.
std::string InCard(const std::string& body) { return "<wml><card>" + body + "</card></wml>"; }

// The opening calls and the close, which CardBody cuts away for the other tests, are compared here
// as well. The host gets a row's text and cell breaks first and its description afterwards, so the
// widths 264 and 237 follow both letters.
TEST(TableTrace, TwoColumnRowAfterAParagraphFullSequence) {
    std::string deck = InCard("<p>Hi</p><table columns=2><tr><td>A</td><td>B</td></tr></table>");
    Lines want = Join({
        {"= VwStreamOpen 1151", "= VwStreamSection", "SOSetSectionKind 0 0 0", "SOFontTableBegin",
         "SOFontTableAdd 1 2 \"Times New Roman\"", "SOFontTableAdd 2 3 \"Arial\"", "SOFontTableAdd 3 4 \"Courier New\"",
         "SOFontTableEnd", "SOSetSectionOptions 0x00008088", "= VwStreamRead", "SOSetCharHeight 24",
         "SOSetProperty 88 540 0 0", "SOSelectFontByIndex 1", "SOSetCharset 0x14b00000", "SOSetTextColor 0 0x000000",
         "SOMarkBegin 0xa0010004 0x0000000b card @0=0x6", "SOMarkEnd 0xa0010004 0x0000000b"},
        LeftAlign(),
        Chars("Hi"),
        TableBegin(true),
        Chars("A"),
        {kCellBreak},
        Chars("B"),
        {kCellBreak, Row(2), Cell(264), Cell(237), kRowBreak},
        TableEnd(),
        {kDocEnd, "= VwStreamClose"},
    });
    EXPECT_EQ(SplitLines(TraceDeck(&VwGetRtns, deck)), want);
}

// The body goes through InCard, want is what CardBody must return for it, and name labels a
// failure.
struct TableCase {
    const char* name;
    std::string body;
    Lines want;
};

// A row closes with as many cell breaks as the table has columns, counting those between its
// cells; then come the row description, one cell description for each column and the row break. In
// the first case b and c give two breaks and filling gives the third. The widths are the column's
// and not the row's: a and b share the first column, so both rows say 176, the larger of 166 and
// 176, and the third column, without text, says 0.
TEST(TableTrace, RowsAndCells) {
    // The refused cell's c is shown after b, yet the second column stays at 176, so c adds nothing
    // to the width of b. In the cases of two tables the second TableBegin has a single break,
    // because the end of the first table leaves no paragraph open.
    const TableCase cases[] = {
        {"a short row closed by the next tr is filled up to the columns",
         "<table columns=3><tr><td>a</td><tr><td>b</td><td>c</td></tr></table>",
         Join({TableBegin(),
               Chars("a"),
               {kCellBreak, kCellBreak, kCellBreak, Row(3), Cell(176), Cell(160), Cell(0), kRowBreak},
               Chars("b"),
               {kCellBreak},
               Chars("c"),
               {kCellBreak, kCellBreak, Row(3), Cell(176), Cell(160), Cell(0), kRowBreak},
               TableEnd()})},
        {"a last row of one cell in three columns gets three cell breaks",
         "<table columns=3><tr><td>a</td></tr></table>",
         Join({TableBegin(),
               Chars("a"),
               {kCellBreak, kCellBreak, kCellBreak, Row(3), Cell(166), Cell(0), Cell(0), kRowBreak},
               TableEnd()})},
        {"a third cell in a two-column row is refused and joins the second",
         "<table columns=2><tr><td>a</td><td>b</td><td>c</td></tr><tr><td>d</td></tr></table>",
         Join({TableBegin(),
               Chars("a"),
               {kCellBreak},
               Chars("bc"),
               {kCellBreak, Row(2), Cell(184), Cell(176), kRowBreak},
               Chars("d"),
               {kCellBreak, kCellBreak, Row(2), Cell(184), Cell(176), kRowBreak},
               TableEnd()})},
        {"a td without tr opens the first row, and closes the row before it later",
         "<table columns=2><td>a</td><td>b</td></tr><td>c</td></table>",
         Join({TableBegin(),
               Chars("a"),
               {kCellBreak},
               Chars("b"),
               {kCellBreak, Row(2), Cell(166), Cell(176), kRowBreak},
               Chars("c"),
               {kCellBreak, kCellBreak, Row(2), Cell(166), Cell(176), kRowBreak},
               TableEnd()})},
        {"an empty table ends its columns and one row", "<table columns=2></table>",
         Join({TableBegin(), {kCellBreak, kCellBreak, Row(2), Cell(0), Cell(0), kRowBreak}, TableEnd()})},
        {"without columns the widest row gives the count, and the cells are kept",
         "<table><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></table>",
         Join({TableBegin(),
               Chars("a"),
               {kCellBreak},
               Chars("b"),
               {kCellBreak, Row(2), Cell(166), Cell(176), kRowBreak},
               Chars("c"),
               {kCellBreak, kCellBreak, Row(2), Cell(166), Cell(176), kRowBreak},
               TableEnd()})},
        {"text outside cells is dropped", "<table columns=1>y<td>z</td></table>",
         Join({TableBegin(), Chars("z"), {kCellBreak, Row(1), Cell(165), kRowBreak}, TableEnd()})},
        {"a cell's mode outlives its table, so text before the next table's first cell shows",
         "<table columns=1><td>a</td></table><table columns=1>y<td>z</td></table>",
         Join({TableBegin(),
               Chars("a"),
               {kCellBreak, Row(1), Cell(166), kRowBreak},
               TableEnd(),
               TableBegin(),
               Chars("yz"),
               {kCellBreak, Row(1), Cell(165), kRowBreak},
               TableEnd()})},
        {"the table's alignment reaches each row",
         "<table columns=1 align=center><td>a</td></table><table columns=1 align=right><td>a</td></table>",
         Join({TableBegin(),
               Chars("a"),
               {kCellBreak, Row(1, 3), Cell(166), kRowBreak},
               TableEnd(),
               TableBegin(),
               Chars("a"),
               {kCellBreak, Row(1, 2), Cell(166), kRowBreak},
               TableEnd()})},
    };
    // Each case is traced as a deck of its own, so a cell mode left by one case cannot show text
    // in the next.
    for (const TableCase& c : cases) EXPECT_EQ(CardBody(InCard(c.body)), c.want) << c.name;
}

// Widths are added up in units and converted once, dropping the fraction. For ab that is 746 * 460
// / 1000 = 343, one more than 166 + 176 = 342 from letters converted singly; with the image, 1304
// + 746 = 2050 units give 943.
TEST(TableTrace, ContentOfCells) {
    std::string word(10, '0');
    // The four spaces are places to break, so no piece is longer than ten characters and the
    // column may be narrower than the whole text. The 30 W's of the last case offer no such place.
    std::string wide = word + " " + word + " " + word + " " + word + " " + word;
    // The proportional widths 9175 and 184 come to 9359 twips, but the minimum widths 10322 and
    // 345 to 10667: a column keeps room for its longest word even if the table grows wider. For
    // "ab cd" that word is cd with 345, as ab needs only 343.
    const TableCase cases[] = {
        {"an image in a cell, 40 px wide: 1304 units, with ab 2050 units = 943 twips",
         "<table columns=1><td><img src=\"p.png\" width=40 height=20/>ab</td></table>",
         Join({TableBegin(),
               {"SOStringToId \"p.png\" 0x00030100 5 -> 1", "SOObjectInfoBegin", "SOObjectInfoAdd 128 0x00000001 0",
                "SOObjectInfoEnd",
                "SOEmitGraphic @0=0xc4 @8=0x1 @20=0x12c @24=0x258 @52=0x12c @56=0x258 @68=0x1 @88=0x1 @108=0x1 "
                "@128=0x1 @164=0xffffffff @168=0xffffffff info=ok"},
               Chars("ab"),
               {kCellBreak, Row(1), Cell(943), kRowBreak},
               TableEnd()})},
        {"references are shown but add no width: ab alone, 343 twips", "<table columns=1><td>a&amp;b&#65;</td></table>",
         Join({TableBegin(), Chars("a&bA"), {kCellBreak, Row(1), Cell(343), kRowBreak}, TableEnd()})},
        {"text wider than the page: proportional widths 9175 and 184",
         "<table columns=2><tr><td>" + wide + "</td><td>0</td></tr></table>",
         Join({TableBegin(),
               Chars(wide),
               {kCellBreak},
               Chars("0"),
               {kCellBreak, Row(2), Cell(9175), Cell(184), kRowBreak},
               TableEnd()})},
        {"a word wider than the page: each column at its minimum, 10322 and 345",
         "<table columns=2><tr><td>" + std::string(30, 'W') + "</td><td>ab cd</td></tr></table>",
         Join({TableBegin(),
               Chars(std::string(30, 'W')),
               {kCellBreak},
               Chars("ab cd"),
               {kCellBreak, Row(2), Cell(10322), Cell(345), kRowBreak},
               TableEnd()})},
    };
    for (const TableCase& c : cases) EXPECT_EQ(CardBody(InCard(c.body)), c.want) << c.name;
}

TEST(TableTrace, TableInsideACellDoesNotReachTheHost) {
    /* Measured up to the inner end tag: two columns, a and b. The inner
    ** end tag ends the outer table; the outer end tag then only ends a
    ** cell. */
    Lines want = Join({TableBegin(),
                       Chars("a"),
                       {kCellBreak},
                       Chars("b"),
                       {kCellBreak, Row(2), Cell(166), Cell(176), kRowBreak},
                       TableEnd(),
                       Chars("c"),
                       {kCellBreak},
                       LeftAlign(),
                       Chars("d")});
    // The two columns match neither the outer tag's 1 nor the inner tag's 3. The text c still
    // shows after SOTableEnd, and the last end tag, with no table running, gives just a cell break
    // and the alignment.
    EXPECT_EQ(CardBody(InCard("<table columns=1><td>a<table columns=3><td>b</td></table>c</td></table>d")), want);
}

TEST(TableTrace, CellLeftOpenByAnEndedTableShowsNothingOfTheNextTable) {
    /* The inner end tag ends the outer table with its cell still on the
    ** stack; the td after it is outside any table and clears the cell
    ** mode; the next table's text, y before its cell and z inside a cell
    ** that changes no format, is not shown: read straight or stopping at
    ** every break. */
    std::string deck = InCard("<table columns=1><td><table></table><td><br/><table columns=1>y<td>z</td></table>");
    // Although z is not shown it is still measured, hence Cell(165). Three table tags start and
    // two end, so the one left over is closed with the card, which gives the final cell break and
    // alignment.
    Lines want = Join({TableBegin(),
                       {kCellBreak, Row(1), Cell(0), kRowBreak},
                       TableEnd(),
                       {kPara},
                       TableBegin(),
                       {kCellBreak, Row(1), Cell(165), kRowBreak},
                       TableEnd(),
                       {kCellBreak},
                       LeftAlign()});
    EXPECT_EQ(CardBody(deck), want);
    std::vector<StopPoint> stops;
    // Cell breaks are no stopping points, so those in want are not among the breaks counted below.
    Lines stopped = StoppedCalls(deck, DriveOptions{}, &stops);
    EXPECT_EQ(stopped, StraightCalls(deck));
    /* Seven breaks, two pairs of them within one tag (a row break and
    ** the paragraph break of a table's end): five reads stop. */
    EXPECT_EQ(stops.size(), 5u);
}

} // namespace
