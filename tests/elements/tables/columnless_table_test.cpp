// A table that gives no column count, or a count of 0, is measured like any
// other and has as many columns as its widest row has cells (at most 64):
// the host gets exactly what the same table with that count written out
// gives. Each case is read straight, cut by the input buffer at every byte
// and stopped at every break.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/three_ways.h"

namespace {

struct CountCase {
    const char* name;
    std::string rows;  /* the table's content */
    const char* start; /* its start tag's attributes: none, or a count of 0 */
    int columns;       /* the count it must be read with */
};

std::string Cells(int n) {
    std::string s = "<tr>";
    for (int i = 0; i < n; ++i) s += "<td>c" + std::to_string(i) + "</td>";
    return s + "</tr>";
}

ThreeWays ReadTable(const std::string& start, const std::string& rows) {
    return ReadThreeWays("<wml><card><p>a</p>", "<table" + start + ">" + rows + "</table>", "<p>z</p></card></wml>");
}

TEST(ColumnlessTable, GetsItsWidestRowsCount) {
    const CountCase cases[] = {
        {"two rows, the first the widest", "<tr><td>ab</td><td>c</td></tr><tr><td>d</td></tr>", "", 2},
        {"the widest row in the middle", Cells(1) + Cells(3) + Cells(2), "", 3},
        {"a count of 0", Cells(2) + Cells(4), " columns=0", 4},
        {"a count of 0 in quotes", Cells(2), " columns=\"0\"", 2},
        {"cells without rows or end tags", "<td>a<td>b<td>c", "", 3},
        {"a row of 70 cells", Cells(70) + Cells(1), "", 64},
        {"a column-less table inside a cell", "<tr><td>x<table>" + Cells(2) + "</table></td></tr>", "", 1},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ThreeWays plain = ReadTable(c.start, c.rows);
        EXPECT_EQ(plain.mismatch, "");
        const ThreeWays counted = ReadTable(" columns=" + std::to_string(c.columns), c.rows);
        EXPECT_EQ(plain.straight, counted.straight);
        EXPECT_FALSE(Starting(plain.straight, "SOTableCellDescribe").empty());
    }
}

TEST(ColumnlessTable, WithoutCellsNothingIsRefused) {
    const ThreeWays r = ReadTable("", "<tr></tr>");
    EXPECT_EQ(r.mismatch, "");
    EXPECT_TRUE(HasInOrder(r.straight, {"SOTableBegin", "SOTableRowDescribe @12=0x1 @16=0xf @20=0x1", "SOTableEnd"}));
}

} // namespace
