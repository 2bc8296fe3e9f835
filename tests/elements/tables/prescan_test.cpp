/*
** prescan_test.cpp: measuring tables ahead of their output, called
** directly on an open document. Every expected width is worked out by
** hand: at the default size of 12 points a character measures exactly its
** entry of the width table (W * 12 * 460 / 5520 = W), and a width of u
** measure units is u * 460 / 1000 twips, truncated.
*/
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/heap.h"
#include "core/record_array.h"
#include "core/stream_buffers.h"
#include "elements/table_prescan.h"
#include "filter/entry_points.h"
#include "format/element_stack.h"
#include "input/input_stream.h"
#include "markup/name_tables.h"
#include "markup/token_reader.h"
#include "tests/elements/tables/table_rig.h"
#include "tests/support/proc_fixture.h"

using namespace wml;

namespace {

/* The next token's character, or its element id negated for a tag. */
int NextTokenAsInt(ProcFixture& f) {
    uint8_t text[SCRATCH_SIZE];
    Token t;
    uint16_t ch = 0;
    ReadToken(&t, &ch, text, TEXT_SIZE, f.rec);
    if (t.flags & TOKEN_CHAR) return ch;
    return -static_cast<int>(t.elementId);
}

const TableRecord* RecordOf(ProcFixture& f, uint16_t index) {
    return static_cast<const TableRecord*>(RecordArrayAt(&f.rec->tableStore, index));
}

struct Measured {
    uint16_t index = NO_INDEX;
    uint16_t columns = 0;
    uint16_t flags = 0;
    std::vector<uint32_t> widths;
};

/* Measures the first table of a deck; widths of the first `show` columns. */
Measured MeasureFirst(ProcFixture& f, size_t show) {
    Measured m;
    EXPECT_TRUE(ReadToTable(f));
    f.rec->save.parseMode |= MODE_TABLE;
    m.index = TablePrescan(f.rec);
    const TableRecord* t = RecordOf(f, m.index);
    if (t == nullptr) return m;
    m.columns = t->columnCount;
    m.flags = t->tableFlags;
    for (size_t k = 0; k < show; ++k) m.widths.push_back(t->columnWidth[k]);
    return m;
}

std::string OneCell(const std::string& content) {
    return "<wml><card><table columns=1><tr><td>" + content + "</td></tr></table></card></wml>";
}

TEST(TablePrescan, CharacterWidthTableHasItsEdgeEntries) {
    EXPECT_EQ(kCharWidthTable[0], 210); /* space */
    EXPECT_EQ(kCharWidthTable['0' - 0x20], 402);
    EXPECT_EQ(kCharWidthTable['@' - 0x20], 748);
    EXPECT_EQ(kCharWidthTable['W' - 0x20], 748);
    EXPECT_EQ(kCharWidthTable['|' - 0x20], 150);
    EXPECT_EQ(kCharWidthTable[0x7F - 0x20], 0);
}

TEST(TablePrescan, OneWordInTwoColumnsGetsItsNaturalWidth) {
    /* Hello: 555 + 348 + 228 + 228 + 388 = 1747 units = 803 twips; the
    ** empty second column 0; both far below the page width. */
    ProcFixture f("<wml><card><table columns=2><tr><td>Hello</td><td></td></tr></table>after</card></wml>");
    Measured m = MeasureFirst(f, 3);
    EXPECT_EQ(m.index, 0);
    EXPECT_EQ(m.columns, 2);
    EXPECT_EQ(m.flags, TABLE_ALIGN_LEFT);
    EXPECT_EQ(m.widths, (std::vector<uint32_t>{803, 0, 0}));
    const TableRecord* t = RecordOf(f, 0);
    EXPECT_EQ(t->cellEdgeWidth, 15u);
    EXPECT_EQ(t->rowMetric, 15u);
    EXPECT_EQ(f.rec->readStatus, 0);
    /* The reading ahead stopped at the table's end tag. */
    EXPECT_EQ(NextTokenAsInt(f), 'a');
}

TEST(TablePrescan, WideTextSharesThePageInProportionToStretch) {
    /* Column 1: five words of ten zeros (4020 units each) and four
    ** spaces (210): line 20940, longest word 4020. Column 2: "0", 402.
    ** MAX = 21342 * 0.46 = 9817, MIN = 4422 * 0.46 = 2034: proportional.
    ** Column 1: 16920 * 0.46 = 7783, * (9360 - 2034) / (9817 - 2034) =
    ** 7326, + 4020 * 0.46 = 1849 gives 9175. Column 2: 0 + 184. */
    std::string word(10, '0');
    std::string text = word + " " + word + " " + word + " " + word + " " + word;
    ProcFixture f("<wml><card><table columns=2><tr><td>" + text + "</td><td>0</td></tr></table></card></wml>");
    Measured m = MeasureFirst(f, 2);
    EXPECT_EQ(m.widths, (std::vector<uint32_t>{9175, 184}));
}

TEST(TablePrescan, WordsWiderThanThePageGetTheirMinimum) {
    /* Column 1: one word of 30 W (22440 units). Column 2: "ab cd", line
    ** 1706, longest word cd 750. MIN = 23190 * 0.46 = 10667, not below
    ** 9360: each column at its minimum, 10322 and 345. */
    ProcFixture f("<wml><card><table columns=2><tr><td>" + std::string(30, 'W') +
                  "</td><td>ab cd</td></tr></table></card></wml>");
    Measured m = MeasureFirst(f, 2);
    EXPECT_EQ(m.widths, (std::vector<uint32_t>{10322, 345}));
}

TEST(TablePrescan, TextAtTheSizeInForceWhereTheTableStarts) {
    /* Inside big (20 points) a character measures W * 20 * 460 / 5520:
    ** H 925, e 580, l 380, l 380, o 646; 2911 units = 1339 twips. */
    ProcFixture f("<wml><card><table columns=1><td>Hello</td></table></card></wml>");
    Token big{};
    big.elementId = EL_BIG;
    big.flags = TOKEN_START;
    big.formatIndex = NO_INDEX;
    big.formatClass = 15;
    FormatForClass(&big, f.rec);
    ASSERT_NE(big.formatIndex, NO_INDEX);
    PushElement(&big, f.rec);
    Measured m = MeasureFirst(f, 1);
    EXPECT_EQ(m.widths, (std::vector<uint32_t>{1339}));
}

struct BlankCase {
    const char* content;
    uint32_t width;
};

TEST(TablePrescan, BlanksAndReferencesInACell) {
    const BlankCase cases[] = {
        {"a  b", 439},    /* 362 + 210 + 384: the second space adds nothing */
        {"a \nb", 439},   /* a line feed after a space is skipped */
        {"a\n b", 761},   /* 362 + 700 + 210 + 384: a space after a line feed counts */
        {"a\tb", 665},    /* a tab measures 700 */
        {"a&amp;b", 343}, /* 362 + 384: references add no width */
        {"a&#65;b", 343}, {"a&#x41;&lt;b", 343}, {"a<br/>b", 176}, /* a break ends the line: max(362, 384) */
    };
    for (const BlankCase& c : cases) {
        ProcFixture f(OneCell(c.content));
        Measured m = MeasureFirst(f, 1);
        EXPECT_EQ(m.widths, (std::vector<uint32_t>{c.width})) << c.content;
    }
}

TEST(TablePrescan, ImagesAddTheirWidthInAnyCellOrNone) {
    const BlankCase cases[] = {
        /* 40 px = 600 twips = 1304 units, then ab (746): line 2050. */
        {"<img src=x width=40/>ab", 943},
        /* Without a width an image adds 32 units: 32 + 746 = 778. */
        {"<img src=x/>ab", 357},
        /* A percentage says nothing about twips: counted like no width. */
        {"<img src=x width=\"50%\"/>ab", 357},
    };
    for (const BlankCase& c : cases) {
        ProcFixture f(OneCell(c.content));
        Measured m = MeasureFirst(f, 1);
        EXPECT_EQ(m.widths, (std::vector<uint32_t>{c.width})) << c.content;
    }
    /* An image before any cell is measured into column 1: 20 px = 300
    ** twips = 652 units, wider than the cell's a (362). */
    ProcFixture f("<wml><card><table columns=1><img src=x width=20/><td>a</td></table></card></wml>");
    Measured m = MeasureFirst(f, 1);
    EXPECT_EQ(m.widths, (std::vector<uint32_t>{299}));
}

TEST(TablePrescan, AWidthPastCountingStaysAtTheWidest) {
    /* An image wider than 32 bits of measure units counts as the widest
    ** line there is, and adding to that line keeps it there: wrapped round,
    ** the second image would set the column's minimum to a few units. The
    ** widest line is 4294967295 units, 1975684955 twips. */
    ProcFixture f(OneCell("<img src=x width=99999999999/><img src=x width=10/>"));
    Measured m = MeasureFirst(f, 1);
    EXPECT_EQ(m.widths, (std::vector<uint32_t>{1975684955u}));
}

TEST(TablePrescan, DoubleByteCharactersAreWordsOfTheirOwn) {
    /* Shift-JIS: forty ideographs of 700 units, a line of 28000 (12880
    ** twips, wider than the page) but, each ending the word before it, no
    ** unbreakable piece at all: the one column is stretched from nothing
    ** to exactly the page width. Counted as one word it would keep its
    ** minimum, 12880. */
    std::string ideographs;
    for (int i = 0; i < 40; ++i) ideographs += "\x82\xa0";
    ProcFixture f(OneCell(ideographs), 1160);
    ASSERT_NE(f.rec->save.baseCharset & 0x6000, 0);
    Measured m = MeasureFirst(f, 1);
    EXPECT_EQ(m.widths, (std::vector<uint32_t>{9360}));
}

struct CountCase {
    const char* body;
    uint16_t columns;
};

TEST(TablePrescan, ColumnCountFromTheAttributeAndTheLastRow) {
    const CountCase cases[] = {
        {"columns=3><tr><td>a<td>b</tr><tr><td>c<td>d", 3},
        {"columns=2><tr><td>a<td>b</tr><tr><td>a<td>b<td>c", 3},
        {"columns=2><tr><td>a<td>b<td>c</tr><tr><td>d", 2},
        {"columns=100><td>a", 64},
        {"columns=\"50%\"><td>a", 64},
        /* no count, or a count of 0: the widest row, wherever it stands */
        {"columns=0>", 0},
        {"columns=0><tr><td>a<td>b<td>c</tr><tr><td>d", 3},
        {"><tr><td>a</tr><tr><td>b<td>c</tr><tr><td>d", 2},
        {"><tr><td>a<td>b</tr><tr>", 2},
    };
    for (const CountCase& c : cases) {
        ProcFixture f(std::string("<wml><card><table ") + c.body + "</table></card></wml>");
        Measured m = MeasureFirst(f, 0);
        EXPECT_EQ(m.columns, c.columns) << c.body;
    }
}

TEST(TablePrescan, WithoutColumnsTheTableIsMeasuredLikeAnyOther) {
    ProcFixture f("<wml><card><table><tr><td>Hello<td>x</tr></table>z</card></wml>");
    Measured m = MeasureFirst(f, 2);
    ProcFixture g("<wml><card><table columns=2><tr><td>Hello<td>x</tr></table>z</card></wml>");
    Measured counted = MeasureFirst(g, 2);
    EXPECT_EQ(m.index, 0);
    EXPECT_EQ(m.columns, 2);
    EXPECT_EQ(m.widths, counted.widths);
    EXPECT_NE(m.widths[0], 0u);
    EXPECT_EQ(NextTokenAsInt(f), 'z');
}

TEST(TablePrescan, CellsPastSixtyFourMeasureIntoTheLastColumn) {
    /* 70 cells; only the 66th holds text, a W (748 units = 344 twips). */
    std::string row;
    for (int i = 1; i <= 70; ++i) row += i == 66 ? "<td>W" : "<td>";
    ProcFixture f("<wml><card><table columns=2><tr>" + row + "</tr></table></card></wml>");
    Measured m = MeasureFirst(f, TABLE_COLUMNS_MAX);
    EXPECT_EQ(m.columns, TABLE_COLUMNS_MAX);
    for (int k = 0; k < TABLE_COLUMNS_MAX - 1; ++k) EXPECT_EQ(m.widths[k], 0u) << k;
    EXPECT_EQ(m.widths[TABLE_COLUMNS_MAX - 1], 344u);
}

TEST(TablePrescan, ColumnsNoCellReachesMeasureNothingWhateverTheTableBeforeHeld) {
    /* The first table fills four columns with W (748 units = 344 twips
    ** each); the second, of four columns too, reaches only its first, "a"
    ** (362 units = 166 twips), and the rest stay empty, read after the
    ** first table or alone. */
    const std::string second = "<table columns=4><tr><td>a</td></tr></table>";
    ProcFixture f("<wml><card><table columns=4><tr><td>W</td><td>W</td><td>W</td><td>W</td></tr></table>" + second +
                  "</card></wml>");
    EXPECT_EQ(MeasureFirst(f, 4).widths, (std::vector<uint32_t>{344, 344, 344, 344}));
    EXPECT_EQ(MeasureFirst(f, 4).widths, (std::vector<uint32_t>{166, 0, 0, 0}));
    ProcFixture alone("<wml><card>" + second + "</card></wml>");
    EXPECT_EQ(MeasureFirst(alone, 4).widths, (std::vector<uint32_t>{166, 0, 0, 0}));
}

TEST(TablePrescan, NestedTableEndsTheMeasuringAtItsEndTag) {
    /* The inner td counts as the outer row's second cell; measuring stops
    ** at the inner end tag, before "cd". */
    ProcFixture f("<wml><card><table columns=1><td>ab<table columns=5><td>WWWWW</td></table>cd</td></table>"
                  "</card></wml>");
    Measured m = MeasureFirst(f, 2);
    EXPECT_EQ(m.columns, 2);
    EXPECT_EQ(m.widths, (std::vector<uint32_t>{343, 1720}));
    EXPECT_EQ(NextTokenAsInt(f), 'c');
}

TEST(TablePrescan, AlignmentFromTheAttributeElseTheParagraph) {
    struct AlignCase {
        const char* attr;
        uint16_t paraAlign;
        uint16_t flags;
    };
    const AlignCase cases[] = {
        {" align=center", ALIGN_LEFT, TABLE_ALIGN_CENTER},
        {" align=right", ALIGN_CENTER, TABLE_ALIGN_RIGHT},
        {" align=left", ALIGN_RIGHT, TABLE_ALIGN_LEFT},
        {" align=just", ALIGN_CENTER, TABLE_ALIGN_CENTER},
        {"", ALIGN_RIGHT, TABLE_ALIGN_RIGHT},
        {"", ALIGN_JUSTIFY, TABLE_ALIGN_LEFT},
        {" align=top", ALIGN_RIGHT, TABLE_ALIGN_LEFT},
    };
    for (const AlignCase& c : cases) {
        ProcFixture f(std::string("<wml><card><table columns=1") + c.attr + "><td>a</td></table></card></wml>");
        f.rec->save.paraAlign = c.paraAlign;
        Measured m = MeasureFirst(f, 0);
        EXPECT_EQ(m.flags, c.flags) << c.attr << " " << c.paraAlign;
    }
}

TEST(TablePrescan, InputEndingInsideTheTable) {
    /* abc: 362 + 384 + 348 = 1094 units = 503 twips; the end of input met
    ** while reading ahead is not the caller's. */
    ProcFixture f("<wml><card><table columns=1><td>abc");
    Measured m = MeasureFirst(f, 1);
    EXPECT_EQ(m.widths, (std::vector<uint32_t>{503}));
    EXPECT_EQ(f.rec->readStatus, 0);
}

TEST(TablePrescan, PendingStopDoesNotKeepItReadingPastTheEnd) {
    /* A stop request lets reading go on, but the end of the input must end
    ** it all the same. */
    ProcFixture f("<wml><card><table columns=1><td>abc");
    ASSERT_TRUE(ReadToTable(f));
    f.rec->readStatus = READ_STOP_REQUESTED;
    uint16_t index = TablePrescan(f.rec);
    ASSERT_EQ(index, 0);
    EXPECT_EQ(RecordOf(f, 0)->columnWidth[0], 503u);
}

TEST(TablePrescan, SameTableReadAgainIsFoundWithoutReadingAhead) {
    ProcFixture f("<wml><card><table columns=1><td>abc</td></table>z</card></wml>");
    ASSERT_TRUE(ReadToTable(f));
    uint32_t start = StreamPos(f.stream);
    ASSERT_EQ(TablePrescan(f.rec), 0);
    StreamSetPos(start, f.rec);
    EXPECT_EQ(TablePrescan(f.rec), 0);
    EXPECT_EQ(f.rec->tableStore.count, 1);
    /* Nothing was read: the input still stands just after the start tag. */
    EXPECT_EQ(StreamPos(f.stream), start);
    EXPECT_EQ(NextTokenAsInt(f), -EL_TD);
}

/* The positions of the first n table start tags of the deck. */
std::vector<uint32_t> TableStarts(ProcFixture& f, int n) {
    std::vector<uint32_t> starts;
    uint8_t text[SCRATCH_SIZE];
    while (static_cast<int>(starts.size()) < n && f.rec->readStatus == 0) {
        uint32_t before = StreamPos(f.stream);
        Token t;
        uint16_t ch = 0;
        ReadToken(&t, &ch, text, TEXT_SIZE, f.rec);
        if (t.elementId == EL_TABLE && (t.flags & (TOKEN_CHAR | TOKEN_START)) == TOKEN_START) starts.push_back(before);
    }
    EXPECT_EQ(static_cast<int>(starts.size()), n);
    return starts;
}

std::string Tables(int n) {
    std::string deck = "<wml><card>";
    for (int i = 0; i < n; ++i)
        deck += "<table columns=1><td>" + std::string(static_cast<size_t>(i + 1), 'a') + "</td></table>";
    return deck + "</card></wml>";
}

/* Reads the table's start tag at tagPos again and measures the table: its
** record index. */
uint16_t MeasureAt(ProcFixture& f, uint32_t tagPos) {
    StreamSetPos(tagPos, f.rec);
    f.rec->readStatus = 0;
    EXPECT_TRUE(ReadToTable(f));
    return TablePrescan(f.rec);
}

TEST(TablePrescan, TablesMetInAnyOrderAreFoundAgain) {
    ProcFixture f(Tables(6));
    std::vector<uint32_t> at = TableStarts(f, 6);
    /* Met in order, then out of order: 0 1 2, then 5, 3. */
    const int order[] = {0, 1, 2, 5, 3};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(MeasureAt(f, at[order[i]]), i);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(MeasureAt(f, at[order[i]]), i) << "again " << order[i];
    /* Table 4 has its own record, 5, and its own width (5 a = 1810 units). */
    EXPECT_EQ(MeasureAt(f, at[4]), 5);
    EXPECT_EQ(RecordOf(f, 5)->columnWidth[0], 832u);
    EXPECT_EQ(f.rec->tableStore.count, 6);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(MeasureAt(f, at[order[i]]), i);
}

TEST(TablePrescan, TableAtTheEndOfInputLeavesAFreeRecordForTheNext) {
    ProcFixture f(Tables(4));
    std::vector<uint32_t> at = TableStarts(f, 4);
    EXPECT_EQ(MeasureAt(f, at[0]), 0);
    EXPECT_EQ(MeasureAt(f, at[1]), 1);
    /* A table that begins where the input has ended gets a record whose
    ** position is none: that record is free, and found by such a table. */
    f.rec->readStatus = READ_END_OF_INPUT;
    EXPECT_EQ(TablePrescan(f.rec), 2);
    EXPECT_EQ(RecordOf(f, 2)->startPos, NO_POSITION);
    f.rec->readStatus = READ_END_OF_INPUT;
    EXPECT_EQ(TablePrescan(f.rec), 2);
    /* The next table met takes the free record; one at an earlier position
    ** than the records before it is still found there, and so are they. */
    EXPECT_EQ(MeasureAt(f, at[3]), 2);
    EXPECT_EQ(MeasureAt(f, at[2]), 3);
    EXPECT_EQ(f.rec->tableStore.count, 4);
    const uint16_t expect[] = {0, 1, 3, 2};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(MeasureAt(f, at[i]), expect[i]) << i;
    EXPECT_EQ(RecordOf(f, 2)->columnWidth[0], 666u); /* aaaa: 1448 units */
}

TEST(TablePrescan, FreeRecordTakenOutOfOrderStillFindsEveryTable) {
    ProcFixture f(Tables(4));
    std::vector<uint32_t> at = TableStarts(f, 4);
    EXPECT_EQ(MeasureAt(f, at[1]), 0);
    EXPECT_EQ(MeasureAt(f, at[3]), 1);
    f.rec->readStatus = READ_END_OF_INPUT;
    EXPECT_EQ(TablePrescan(f.rec), 2);
    /* Table 0 lies before every record, yet takes the free one at the end. */
    EXPECT_EQ(MeasureAt(f, at[0]), 2);
    EXPECT_EQ(MeasureAt(f, at[2]), 3);
    const uint16_t expect[] = {2, 0, 3, 1};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(MeasureAt(f, at[i]), expect[i]) << i;
}

TEST(TablePrescan, FreeRecordFirstInTheStoreOrAfterItsOrderIsTakenFirst) {
    ProcFixture f(Tables(5));
    std::vector<uint32_t> at = TableStarts(f, 5);
    /* A table at the end of the input before any other: record 0 is free,
    ** and the next table met takes it. */
    f.rec->readStatus = READ_END_OF_INPUT;
    EXPECT_EQ(TablePrescan(f.rec), 0);
    EXPECT_EQ(MeasureAt(f, at[2]), 0);
    EXPECT_EQ(MeasureAt(f, at[0]), 1); /* before record 0: out of order */
    /* A free record after the records out of order is taken as well. */
    f.rec->readStatus = READ_END_OF_INPUT;
    EXPECT_EQ(TablePrescan(f.rec), 2);
    EXPECT_EQ(MeasureAt(f, at[4]), 2);
    EXPECT_EQ(MeasureAt(f, at[1]), 3);
    EXPECT_EQ(f.rec->tableStore.count, 4);
    const uint16_t expect[] = {1, 3, 0, NO_INDEX, 2};
    for (int i : {0, 1, 2, 4}) EXPECT_EQ(MeasureAt(f, at[i]), expect[i]) << i;
    EXPECT_EQ(RecordOf(f, 2)->columnWidth[0], 832u); /* five a */
}

TEST(TablePrescan, NewDocumentOnTheSameRecordStartsAFreshStore) {
    ProcFixture f(Tables(5));
    std::vector<uint32_t> at = TableStarts(f, 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(MeasureAt(f, at[i]), i);
    VwStreamClose(f.stream, f.rec);
    FileTypeInfo info{};
    VwStreamOpen(f.stream, 1151, nullptr, &info, f.rec);
    EXPECT_EQ(MeasureAt(f, at[3]), 0);
    EXPECT_EQ(MeasureAt(f, at[1]), 1);
    EXPECT_EQ(MeasureAt(f, at[3]), 0);
    EXPECT_EQ(f.rec->tableStore.count, 2);
}

TEST(TablePrescan, OutOfMemoryLeavesNoRecordBehind) {
    ProcFixture f("<wml><card><table columns=1><td>abc</td></table></card></wml>");
    uint32_t tag = TableStarts(f, 1)[0];
    /* The document's buffers at their first need, then (the buffers held)
    ** the store's growth. */
    for (bool firstNeed : {true, false}) {
        StreamSetPos(tag, f.rec);
        f.rec->readStatus = 0;
        ASSERT_TRUE(ReadToTable(f));
        if (firstNeed) ReleaseStreamBuffers(f.rec);
        long live = HeapLiveBlocks();
        uint32_t start = StreamPos(f.stream);
        HeapFailNth(1);
        EXPECT_EQ(TablePrescan(f.rec), NO_INDEX) << firstNeed;
        HeapFailNth(0);
        EXPECT_EQ(f.rec->readStatus, READ_OUT_OF_MEMORY) << firstNeed;
        EXPECT_EQ(f.rec->tableStore.count, 0) << firstNeed;
        EXPECT_EQ(HeapLiveBlocks(), live) << firstNeed;
        EXPECT_EQ(StreamPos(f.stream), start) << firstNeed;
    }
    EXPECT_EQ(MeasureAt(f, tag), 0);
    EXPECT_EQ(RecordOf(f, 0)->columnWidth[0], 503u);
}

TEST(TablePrescan, OutOfMemoryWhileReadingAheadIsKept) {
    /* The tag scanner runs out (on a META's copy) while the table is read
    ** ahead: the status must survive the clearing of what belongs to the
    ** reading ahead, so that the read is aborted. */
    ProcFixture f("<wml><card><table columns=1><td>a<meta http-equiv=content-type content=\"charset=koi8-r\"/>bc"
                  "</td></table></card></wml>");
    ASSERT_TRUE(ReadToTable(f));
    f.rec->save.parseMode |= MODE_TABLE;
    HeapFailFrom(2); /* after the store's growth */
    uint16_t index = TablePrescan(f.rec);
    HeapFailNth(0);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(f.rec->readStatus, READ_OUT_OF_MEMORY);
}

} // namespace
