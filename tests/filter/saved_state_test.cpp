// SaveData comes back from the host, which may hand back anything: a block
// of random bytes must never make a read touch memory outside the record
// (the sanitizer build turns any such access into a failure). What the host
// receives for such a block is not defined; that the read ends is.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "filter/entry_points.h"
#include "tests/support/proc_fixture.h"

using namespace wml;

namespace {

const char kDeck[] = "<wml><card title=\"t\"><p>one <b>two</b></p><table columns=\"2\"><tr><td>a</td><td>b</td></tr>"
                     "<tr><td>c</td></tr></table><p align=\"center\">three <a href=\"x\">link</a><br/>four</p>"
                     "<pre>x\ty\nz</pre><p>five &amp; &#66;</p></card><card><p>six</p></card></wml>";

TEST(SavedState, RandomBlocksAreReadSafely) {
    std::mt19937 rng(516);
    for (int round = 0; round < 300; ++round) {
        ProcFixture f(kDeck);
        f.StopEvery(1);
        VwStreamRead(f.stream, f.rec); // builds the stores, stops at the first break
        uint8_t block[516];
        for (uint8_t& b : block) b = static_cast<uint8_t>(rng());
        if (round % 3 == 0) {
            // Mostly sane, with one field out of range: the stack depth, the
            // element ids or the table index.
            VwGetData(block, f.rec);
            SaveData s;
            std::memcpy(&s, block, sizeof s);
            switch (round % 9) {
            case 0: s.stackTop = static_cast<int16_t>(40 + rng() % 30000); break;
            case 3:
                for (Token& t : s.stack) t.elementId = static_cast<uint8_t>(27 + rng() % 229);
                break;
            default:
                s.tableIndex = static_cast<uint16_t>(rng());
                s.parseMode |= MODE_TABLE | MODE_CELL;
                break;
            }
            std::memcpy(block, &s, sizeof s);
        }
        VwSetData(block, f.rec);
        f.StopEvery(0);
        VwStreamRead(f.stream, f.rec);
        std::vector<std::string> lines = f.TakeLines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), "SOEmitBreak 2 0") << "round " << round;
    }
}

} // namespace
