/*
** table_resume_test.cpp: reads stopped inside tables and resumed. A deck
** of several kinds of table read stopping at every paragraph and row break
** gives the host what a straight read gives, apart from what each read
** announces again at its start; every stopping point restored, in a
** shuffled order on the same record, gives exactly the rest of the straight
** read; and a stopping point whose table the store does not hold resumes as
** a table of no columns.
*/
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "filter/entry_points.h"
#include "tests/elements/tables/table_rig.h"
#include "wmlhost/streams/memory_stream.h"

using namespace wml;

namespace {

const std::string kTablesDeck =
    "<wml><card><p>Intro text</p>\n"
    "<table columns=2><tr><td>A1</td><td>B1</td></tr><tr><td>A2</td></tr><tr><td>A3</td><td>B3</td></tr></table>\n"
    "<p>Between <br/>lines</p>\n"
    "<table columns=3><td>x</td><td>y</td></tr><td>z</td></table>\n"
    "<table columns=1><td>outer<table columns=2><td>in</td></table>after</td></table>\n"
    "<table columns=2></table>\n"
    "<p align=center>Centered<table><tr><td>no columns</td></tr></table>end</p>\n"
    "</card><card title=\"Two\"><table columns=2 align=right><tr><td>second card</td><td><b>bold</b> text</td>"
    "</tr><tr><td><img src=\"i.png\"/> image</td></tr></table></card></wml>\n";

size_t Count(const Lines& lines, const std::string& what) {
    return static_cast<size_t>(std::count(lines.begin(), lines.end(), what));
}

TEST(TableResume, StoppingAtEveryBreakGivesTheStraightCalls) {
    Lines straight = StraightCalls(kTablesDeck);
    std::vector<StopPoint> stops;
    Lines stopped = StoppedCalls(kTablesDeck, DriveOptions{}, &stops);
    EXPECT_EQ(stopped, straight);
    /* Every row break was a stopping point. */
    EXPECT_GE(stops.size(), Count(straight, kRowBreak));
    EXPECT_EQ(Count(straight, kRowBreak), 10u);
    EXPECT_EQ(Count(straight, "SOTableBegin"), 6u);
}

TEST(TableResume, EveryStoppingPointRestoredInAnyOrderGivesTheRest) {
    StoppedDeck sd(kTablesDeck);
    ASSERT_TRUE(sd.Ok());
    const uint16_t storeCount = RecordOf(sd.Record())->tableStore.count;

    std::vector<size_t> order(sd.Stops().size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::mt19937 rng(4711);
    std::shuffle(order.begin(), order.end(), rng);
    for (size_t k : order) {
        bool finished = false;
        Lines got = sd.RestFrom(k, &finished);
        ASSERT_TRUE(finished) << "stop " << k;
        EXPECT_EQ(got, sd.StraightFrom(k)) << "stop " << k << " of " << sd.Stops().size();
    }
    /* Every table read again was found in the store, none measured twice. */
    EXPECT_EQ(RecordOf(sd.Record())->tableStore.count, storeCount);
    EXPECT_EQ(storeCount, 6);
}

TEST(TableResume, StopInsideATableTheStoreLacksResumesAsNoColumns) {
    const std::string deck =
        "<wml><card><table columns=2><tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr></table>x"
        "</card></wml>";
    TraceRecorder first;
    MemoryStream stream(deck);
    HostSession session(&VwGetRtns, first);
    DriveOptions opt;
    opt.stopEvery = 1;
    ASSERT_TRUE(session.Open(stream.Host(), opt));
    std::vector<StopPoint> stops;
    ASSERT_TRUE(session.ReadToEnd(&stops));
    /* The second stop is the row break that ends the first row. */
    ASSERT_GE(stops.size(), 2u);
    StopPoint point = stops[1];
    SaveData saved;
    std::memcpy(&saved, point.save, sizeof saved);
    ASSERT_TRUE(saved.parseMode & MODE_TABLE);
    ASSERT_EQ(saved.tableIndex, 0);
    ASSERT_EQ(saved.rowsStarted, 2);
    saved.tableIndex = 0x7777; /* no such record */
    std::memcpy(point.save, &saved, sizeof saved);

    session.Restore(point);
    TraceRecorder tail;
    tail.Install(session.Entries().setSoRtn, session.Entries().setUser, session.Record());
    session.Entries().read(session.Stream(), session.Record());
    ASSERT_TRUE(tail.Finished());
    const Lines& got = tail.Lines();
    /* The second row ends as a row of no columns: one cell break, no cell
    ** descriptions; the table ends and the text after it follows. */
    EXPECT_EQ(Count(got, Row(0)), 1u);
    EXPECT_EQ(std::count_if(got.begin(), got.end(),
                            [](const std::string& l) {
                                return l.rfind("SOTableRowDescribe", 0) == 0 || l.rfind("SOTableCellDescribe", 0) == 0;
                            }),
              1);
    auto row = std::find(got.begin(), got.end(), Row(0));
    ASSERT_NE(row, got.end());
    ASSERT_GE(row - got.begin(), 1);
    EXPECT_EQ(*(row - 1), kCellBreak);
    Lines after(row + 1, got.end());
    Lines wantAfter = Join({{kRowBreak}, TableEnd(), Chars("x"), {kDocEnd}});
    EXPECT_EQ(after, wantAfter);
}

} // namespace
