// Stopping and resuming: a read that stops at every break, resumed where
// it stopped, must give the host exactly what a straight read gives, apart
// from the format and charset announced again at the start of each read;
// and every stopping point, restored in any order on the same record, must
// reproduce exactly the rest of the straight read from that point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "filter/core/proc_record.h"
#include "filter/entry_points.h"
#include "tests/support/decks.h"
#include "tests/support/proc_fixture.h"
#include "tests/support/resume_rig.h"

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
        DriveOptions o;
        o.fileType = d.type;
        Lines straight = StraightCalls(d.bytes, o);
        std::vector<StopPoint> stops;
        Lines stopped = StoppedCalls(d.bytes, o, &stops);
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
        StoppedDeck sd(d.bytes, opt);
        ASSERT_TRUE(sd.Ok()) << d.name;
        std::vector<size_t> order(sd.Stops().size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::shuffle(order.begin(), order.end(), rng);
        for (size_t k : order) {
            bool finished = false;
            Lines got = sd.RestFrom(k, &finished);
            ASSERT_TRUE(finished) << d.name << " stop " << k;
            Lines want = sd.StraightFrom(k);
            EXPECT_EQ(got, want) << d.name << " stop " << k << " of " << sd.Stops().size() << "\nwant:\n"
                                 << Show(want) << "\ngot:\n"
                                 << Show(got);
        }
    }
}

TEST(Resume, ShiftsReturnToTheBaseInForceAtTheStoppingPoint) {
    /* The META declaration changes the base that SI returns to. A stopping
    ** point before it, restored after the whole deck was read, must return
    ** to the base of the file type, as the straight read did there. */
    const std::string deck =
        "<wml><card><p>one<br/>\x0ftwo</p><p>x<meta http-equiv=\"Content-Type\" "
        "content=\"text/vnd.wap.wml; charset=koi8-r\"/>y<br/>\x0fz</p></card></wml>";
    StoppedDeck sd(deck);
    ASSERT_TRUE(sd.Ok());
    ASSERT_GE(sd.Stops().size(), 3u);
    const Lines straight = sd.StraightFrom(0);
    const Lines announced = {"SOSetCharset 0x14b00000", "SOSetCharset 0x000a0101", "SOSetCharset 0x000a0101"};
    Lines got;
    std::copy_if(straight.begin(), straight.end(), std::back_inserter(got),
                 [](const std::string& l) { return l.rfind("SOSetCharset ", 0) == 0; });
    EXPECT_EQ(got, announced);
    for (size_t k : {size_t{2}, size_t{0}, size_t{1}}) {
        bool finished = false;
        EXPECT_EQ(sd.RestFrom(k, &finished), sd.StraightFrom(k)) << "stop " << k;
        EXPECT_TRUE(finished);
    }
}

} // namespace

namespace {

/* A saved block from before the base charset was saved holds 0 there; it
** resumes in the base the document was opened in, so SI still leads back
** to US-ASCII with its C1 table (0x93 is a left double quote). */
TEST(Resume, ABlockWithoutABaseResumesInTheBaseOfTheOpen) {
    const std::string deck = "<wml><card>a<br/>\x0E" "b\x0F\x93</card></wml>";
    StoppedDeck sd(deck);
    ASSERT_TRUE(sd.Ok());
    ASSERT_GE(sd.Stops().size(), 1u);
    StopPoint old = sd.Stops()[0];
    const uint16_t none = 0;
    std::memcpy(old.save + offsetof(SaveData, baseCharset), &none, sizeof none);
    bool finished = false;
    Lines got = sd.RestFrom(old, &finished);
    EXPECT_TRUE(finished);
    EXPECT_EQ(got, sd.StraightFrom(0));
    EXPECT_NE(std::find(got.begin(), got.end(), "SOEmitChar 0x201c"), got.end());
}

} // namespace
