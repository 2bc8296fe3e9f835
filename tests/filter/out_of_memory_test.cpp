// Running out of memory anywhere in a read: whichever allocation fails, the
// read must end cleanly, and nothing a host relies on may depend on which one
// it was. A document takes its working buffers at its first read; when they
// cannot be had, nothing reaches the host. Any later failure is told with
// SOAbort 461, once, and the document is still closed. Either way nothing
// leaks, and the record is sound for the next document: read again with
// memory enough, it gives exactly the trace of a record that never failed.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/heap.h"
#include "core/stream_buffers.h"
#include "filter/entry_points.h"
#include "quarnel/quarnel_control.h"
#include "tests/support/proc_fixture.h"

using namespace wml;

namespace {

// Every kind of allocation a read can still make: the document's buffers,
// META copies, the format store growing, table records (two tables, the
// second in a later card), and text shown from attributes in output mode.
const char kDeck[] =
    "<wml><head><meta http-equiv=\"Content-Type\" content=\"text/vnd.wap.wml; charset=iso-8859-1\"/></head>"
    "<card title=\"One &amp; only\"><p align=\"center\">Text <b>bold <i>both</i></b> &nbsp; &#65;</p>"
    "<p><a href=\"#two\" title=\"Next\">next</a> <img src=\"i.wbmp\" alt=\"pic\" width=\"10\" height=\"5\"/></p>"
    "<table columns=\"2\"><tr><td>a</td><td>b &amp; c</td></tr><tr><td>d</td></tr></table>"
    "<pre>x\ty</pre></card><card id=\"two\"><p><small>s</small><big>b</big><u>u</u><em>e</em>"
    "<strong>s</strong></p><table columns=\"1\"><td>e</td></table></card></wml>";

// What the actions mode adds: its look-aheads over a card and the template,
// the card's variables and the values they are put into.
const char kActionsDeck[] =
    "<wml><template><do type=\"prev\" label=\"Back\"><prev/></do></template>"
    "<card id=\"a\" ontimer=\"#b\"><onevent type=\"onenterforward\"><refresh><setvar name=\"v\" value=\"V\"/>"
    "</refresh></onevent><timer value=\"20\"/><p>Hi $(v) and $(w)</p><p><input name=\"i\" title=\"$v\" value=\"I\"/>"
    "<select name=\"s\" title=\"S\"><option value=\"1\" onpick=\"#b?$(i)\">One</option></select>"
    "<anchor>Go<go href=\"x?v=$(v:e)\" method=\"post\"><postfield name=\"p\" value=\"$(i)\"/></go></anchor></p>"
    "<do type=\"accept\" label=\"OK $v\"><go href=\"#b\"/></do></card>"
    "<card id=\"b\"><p><a href=\"#a?$(v)\">$(v)</a></p></card></wml>";

const char kEndOfDocument[] = "SOEmitBreak 2 0";

// The document's reads, to its end or to the first that fails; stopping at
// every nth break when stopEvery is not 0. False when a read failed.
bool ReadDocument(ProcFixture& f, uint32_t stopEvery) {
    f.StopEvery(stopEvery);
    for (int reads = 0; reads < 100000; ++reads) {
        VwStreamRead(f.stream, f.rec);
        if (f.rec->readStatus & READ_OUT_OF_MEMORY) return false;
        if (!(f.rec->readStatus & READ_STOP_REQUESTED)) return true;
    }
    ADD_FAILURE() << "the document never ended";
    return false;
}

// The same record and stream opened on the deck again, as a host opens its
// next document, and read whole. The host's strings are its own new ones
// too: ids must not hang on what the first document got to.
std::vector<std::string> ReadAgain(ProcFixture& f, const SeekRecord& start) {
    VwStreamClose(f.stream, f.rec);
    f.trace.Registry() = StringRegistry{};
    SeekRecord at = start;
    VwStreamSeek(f.stream, &at);
    FileTypeInfo info;
    std::memset(&info, 0, sizeof info);
    VwStreamOpen(f.stream, 1151, nullptr, &info, f.rec);
    VwStreamSection(f.stream, f.rec);
    f.TakeLines();
    EXPECT_TRUE(ReadDocument(f, 0));
    return f.TakeLines();
}

// A fixture as a host has it before the first read: the buffers not taken.
void BeforeTheFirstRead(ProcFixture& f) { ReleaseStreamBuffers(f.rec); }

struct Case {
    const char* name;
    uint32_t stopEvery; // 0: one read; else the host stops at every nth break
    bool actions = false;
};

class EveryAllocation : public ::testing::TestWithParam<Case> {};

// The actions mode is read at every open, the ones a test makes included.
struct ActionsModeFor {
    explicit ActionsModeFor(bool on) { QuarnelSetOption(WML_OPTION_ACTIONS_MODE, on ? 1u : 0u); }
    ~ActionsModeFor() { QuarnelSetOption(WML_OPTION_ACTIONS_MODE, 0); }
    ActionsModeFor(const ActionsModeFor&) = delete;
    ActionsModeFor& operator=(const ActionsModeFor&) = delete;
};

TEST_P(EveryAllocation, EndsTheReadCleanlyAndLeavesTheRecordSound) {
    const Case& c = GetParam();
    const ActionsModeFor mode(c.actions);
    const char* const deck = c.actions ? kActionsDeck : kDeck;
    std::vector<std::string> clean, cleanAgain;
    unsigned long total = 0;
    {
        ProcFixture f(deck);
        BeforeTheFirstRead(f);
        SeekRecord start{};
        VwStreamTell(f.stream, &start);
        const unsigned long before = HeapCallCount();
        ASSERT_TRUE(ReadDocument(f, c.stopEvery));
        total = HeapCallCount() - before;
        clean = f.TakeLines();
        cleanAgain = ReadAgain(f, start);
    }
    ASSERT_EQ(clean.back(), kEndOfDocument);
    ASSERT_GE(total, 1u);

    for (unsigned long n = 1; n <= total; ++n) {
        SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(total));
        const long live = HeapLiveBlocks();
        {
            ProcFixture f(deck);
            BeforeTheFirstRead(f);
            SeekRecord start{};
            VwStreamTell(f.stream, &start);
            HeapFailNth(n);
            const bool finished = ReadDocument(f, c.stopEvery);
            HeapFailNth(0);
            std::vector<std::string> lines = f.TakeLines();
            ASSERT_FALSE(finished) << "the allocation failed unnoticed";
            EXPECT_EQ(f.rec->readStatus & READ_OUT_OF_MEMORY, READ_OUT_OF_MEMORY);
            if (n == 1) {
                // The document's buffers, at its first read.
                EXPECT_TRUE(lines.empty()) << JoinLines(lines);
            } else {
                int aborts = 0;
                for (const std::string& l : lines) aborts += l == "SOAbort 461";
                EXPECT_EQ(aborts, 1) << JoinLines(lines);
                ASSERT_FALSE(lines.empty());
                EXPECT_EQ(lines.back(), kEndOfDocument);
                // Up to the failed read, exactly what a read with memory
                // enough gives.
                EXPECT_LE(lines.size() - 1, clean.size());
            }
            EXPECT_EQ(ReadAgain(f, start), cleanAgain);
        }
        EXPECT_EQ(HeapLiveBlocks(), live);
    }
}

