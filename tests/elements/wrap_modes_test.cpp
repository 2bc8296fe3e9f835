// Paragraphs' wrap modes, our extension that a host asks for through its
// utility option: every paragraph that opens says, after its alignment,
// whether its lines may be broken to fit. A paragraph without a mode
// attribute takes the mode of the one before it in its card; each card
// begins wrapping. Without the option nothing of it reaches the host.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "quarnel/quarnel_control.h"
#include "tests/support/proc_fixture.h"
#include "tests/support/resume_rig.h"

using namespace wml;

namespace {

DriveOptions WrapModes(bool on = true) {
    DriveOptions o;
    o.wrapModes = on;
    return o;
}

constexpr const char* kWrapProperty = "SOSetProperty 30573 ";

// The modes announced, in order: "w" wrap, "n" nowrap, "?" anything else.
std::string Modes(const Lines& calls) {
    std::string modes;
    for (const std::string& l : calls) {
        if (l.rfind(kWrapProperty, 0) != 0) continue;
        unsigned mode = 9;
        std::sscanf(l.c_str() + std::string(kWrapProperty).size(), "%u", &mode);
        modes += mode == 0 ? 'w' : mode == 1 ? 'n' : '?';
    }
    return modes;
}

Lines WithoutWrapModes(const Lines& calls) {
    Lines out;
    for (const std::string& l : calls)
        if (l.rfind(kWrapProperty, 0) != 0) out.push_back(l);
    return out;
}

TEST(WrapModes, TheOptionIsOnOnlyWhenTheHostKnowsItAndItsWordIsNotZero) {
    ForEachOptionAnswer(WML_OPTION_WRAP_MODES, [](ProcFixture& f, bool on, const char* what) {
        EXPECT_EQ(f.rec->wrapModes, on ? 1 : 0) << what;
    });
}

TEST(WrapModes, EachParagraphSaysItsModeTheCardsGoOnFromTheOneBefore) {
    const struct {
        const char* what;
        const char* deck;
        const char* modes;
    } cases[] = {
        {"no modes", "<wml><card><p>a</p><p>b</p></card></wml>", "ww"},
        {"nowrap goes on", "<wml><card><p mode=\"nowrap\">a</p><p>b</p><p mode=\"wrap\">c</p><p>d</p></card></wml>",
         "nnww"},
        {"a card begins wrapping",
         "<wml><card><p mode=\"nowrap\">a</p></card><card><p>b</p><p mode=\"nowrap\">c</p></card></wml>", "nwn"},
        // An enumerated attribute's value loses its outer blanks.
        {"capitals and blanks",
         "<wml><card><p mode=\"NoWrap\">a</p><p mode=\"wrap\">b</p><p mode=\" nowrap \">c</p></card></wml>", "nwn"},
        {"an unknown mode keeps the one before",
         "<wml><card><p mode=\"nowrap\">a</p><p mode=\"scroll\">b</p><p mode=\"\">c</p></card></wml>", "nnn"},
        {"with an alignment", "<wml><card><p align=\"center\" mode=\"nowrap\">a</p></card></wml>", "n"},
        {"only paragraphs say it", "<wml><card mode=\"nowrap\"><p>a<br/>b</p><pre>c</pre></card></wml>", "w"},
    };
    for (const auto& c : cases) {
        const Lines on = StraightCalls(c.deck, WrapModes());
        EXPECT_EQ(Modes(on), c.modes) << c.what;
        // Nothing else changes, and nothing of it comes without the option.
        const Lines off = StraightCalls(c.deck, WrapModes(false));
        EXPECT_EQ(WithoutWrapModes(on), off) << c.what;
        EXPECT_EQ(Modes(off), "") << c.what;
    }
}

TEST(WrapModes, TheModeFollowsTheParagraphsAlignment) {
    // A host takes the alignment as the paragraph's start: the mode must come
    // after it, so that it belongs to the paragraph that opens.
    const Lines calls = StraightCalls("<wml><card><p align=\"right\" mode=\"nowrap\">a</p></card></wml>", WrapModes());
    size_t align = calls.size(), mode = calls.size();
    for (size_t k = 0; k < calls.size(); ++k) {
        if (calls[k].rfind("SOSetProperty 12 2 ", 0) == 0) align = k;
        if (calls[k].rfind(kWrapProperty, 0) == 0) mode = k;
    }
    ASSERT_LT(align, calls.size());
    ASSERT_LT(mode, calls.size());
    EXPECT_LT(align, mode);
    EXPECT_EQ(calls[mode], "SOSetProperty 30573 1 0 0");
}

TEST(WrapModes, AStoppingPointCarriesTheCardsMode) {
    // Stopped after the nowrap paragraph, the next one (which names no mode)
    // must still be nowrap when the read resumes there.
    const std::string deck = "<wml><card><p>a</p><p mode=\"nowrap\">b</p><p>c</p><p>d<br/>e</p></card>"
                             "<card><p>f</p></card></wml>";
    const DriveOptions o = WrapModes();
    EXPECT_EQ(StoppedCalls(deck, o), StraightCalls(deck, o));
    StoppedDeck sd(deck, o);
    ASSERT_TRUE(sd.Ok());
    ASSERT_GE(sd.Stops().size(), 3u);
    for (size_t k = sd.Stops().size(); k-- > 0;) EXPECT_EQ(sd.RestFrom(k), sd.StraightFrom(k)) << "stop " << k;
    for (size_t k = 0; k < sd.Stops().size(); ++k) EXPECT_EQ(sd.RestFrom(k), sd.StraightFrom(k)) << "stop " << k;
}

} // namespace
