// A hyperlink's colour and underline, straight and stopped alike: its end
// announces the underline of the format in force after it (on inside
// <u>), formats inside it leave its underline alone, and a read resumed
// inside it announces its colour and underline again after the format and
// before the charset. Each case is read straight, cut by the input buffer
// at every byte and stopped at every break.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "filter/entry_points.h"
#include "tests/support/three_ways.h"
#include "wmlhost/trace/trace_deck.h"
#include "wmlhost/trace/trace_lines.h"

namespace {

const char kLinkOn[] = "SOSetProperty 8 4 1 0";
const char kUnderlineOff[] = "SOSetProperty 8 4 0 0";
const char kLinkColor[] = "SOSetTextColor 0 0xff0000";
const char kTextColor[] = "SOSetTextColor 0 0x000000";
const char kLinkEnd[] = "SOMarkEnd 0x8003000c 0x00000001";

struct FormatCase {
    const char* name;
    std::string body; /* inside a card */
    Lines want;       /* in order in the straight read */
};

TEST(LinkFormats, TheUnderlineAfterALinkIsTheFormats) {
    const FormatCase cases[] = {
        {"a link inside <u> ends with the underline on",
         "<p><u>a <a href=\"x\">l</a><br/>b</u></p>",
         {kLinkOn, "SOEmitChar 0x006c", kTextColor, kLinkOn, kLinkEnd, "SOEmitChar 0x0062"}},
        {"a link outside <u> ends with it off",
         "<p>a <a href=\"x\">l</a> b</p>",
         {kLinkOn, "SOEmitChar 0x006c", kTextColor, kUnderlineOff, kLinkEnd}},
        {"a link closed by the end of its <u>: on at the link's end, off with the u",
         "<p><u><a href=\"x\">l</p></u>",
         {kLinkOn, "SOEmitChar 0x006c", kTextColor, kLinkOn, kLinkEnd, kUnderlineOff}},
        {"a <u> closed inside the link leaves the link underlined",
         "<p><a href=\"x\"><u>l</u>m</a></p>",
         {kLinkOn, "SOEmitChar 0x006c", "SOEmitChar 0x006d", kTextColor, kUnderlineOff, kLinkEnd}},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ThreeWays r = ReadThreeWays("<wml><card>", c.body, "</card></wml>");
        EXPECT_EQ(r.mismatch, "");
        EXPECT_TRUE(HasInOrder(r.straight, c.want));
    }
    /* Nothing turns the link's underline off before its end. */
    const ThreeWays r = ReadThreeWays("<wml><card>", "<p><a href=\"x\"><u>l</u>m</a></p>", "</card></wml>");
    const auto l = std::find(r.straight.begin(), r.straight.end(), "SOEmitChar 0x006c");
    const auto m = std::find(r.straight.begin(), r.straight.end(), "SOEmitChar 0x006d");
    ASSERT_TRUE(l != r.straight.end() && m != r.straight.end());
    EXPECT_EQ(std::find(l, m, std::string(kUnderlineOff)), m);
}

TEST(LinkFormats, AReadResumedInsideALinkShowsItAgain) {
    /* The link holds a b, whose format the resumed read announces in full
    ** (bold on, the underline as the format has it, off), and the link's
    ** own colour and underline come right after, before the charset. */
    const std::string deck = "<wml><card><p><a href=\"x\"><b>l<br/>m</b></a></p></card></wml>";
    DriveOptions options;
    options.stopEvery = 1;
    const Lines lines = SplitLines(TraceDeck(&VwGetRtns, deck, options));
    const auto second = std::find(std::find(lines.begin(), lines.end(), "= VwStreamRead") + 1, lines.end(),
                                  std::string("= VwStreamRead"));
    ASSERT_NE(second, lines.end());
    const Lines resumed(second, lines.end());
    const auto charset = std::find_if(resumed.begin(), resumed.end(),
                                      [](const std::string& s) { return s.rfind("SOSetCharset ", 0) == 0; });
    ASSERT_NE(charset, resumed.end());
    const Lines start(resumed.begin(), charset + 1);
    EXPECT_TRUE(HasInOrder(start, {"SOSetProperty 8 2 1 0", kLinkColor, kLinkOn, "SOSetCharset 0x14b00000"}))
        << ::testing::PrintToString(start);
    EXPECT_EQ(ReadThreeWays("<wml><card>", "<p><a href=\"x\"><b>l<br/>m</b></a></p>", "</card></wml>").mismatch, "");
}

} // namespace
