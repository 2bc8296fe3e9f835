/*
** table_rows_test.cpp: the table handlers called directly on an open
** document: a table whose measuring was refused, the colors of the cell
** descriptions, the host's answer to a row break, and the table state that
** comes back from the host (counters at their limits, a table the store
** does not hold).
*/
#include <gtest/gtest.h>

#include <string>

#include "core/heap.h"
#include "elements/tables.h"
#include "markup/name_tables.h"
#include "markup/token_reader.h"
#include "tests/elements/tables/table_rig.h"
#include "tests/support/proc_fixture.h"

using namespace wml;

namespace {

Token TableToken() {
    Token t{};
    t.elementId = EL_TABLE;
    t.flags = TOKEN_START;
    t.formatIndex = NO_INDEX;
    return t;
}

Token CellToken() {
    Token t{};
    t.elementId = EL_TD;
    t.flags = TOKEN_START;
    t.formatIndex = NO_INDEX;
    return t;
}

/* A fixture whose first table has been started: its calls taken. */
void StartFirstTable(ProcFixture& f) {
    ASSERT_TRUE(ReadToTable(f));
    Token table = TableToken();
    TableStart(&table, f.rec);
    ASSERT_TRUE(f.rec->save.parseMode & MODE_TABLE);
    ASSERT_NE(f.rec->table, nullptr);
    EXPECT_EQ(f.TakeLines(), TableBegin());
}

const std::string kTwoColumns = "<wml><card><table columns=2><td>a</td><td>b</td></table></card></wml>";

TEST(TableRows, RefusedMeasuringLeavesTheTableUnstarted) {
    ProcFixture f(kTwoColumns);
    ASSERT_TRUE(ReadToTable(f));
    Token table = TableToken();
    HeapFailNth(1);
    TableStart(&table, f.rec);
    HeapFailNth(0);
    EXPECT_TRUE(f.rec->readStatus & READ_OUT_OF_MEMORY);
    EXPECT_FALSE(f.rec->save.parseMode & MODE_TABLE);
    EXPECT_EQ(f.rec->save.tableIndex, NO_INDEX);
    EXPECT_EQ(f.rec->table, nullptr);
    EXPECT_TRUE(f.TakeLines().empty());

    /* Its cells and rows have no effect; its end is one cell break and the
    ** paragraph alignment, no SOTableEnd. */
    f.rec->readStatus = 0;
    f.rec->save.parseMode |= MODE_CELL;
    Token td = CellToken();
    EXPECT_FALSE(CellStartWithRow(&td, f.rec));
    EXPECT_FALSE(f.rec->save.parseMode & MODE_CELL);
    Token tr{};
    tr.elementId = EL_TR;
    RowStart(&tr, f.rec);
    EXPECT_EQ(f.rec->save.rowsStarted, 0);
    TableEnd(f.rec);
    EXPECT_EQ(f.TakeLines(), Join({{kCellBreak}, LeftAlign()}));
}

TEST(TableRows, CellColorsAndEdgesFollowTheDefaultRowColor) {
    ProcFixture f(kTwoColumns);
    f.rec->save.defaultRowColor = 0x00FF00;
    StartFirstTable(f);
    Token td = CellToken();
    ASSERT_TRUE(CellStartWithRow(&td, f.rec));
    /* A started cell is white, the other has the row color; the edges take
    ** the complement of the default row color. */
    TableEnd(f.rec);
    const std::string edges = " @48=0xf @52=0xff00ff @68=0xf @72=0xff00ff @88=0xf @92=0xff00ff @108=0xf @112=0xff00ff";
    Lines want = Join({{kCellBreak, kCellBreak, Row(2),
                        "SOTableCellDescribe @0=0x80 @16=0xa6 @24=0xd @28=0xff @32=0xffffff @36=0xff00" + edges,
                        "SOTableCellDescribe @0=0x80 @16=0xb0 @24=0xd @28=0xff @32=0xff00 @36=0xff00" + edges,
                        kRowBreak},
                       TableEnd()});
    EXPECT_EQ(f.TakeLines(), want);
}

TEST(TableRows, RowBreakAnsweredOneRequestsAStop) {
    for (uint32_t every : {0u, 1u}) {
        ProcFixture f(kTwoColumns);
        StartFirstTable(f);
        f.rec->readStatus = 0;
        f.StopEvery(every);
        RowEnd(f.rec);
        EXPECT_EQ(f.rec->readStatus, every == 1 ? READ_STOP_REQUESTED : 0) << every;
        EXPECT_EQ(f.rec->save.cellsStarted, 0);
        EXPECT_EQ(f.rec->save.lastChar, 0);
    }
}

TEST(TableRows, RowCountStopsAtItsLargestValue) {
    /* A table of 65 536 rows must not take its last row for a first one:
    ** the count stays at its largest value and each row is still closed. */
    ProcFixture f(kTwoColumns);
    StartFirstTable(f);
    f.rec->save.rowsStarted = 0xFFFF;
    f.rec->save.cellsStarted = 1;
    Token tr{};
    tr.elementId = EL_TR;
    RowStart(&tr, f.rec);
    EXPECT_EQ(f.rec->save.rowsStarted, 0xFFFF);
    EXPECT_EQ(f.TakeLines(), (Lines{kCellBreak, kCellBreak, Row(2), Cell(166), Cell(176), kRowBreak}));
}

TEST(TableRows, CellCountFromTheHostBeyondTheColumns) {
    ProcFixture f(kTwoColumns);
    StartFirstTable(f);
    f.rec->save.rowsStarted = 1;
    f.rec->save.cellsStarted = 500;
    Token td = CellToken();
    EXPECT_EQ(CellStart(&td, f.rec), 0);
    EXPECT_EQ(f.rec->save.cellsStarted, 500);
    /* More cells than columns: no filling, the row is described. */
    TableEnd(f.rec);
    EXPECT_EQ(f.TakeLines(), Join({{Row(2), Cell(166), Cell(176), kRowBreak}, TableEnd()}));
}

TEST(TableRows, TableTheStoreDoesNotHoldIsOneOfNoColumns) {
    ProcFixture f(kTwoColumns);
    f.rec->save.parseMode |= MODE_TABLE;
    f.rec->save.tableIndex = 0x1234;
    f.rec->table = nullptr;
    f.rec->save.rowsStarted = 1;
    f.rec->save.cellsStarted = 3;
    Token td = CellToken();
    EXPECT_EQ(CellStart(&td, f.rec), 0);
    EXPECT_EQ(f.rec->save.cellsStarted, 3);
    Token tr{};
    tr.elementId = EL_TR;
    RowStart(&tr, f.rec);
    EXPECT_EQ(f.TakeLines(), (Lines{Row(0), kRowBreak}));
    TableEnd(f.rec);
    EXPECT_EQ(f.TakeLines(), Join({{kCellBreak, Row(0), kRowBreak}, TableEnd()}));
    EXPECT_EQ(f.rec->save.tableIndex, NO_INDEX);
}

} // namespace
