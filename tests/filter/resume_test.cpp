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

#include "core/proc_record.h"
#include "filter/entry_points.h"
#include "tests/support/decks.h"
#include "tests/support/proc_fixture.h"
#include "tests/support/resume_rig.h"

using namespace wml;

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
    const std::string deck = "<wml><card><p>one<br/>\x0ftwo</p><p>x<meta http-equiv=\"Content-Type\" "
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
    const std::string deck = "<wml><card>a<br/>\x0E"
                             "b\x0F\x93</card></wml>";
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

/* Stopping points that land among open formats: each format's start and
** end, the guess its class left in the record before the stop, and the
** format the resumed read announces must come out as in the straight read. */
TEST(Resume, StopsAmongNestedFormatsGiveTheRestOfTheDocument) {
    std::string deep = "<wml><card><p>";
    for (int i = 0; i < 36; ++i) deep += i % 3 == 0 ? "<b>" : i % 3 == 1 ? "<i>a<br/>" : "<u>";
    deep += "x<br/>y</p></card></wml>";
    const std::vector<std::string> decks = {
        "<wml><card><p>a<b>b<i>c<br/>d</i>e<br/>f</b>g<br/>h</p></card></wml>",
        "<wml><card><p align=\"center\"><b>a<br/>b</b></p><p><b>c<br/>d<i>e</i></b></p>"
        "<p align=\"right\"><i>f<br/><b>g</b></i></p></card></wml>",
        "<wml><card><pre>a<b>b\nc<i>d\ne</i>f\n</b>g\nh</pre><p><b>i<br/>j</b></p></card></wml>",
        "<wml><card><p><table columns=\"2\"><tr><td><b>a</b>b</td><td><i>c<u>d</u></i></td></tr>"
        "<tr><td><small>e<br/>f</small></td><td><big>g</big></td></tr></table><b>h<br/>i</b></p></card></wml>",
        "<wml><card><p><b>a<i>b<br/>c</b>d<br/>e</i>f</p><p><em>g<strong>h<br/></strong></em></p></card></wml>",
        deep,
    };
    for (const std::string& deck : decks) {
        StoppedDeck sd(deck);
        ASSERT_TRUE(sd.Ok()) << deck;
        EXPECT_GE(sd.Stops().size(), 2u) << deck;
        EXPECT_EQ(StoppedCalls(deck), StraightCalls(deck)) << deck;
        for (size_t k = sd.Stops().size(); k-- > 0;) {
            /* Whatever the guesses of the format step hold when a read
            ** starts, from another point of the document, they are only
            ** guesses: any format of the store may stand in each. */
            wml::ProcRecord* rec = RecordOf(sd.Record());
            for (size_t c = 0; c < std::size(rec->formatGuess) && rec->formatStore.count > 0; ++c)
                rec->formatGuess[c] = static_cast<uint16_t>((k + c) % rec->formatStore.count);
            bool finished = false;
            Lines got = sd.RestFrom(k, &finished);
            EXPECT_TRUE(finished) << deck << " stop " << k;
            EXPECT_EQ(got, sd.StraightFrom(k)) << deck << " stop " << k;
        }
    }
}

} // namespace
