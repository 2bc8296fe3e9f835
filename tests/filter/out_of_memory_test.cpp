// Running out of memory anywhere in a read: whichever allocation fails, the
// read must end cleanly. Either it could not even take its own buffers (no
// host call at all), or it tells the host with SOAbort 461 and still closes
// the document; nothing leaks and nothing is touched out of bounds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/heap.h"
#include "filter/entry_points.h"
#include "tests/support/proc_fixture.h"

using namespace wml;

namespace {

const char kDeck[] =
    "<wml><head><meta http-equiv=\"Content-Type\" content=\"text/vnd.wap.wml; charset=iso-8859-1\"/></head>"
    "<card title=\"One &amp; only\"><p align=\"center\">Text <b>bold <i>both</i></b> &nbsp; &#65;</p>"
    "<p><a href=\"#two\" title=\"Next\">next</a> <img src=\"i.wbmp\" alt=\"pic\" width=\"10\" height=\"5\"/></p>"
    "<table columns=\"2\"><tr><td>a</td><td>b &amp; c</td></tr><tr><td>d</td></tr></table>"
    "<pre>x\ty</pre></card><card id=\"two\"><p><small>s</small><big>b</big><u>u</u></p>"
    "<table columns=\"1\"><td>e</td></table></card></wml>";

// Allocations one whole read makes.
unsigned long AllocationsOfARead() {
    ProcFixture f(kDeck);
    unsigned long before = HeapCallCount();
    VwStreamRead(f.stream, f.rec);
    return HeapCallCount() - before;
}

TEST(OutOfMemory, EveryAllocationOfAReadMayFail) {
    const unsigned long total = AllocationsOfARead();
    ASSERT_GT(total, 20u);
    for (unsigned long n = 1; n <= total; ++n) {
        long live = HeapLiveBlocks();
        {
            ProcFixture f(kDeck);
            HeapFailNth(n);
            VwStreamRead(f.stream, f.rec);
            HeapFailNth(0);
            std::vector<std::string> lines = f.TakeLines();
            if (n <= 2) {
                // The read's own two buffers: nothing reaches the host.
                EXPECT_TRUE(lines.empty()) << "allocation " << n;
                EXPECT_EQ(f.rec->readStatus, READ_OUT_OF_MEMORY);
                continue;
            }
            ASSERT_GE(lines.size(), 2u) << "allocation " << n;
            EXPECT_EQ(lines.back(), "SOEmitBreak 2 0") << "allocation " << n;
            int aborts = 0;
            for (const std::string& l : lines) aborts += l == "SOAbort 461";
            EXPECT_EQ(aborts, 1) << "allocation " << n << "\n" << JoinLines(lines);
        }
        EXPECT_EQ(HeapLiveBlocks(), live) << "allocation " << n;
    }
}

} // namespace
