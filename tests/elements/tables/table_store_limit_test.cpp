/*
** table_store_limit_test.cpp: a deck of more tables than a 16-bit index
** can name. The store holds at most 65 535 records (indexes 0 to 0xFFFE,
** since 0xFFFF means "no table"); the table after them cannot be measured,
** is not started, and the read is aborted as for running out of memory.
** The store grows geometrically, so this takes a few dozen resizes in any
** build, the sanitizer's included (whose heap copies a block on every
** resize).
*/
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/record_array.h"
#include "filter/entry_points.h"
#include "tests/elements/tables/table_rig.h"
#include "wmlhost/streams/memory_stream.h"

using namespace wml;

namespace {

TEST(TableStoreLimit, SeventyThousandTablesStopBeforeTheNoneIndex) {
    const std::string kCard = "<wml><card>";
    const std::string kTable = "<table columns=1><td>x</td></table>";
    const uint32_t kTableTag = 17; /* "<table columns=1>" */
    std::string deck = kCard;
    deck.reserve(kCard.size() + 70000 * kTable.size() + 16);
    for (int i = 0; i < 70000; ++i) deck += kTable;
    deck += "</card></wml>";

    TraceRecorder trace;
    MemoryStream stream(deck);
    HostSession session(&VwGetRtns, trace);
    ASSERT_TRUE(session.Open(stream.Host(), DriveOptions{}));
    ASSERT_TRUE(session.ReadToEnd(nullptr));

    const RecordArray& store = RecordOf(session.Record())->tableStore;
    ASSERT_EQ(store.count, 65535);
    /* The last index handed out, 0xFFFE, holds the 65 535th table. */
    const TableRecord* last = static_cast<const TableRecord*>(RecordArrayAt(const_cast<RecordArray*>(&store), 0xFFFE));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->startPos, kCard.size() + 65534u * kTable.size() + kTableTag);

    const Lines& lines = trace.Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "SOTableBegin"), 65535);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "SOTableEnd"), 65535);
    /* After the last table started, the next one is refused: the read is
    ** aborted, and closing the open elements ends the refused table with a
    ** cell break and the alignment. */
    auto lastEnd = std::find(lines.rbegin(), lines.rend(), "SOTableEnd").base();
    Lines tail(lastEnd, lines.end());
    Lines want = Join({{kPara}, LeftAlign(), {"SOAbort 461", kCellBreak}, LeftAlign(), {kDocEnd}});
    EXPECT_EQ(tail, want);
}

} // namespace
