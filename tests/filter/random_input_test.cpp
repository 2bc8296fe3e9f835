// Decks put together at random from markup fragments, stray bytes and
// encoding controls, in every file type: no input may make a read fault
// (the sanitizer build catches any bad access), every read must finish the
// document, and stopping at breaks must not change what the host receives.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "filter/entry_points.h"
#include "tests/support/proc_fixture.h"
#include "tests/support/random_decks.h"
#include "wmlhost/trace/trace_deck.h"

namespace {

TEST(RandomInput, EveryDeckFinishesAndStopsChangeNothing) {
    std::mt19937 rng(1151);
    for (int round = 0; round < 1500; ++round) {
        std::string deck = RandomDeck(rng);
        DriveOptions o;
        o.fileType = kRandomDeckTypes[rng() % 11];
        o.bufferKb = 1 + rng() % 2;
        std::vector<std::string> straight = SplitLines(TraceDeck(&VwGetRtns, deck, o));
        ASSERT_GE(straight.size(), 3u) << "round " << round;
        EXPECT_EQ(straight[straight.size() - 2], "SOEmitBreak 2 0") << "round " << round;
        o.stopEvery = 1 + rng() % 3;
        std::vector<std::string> stopped = SplitLines(TraceDeck(&VwGetRtns, deck, o));
        EXPECT_EQ(WithoutReannouncements(stopped), WithoutReannouncements(straight))
            << "round " << round << " type " << o.fileType << " every " << o.stopEvery << "\n"
            << deck;
    }
}

} // namespace
