// The host sequence that both the trace and the text renderer run: the
// markers, the stopping points kept after each stopped read, a refused file
// type, a read that ends early, and the input buffer size handed to the
// filter. Filters that misbehave are the real one with its read replaced.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/host_call.h"
#include "filter/entry_points.h"
#include "tests/wmlhost/program_runner.h"
#include "wmlhost/streams/memory_stream.h"
#include "wmlhost/trace/trace_deck.h"

using namespace wml;

namespace {

/* A read that emits `breaks` paragraph breaks per call until the host
** answers one with 1, and ends the document after `total` breaks. */
struct ScriptedRead {
    static inline uint32_t total = 0;
    static inline uint32_t sent = 0;
    static inline bool returnEarly = false; /* return after one unanswered break */
    static int32_t Read(::InputStream*, ::ProcRecord* handle) {
        wml::ProcRecord* rec = RecordOf(handle);
        while (sent < total) {
            ++sent;
            uint32_t answer = CallHost<WML_RTN_EMIT_BREAK>(rec, 1u, 0u);
            if ((answer & 0xFFFF) == 1 || returnEarly) return 0;
        }
        CallHost<WML_RTN_EMIT_BREAK>(rec, 2u, 0u);
        return 0;
    }
    static void GetRtns(FilterEntryTable* table, uint16_t version) {
        VwGetRtns(table, version);
        table->slot[WML_ENTRY_STREAM_READ] = reinterpret_cast<VwProc>(&Read);
    }
};

std::string Trace(const std::string& deck, DriveOptions options, std::vector<StopPoint>* stops = nullptr) {
    return TraceDeck(&ScriptedRead::GetRtns, deck, options, stops);
}

TEST(HostSequence, MarkersAndTheStopPattern) {
    ScriptedRead::total = 5;
    ScriptedRead::sent = 0;
    ScriptedRead::returnEarly = false;
    DriveOptions o;
    o.stopEvery = 2;
    std::vector<StopPoint> stops;
    std::vector<std::string> lines = SplitLines(Trace("<wml/>", o, &stops));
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
        "SOEmitBreak 1 0",
        "SOEmitBreak 1 0",
        "= VwStreamRead",
        "SOEmitBreak 1 0",
        "SOEmitBreak 1 0",
        "= VwStreamRead",
        "SOEmitBreak 1 0",
        "SOEmitBreak 2 0",
        "= VwStreamClose",
    };
    EXPECT_EQ(lines, want);
    ASSERT_EQ(stops.size(), 2u);
    EXPECT_EQ(stops[0].traceLine, 12u); // the lines before the second read's marker
    EXPECT_EQ(stops[1].traceLine, 15u);
}

TEST(HostSequence, AReadThatEndsEarlyIsAFilterFault) {
    ScriptedRead::total = 5;
    ScriptedRead::sent = 0;
    ScriptedRead::returnEarly = true;
    std::vector<std::string> lines = SplitLines(Trace("<wml/>", DriveOptions{}));
    ScriptedRead::returnEarly = false;
    ASSERT_GE(lines.size(), 4u);
    std::vector<std::string> tail(lines.end() - 4, lines.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"= VwStreamRead", "SOEmitBreak 1 0", "= error read ended early",
                                              "= VwStreamClose"}));
}

TEST(HostSequence, ARefusedFileTypeIsClosedWithoutSectionOrRead) {
    DriveOptions o;
    o.fileType = 1152;
    std::vector<std::string> lines = SplitLines(TraceDeck(&VwGetRtns, "<wml><card>a</card></wml>", o));
    EXPECT_EQ(lines, (std::vector<std::string>{"= VwStreamOpen 1152", "SOAbort 461", "= VwStreamClose"}));
}

TEST(HostSequence, RestoringAStoppingPointSeeksToItsPosition) {
    const std::string deck = "<wml><card><p>one</p><p>two</p><p>three</p></card></wml>";
    TraceRecorder trace;
    MemoryStream stream(deck);
    HostSession session(&VwGetRtns, trace);
    DriveOptions o;
    o.stopEvery = 1;
    ASSERT_TRUE(session.Open(stream.Host(), o));
    std::vector<StopPoint> stops;
    ASSERT_TRUE(session.ReadToEnd(&stops));
    ASSERT_GE(stops.size(), 2u);
    session.Restore(stops[1]);
    EXPECT_EQ(trace.Lines().back(), "= VwStreamSeek " + std::to_string(stops[1].seek.position));
    EXPECT_GT(stops[1].seek.position, stops[0].seek.position);
}

TEST(HostSequence, TheBufferSizeOptionReachesTheFilter) {
    /* 0 refuses the option, which must not stay set from the session before:
    ** the filter then takes its default of 2 KB. */
    for (uint32_t kb : {1u, 7u, 0u, 2u}) {
        TraceRecorder trace;
        MemoryStream stream("<wml/>");
        HostSession session(&VwGetRtns, trace);
        DriveOptions o;
        o.bufferKb = kb;
        ASSERT_TRUE(session.Open(stream.Host(), o));
        EXPECT_EQ(StreamOf(session.Stream())->bufSize, (kb == 0 ? 2u : kb) * 1024) << kb;
    }
}

} // namespace
