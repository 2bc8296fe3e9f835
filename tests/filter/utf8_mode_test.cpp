// The UTF-8 mode, our extension that a host turns on through its utility
// option: a plain deck read as UTF-8 from its first byte, every byte
// reaching the host under the UTF-8 charset, Unicode characters bracketed
// by the host's Unicode set, string ids in UTF-16, and a resumed read
// that stays in UTF-8. With the option off, or refused, nothing changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/charset.h"
#include "filter/entry_points.h"
#include "quarnel/quarnel_control.h"
#include "tests/support/proc_fixture.h"
#include "tests/support/resume_rig.h"
#include "wmlhost/trace/trace_deck.h"

using namespace wml;

namespace {

using Lines = std::vector<std::string>;

DriveOptions Mode(bool utf8, int16_t type = 1151) {
    DriveOptions o;
    o.fileType = type;
    o.utf8 = utf8;
    return o;
}

Lines Body(const std::string& deck, bool utf8 = true) { return FirstReadCalls(deck, Mode(utf8)); }

// The first read's charset announcement.
std::string FirstCharset(const std::string& deck, const DriveOptions& o) {
    for (const std::string& l : SplitLines(TraceDeck(&VwGetRtns, deck, o)))
        if (l.rfind("SOSetCharset ", 0) == 0) return l;
    return "";
}

Lines Only(const Lines& lines, const char* prefix) {
    Lines out;
    for (const std::string& l : lines)
        if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
}

std::string Char(unsigned c) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "SOEmitChar 0x%04x", c);
    return buf;
}

const char kUtf8Set[] = "SOSetCharset 0x55544638";
const char kDefaultSet[] = "SOSetCharset 0x14b00000";

TEST(Utf8Mode, OnlyAPlainDeckWithTheOptionOnIsReadAsUtf8) {
    const std::string deck = "<wml><card>x</card></wml>";
    EXPECT_EQ(FirstCharset(deck, Mode(false)), kDefaultSet);
    EXPECT_EQ(FirstCharset(deck, Mode(true)), kUtf8Set);
    EXPECT_EQ(FirstCharset(deck, Mode(true, 1158)), "SOSetCharset 0x000a0101"); /* KOI8-R stays KOI8-R */
    EXPECT_EQ(FirstCharset(deck, Mode(true, 1160)), "SOSetCharset 0x13a40000");
}

TEST(Utf8Mode, TheOptionIsOnOnlyWhenTheHostKnowsItAndItsWordIsNotZero) {
    ForEachOptionAnswer(WML_OPTION_UTF8_MODE, [](ProcFixture& f, bool on, const char* what) {
        const uint16_t charset = on ? CHARSET_UTF8_WHOLE : CHARSET_US_ASCII;
        EXPECT_EQ(f.rec->save.charset, charset) << what;
        EXPECT_EQ(f.rec->save.baseCharset, charset) << what;
    });
}

TEST(Utf8Mode, EveryByteReachesTheHostAsItIs) {
    std::string deck = "<wml><card>";
    for (int b = 0x80; b <= 0xFF; ++b) deck.push_back(static_cast<char>(b));
    deck += "</card></wml>";
    Lines want;
    for (unsigned b = 0x80; b <= 0xFF; ++b) want.push_back(Char(b));
    EXPECT_EQ(Only(Body(deck), "SOEmitChar"), want);
    /* Without the mode the C1 table drops some of them, as before. */
    EXPECT_LT(Only(Body(deck, false), "SOEmitChar").size(), want.size());
}

TEST(Utf8Mode, ShiftsStillActAndReturnToUtf8) {
    /* SO switches to G1 (nothing designated: the host's default), SI back to
    ** the base, which is UTF-8. */
    Lines body = Body(std::string("<wml><card>a\x0E") + "b\x0F\xC3\xA9</card></wml>");
    Lines want = {Char('a'), kDefaultSet, Char('b'), kUtf8Set, Char(0xC3), Char(0xA9)};
    Lines got;
    for (const std::string& l : body)
        if (l.rfind("SOEmitChar", 0) == 0 || l.rfind("SOSetCharset", 0) == 0) got.push_back(l);
    EXPECT_EQ(got, want);
}

TEST(Utf8Mode, ReferencesAreBracketedByTheUnicodeSet) {
    Lines body = Body("<wml><card>&eacute;&#x263A;</card></wml>");
    Lines want = {kDefaultSet, Char(0xE9), kUtf8Set, kDefaultSet, Char(0x263A), kUtf8Set};
    Lines got;
    for (const std::string& l : body)
        if (l.rfind("SOEmitChar", 0) == 0 || l.rfind("SOSetCharset", 0) == 0) got.push_back(l);
    EXPECT_EQ(got, want);
}

TEST(Utf8Mode, StringIdsAreUtf16CountedInUnits) {
    const std::string deck = "<wml><card><a href=\"#\xD0\xBF\xF0\x9F\x98\x80\">x</a></card></wml>";
    EXPECT_EQ(Only(Body(deck), "SOStringToId"), (Lines{"SOStringToId \"#\\u043f\\ud83d\\ude00\" 0x00030100 4 -> 1"}));
    /* Without the mode the bytes go through the C1 table and are widened
    ** one by one: the emoji's 0x9F becomes the low byte of U+0178, its
    ** 0x98 that of U+02DC, and its 0x80 is lost. */
    EXPECT_EQ(Only(Body(deck, false), "SOStringToId"),
              (Lines{"SOStringToId \"#\\u00d0\\u00bf\\u00f0x\\u00dc\" 0x00030100 6 -> 1"}));
}

TEST(Utf8Mode, AResumedReadStaysInUtf8) {
    const std::string deck = "<wml><card title=\"\xD0\x9F\">\xD0\x9F\xD1\x80<br/>\xE3\x81\x82<br/>"
                             "<table columns=\"2\"><tr><td>\xD0\xB0</td><td>b</td></tr><tr><td>c</td></tr></table>"
                             "<pre>\xF0\x9F\x98\x80\n</pre></card></wml>";
    const DriveOptions o = Mode(true);
    std::vector<StopPoint> stops;
    Lines stopped = StoppedCalls(deck, o, &stops);
    EXPECT_EQ(stopped, StraightCalls(deck, o));
    ASSERT_GE(stops.size(), 4u);
    for (const StopPoint& p : stops) {
        uint16_t charset = 0;
        std::memcpy(&charset, p.save + offsetof(SaveData, charset), sizeof charset);
        EXPECT_EQ(charset, CHARSET_UTF8_WHOLE);
    }
    StoppedDeck sd(deck, o);
    ASSERT_TRUE(sd.Ok());
    for (size_t k = sd.Stops().size(); k-- > 0;) EXPECT_EQ(sd.RestFrom(k), sd.StraightFrom(k)) << "stop " << k;
    /* Every later read announces UTF-8 again at its start. */
    DriveOptions every = o;
    every.stopEvery = 1;
    Lines all = SplitLines(TraceDeck(&VwGetRtns, deck, every));
    size_t reads = static_cast<size_t>(std::count(all.begin(), all.end(), std::string("= VwStreamRead")));
    EXPECT_EQ(static_cast<size_t>(std::count(all.begin(), all.end(), std::string(kUtf8Set))), reads);
}

} // namespace