INSTANTIATE_TEST_SUITE_P(OutOfMemory, EveryAllocation,
                         ::testing::Values(Case{"OneRead", 0}, Case{"StopsAtEveryBreak", 1},
                                           Case{"ActionsModeOneRead", 0, true},
                                           Case{"ActionsModeStopsAtEveryBreak", 1, true}),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

TEST(OutOfMemory, TagsTakeNoMemoryOfTheirOwn) {
    // Once a document has its buffers, its tags need none: a deck of many
    // cards of links, images, references in values and formats makes as
    // many allocations as a deck of one such card (the buffers and the
    // stores' first blocks), so there is nothing per tag left to fail.
    const std::string card = "<card title=\"T &amp; t\"><p align=\"center\">a <b>b <i>c</i></b> "
                             "<a href=\"#x\" title=\"T&amp;t\">l</a> <img src=\"i\" alt=\"&lt;\"/> "
                             "&amp; &#66;<br/></p><p><u>u</u> <a href=\"x.wml?a=1&amp;b=2\">m</a></p></card>";
    auto allocations = [](const std::string& deck) {
        ProcFixture f(deck);
        BeforeTheFirstRead(f);
        const unsigned long before = HeapCallCount();
        EXPECT_TRUE(ReadDocument(f, 0));
        return HeapCallCount() - before;
    };
    std::string many;
    for (int i = 0; i < 50; ++i) many += card;
    const unsigned long one = allocations("<wml>" + card + "</wml>");
    EXPECT_GE(one, 1u);
    EXPECT_EQ(allocations("<wml>" + many + "</wml>"), one);

    // Nor do the actions mode's: its readings ahead over each card and the
    // template, its variables and the values they are put into.
    const ActionsModeFor mode(true);
    const std::string template_ = "<template><do type=\"prev\" label=\"Back\"><prev/></do></template>";
    const std::string acting = "<card ontimer=\"#x\"><timer value=\"5\"/><onevent type=\"onenterforward\"><refresh>"
                               "<setvar name=\"v\" value=\"V\"/></refresh></onevent><p>$(v) $(w) "
                               "<anchor>a $v<go href=\"x?$(v:e)\"><postfield name=\"p\" value=\"$v\"/></go></anchor>"
                               "<input name=\"i\" title=\"$v\"/><select><option onpick=\"#$v\">o</option></select></p>"
                               "<do type=\"accept\" label=\"$v\"><go href=\"#$v\"/></do></card>";
    std::string actingMany;
    for (int i = 0; i < 50; ++i) actingMany += acting;
    const unsigned long oneActing = allocations("<wml>" + template_ + acting + "</wml>");
    EXPECT_GE(oneActing, 1u);
    EXPECT_EQ(allocations("<wml>" + template_ + actingMany + "</wml>"), oneActing);
}

} // namespace
