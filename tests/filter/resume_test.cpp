// Stopping and resuming: a read that stops at every break, resumed where
// it stopped, must give the host exactly what a straight read gives, apart
// from the format and charset announced again at the start of each read;
// and every stopping point, restored in any order on the same record, must
// reproduce exactly the rest of the straight read from that point.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "filter/entry_points.h"
#include "tests/support/decks.h"
#include "tests/support/proc_fixture.h"
#include "wmlhost/session/host_driver.h"
#include "wmlhost/streams/memory_stream.h"

namespace {

std::string Show(const std::vector<std::string>& v, size_t from = 0) {
    std::string s;
    for (size_t i = from; i < v.size() && i < from + 400; ++i) s += v[i] + "\n";
    return s;
}

TEST(Resume, StoppingAtEveryBreakGivesTheStraightOutput) {
    std::vector<Deck> decks = AllDecks();
    ASSERT_FALSE(decks.empty());
    for (const Deck& d : decks) {
        DriveOptions straightOpt;
        straightOpt.fileType = d.type;
        DriveOptions stopOpt = straightOpt;
        stopOpt.stopEvery = 1;
        std::vector<std::string> straight = WithoutReannouncements(SplitLines(TraceDeck(&VwGetRtns, d.bytes, straightOpt)), nullptr);
        std::vector<StopPoint> stops;
        std::vector<std::string> stopped =
            WithoutReannouncements(SplitLines(TraceDeck(&VwGetRtns, d.bytes, stopOpt, &stops)), nullptr);
        EXPECT_EQ(stopped, straight) << d.name << " (" << stops.size() << " stops)\nstraight:\n"
                                     << Show(straight) << "\nstopped:\n"
                                     << Show(stopped);
    }
}

TEST(Resume, EveryStoppingPointRestoredInAnyOrderGivesTheRestOfTheDocument) {
    std::vector<Deck> decks = AllDecks();
    std::mt19937 rng(20261222);
    for (const Deck& d : decks) {
        DriveOptions opt;
        opt.fileType = d.type;
        // The straight read, keeping the host's string ids: a resumed read
        // is answered by a host that knows the same strings.
        TraceRecorder whole;
        {
            MemoryStream wholeStream(d.bytes);
            HostSession straightSession(&VwGetRtns, whole);
            ASSERT_TRUE(straightSession.Open(wholeStream.Host(), opt)) << d.name;
            straightSession.ReadToEnd(nullptr);
        }
        std::vector<std::string> straight = WithoutReannouncements(whole.Lines(), nullptr);

        TraceRecorder first;
        MemoryStream stream(d.bytes);
        HostSession session(&VwGetRtns, first);
        opt.stopEvery = 1;
        ASSERT_TRUE(session.Open(stream.Host(), opt)) << d.name;
        std::vector<StopPoint> stops;
        session.ReadToEnd(&stops);
        std::vector<size_t> readStarts;
        WithoutReannouncements(first.Lines(), &readStarts);
        ASSERT_EQ(readStarts.size(), stops.size()) << d.name;

        std::vector<size_t> order(stops.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::shuffle(order.begin(), order.end(), rng);
        for (size_t k : order) {
            session.Restore(stops[k]);
            TraceRecorder tail;
            for (const std::u16string& text : whole.Strings()) tail.IdOf(text);
            tail.Install(session.Entries().setSoRtn, session.Entries().setUser, session.Record());
            tail.Marker("VwStreamRead");
            session.Entries().read(session.Stream(), session.Record());
            ASSERT_TRUE(tail.Finished()) << d.name << " stop " << k;
            // The first read of the tail counts as a later read: strip its
            // announcements by prefixing a read that announces nothing.
            std::vector<std::string> lines = {"= VwStreamRead"};
            lines.insert(lines.end(), tail.Lines().begin(), tail.Lines().end());
            std::vector<std::string> got = WithoutReannouncements(lines, nullptr);
            std::vector<std::string> want(straight.begin() + static_cast<long>(readStarts[k]), straight.end());
            EXPECT_EQ(got, want) << d.name << " stop " << k << " of " << stops.size() << "\nwant:\n"
                                 << Show(want) << "\ngot:\n"
                                 << Show(got);
            first.Activate();
        }
    }
}

} // namespace
