/*
** attr_values_test.cpp: attribute values fetched from their recorded
** positions, returned or put into the document, and the input left where
** it was.
*/
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/heap.h"
#include "markup/attr_values.h"
#include "markup/name_tables.h"
#include "tests/markup/markup_rig.h"

using namespace wml;

namespace {

struct ValueCase {
    const char* deck; /* a tag, then text */
    uint16_t attrId;
    // Size handed to GetAttrValue, terminator included: 4 turns "abcdef" into "abc", and 1 leaves
    // room for the terminator alone. It must stay below the test's 1100-byte buffer, because
    // buf[bufSize] is read as a guard byte.
    uint16_t bufSize;
    // 1 when the attribute was recorded with an '=', even if its value is empty; 0 when it is
    // absent or stands without '='. The buffer holds an empty string in the 0 cases.
    uint16_t result;
    const char* value;
};

class Values : public ::testing::TestWithParam<ValueCase> {};

TEST_P(Values, Fetches) {
    const ValueCase& c = GetParam();
    ProcFixture f(c.deck);
    ReadOne(f);
    // Taken after the whole tag has been scanned, so the fetch has to go back to the value and
    // then return here.
    uint32_t before = Pos(f);
    uint8_t buf[1100];
    // The fill makes a missing terminator visible: a case expecting "" fails unless the fetch
    // writes the zero byte itself, also when it returns 0.
    std::memset(buf, 0xAB, sizeof buf);
    EXPECT_EQ(GetAttrValue(c.attrId, buf, c.bufSize, f.rec), c.result) << c.deck;
    EXPECT_STREQ(reinterpret_cast<char*>(buf), c.value) << c.deck;
    EXPECT_EQ(buf[c.bufSize], 0xAB) << c.deck; /* nothing past the buffer */
    EXPECT_EQ(Pos(f), before) << c.deck;
    /* the next characters are those a scan without the fetch would read */
    ProcFixture g(c.deck);
    // A second fixture scans the same deck and fetches nothing. Forty characters is more than any
    // deck has after its tag, so the comparison covers everything that is left.
    ReadOne(g);
    EXPECT_EQ(Peek(f, 40), Peek(g, 40)) << c.deck;
}

// Some link values follow from the terminators: in href=> the '>' comes first and is itself the
// value, in a"b"c the quote drops the 'a' before it and leaves "b", and "x>y" ends at '>' despite
// its quotes. Of two align attributes the first is fetched. Forty digits in a buffer of 32 leave
// 31.
INSTANTIATE_TEST_SUITE_P(
    Fetch, Values,
    ::testing::Values(
        /* link targets: unquoted values end at the raw terminators, quoted
        ** ones keep '=' and '!', and references are decoded */
        ValueCase{"<a href=cards/next.wml#top>rest", ATTRID_HREF, 1023, 1, "cards/next.wml#top"},
        ValueCase{"<a href=\"x.wml?a=1\">rest", ATTRID_HREF, 1023, 1, "x.wml?a=1"},
        ValueCase{"<a href='x.wml'>rest", ATTRID_HREF, 1023, 1, "x.wml"},
        ValueCase{"<a href=>rest", ATTRID_HREF, 1023, 1, ">"},
        ValueCase{"<a href= \"a b\">rest", ATTRID_HREF, 1023, 1, "a b"},
        ValueCase{"<a href=x y>rest", ATTRID_HREF, 1023, 1, "x"},
        ValueCase{"<a href=a\"b\"c>rest", ATTRID_HREF, 1023, 1, "b"},
        ValueCase{"<a href=\"x>y\">rest", ATTRID_HREF, 1023, 1, "x"},
        ValueCase{"<a href=&amp;>rest", ATTRID_HREF, 1023, 1, "&"},
        ValueCase{"<img src=\"=x\">rest", ATTRID_SRC, 1023, 1, "=x"},
        ValueCase{"<a href=abcdef>rest", ATTRID_HREF, 4, 1, "abc"},
        ValueCase{"<img src=pic.wbmp alt=p>rest", ATTRID_SRC, 1023, 1, "pic.wbmp"},
        /* every other attribute as one tag word */
        ValueCase{"<img alt=\"a &amp; b\">rest", ATTRID_ALT, 1023, 1, "a & b"},
        ValueCase{"<p title=\"it's\">rest", ATTRID_TITLE, 1023, 1, "it's"},
        ValueCase{"<p title='say \"hi\"'>rest", ATTRID_TITLE, 1023, 1, "say \"hi\""},
        ValueCase{"<p align=left\">rest", ATTRID_ALIGN, 16, 1, "left\""},
        ValueCase{"<p align=left align=right>rest", ATTRID_ALIGN, 16, 1, "left"},
        ValueCase{"<p title=\"1234567890123456789012345678901234567890\">rest", ATTRID_TITLE, 32, 1,
                  "1234567890123456789012345678901"},
        ValueCase{"<p title=\"\">rest", ATTRID_TITLE, 32, 1, ""}, ValueCase{"<p title=x>rest", ATTRID_TITLE, 1, 1, ""},
        /* absent, or present without '=' */
        ValueCase{"<td nowrap>rest", ATTRID_NOWRAP, 32, 0, ""},
        ValueCase{"<p align=left>rest", ATTRID_TITLE, 32, 0, ""}, ValueCase{"<p foo=1>rest", ATTRID_TITLE, 32, 0, ""}));

// Of 2000 characters 1023 fit beside the terminator. The other 977 are lost, yet reading goes on
// after the tag, not in the middle of the value.
TEST(Values, LongValueIsCutAndTheInputStillReturns) {
    std::string value(2000, 'v');
    ProcFixture f("<p title=\"" + value + "\">rest");
    ReadOne(f);
    uint8_t buf[1024];
    EXPECT_EQ(GetAttrValue(ATTRID_TITLE, buf, 1024, f.rec), 1);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf)), std::string(1023, 'v'));
    EXPECT_EQ(Peek(f, 5), "rest");
}

TEST(Values, ValueRunningToTheEndOfTheInput) {
    ProcFixture f("<a href=\"abc");
    ReadOne(f);
    // Position 8 counts the bytes before the value: the opening quote follows <a href= directly.
    ASSERT_EQ(AttrList(f.rec), "10@8");
    uint8_t buf[32];
    // The result is still 1 because the attribute has a position, but the unfinished "abc" is not
    // delivered.
    EXPECT_EQ(GetAttrValue(ATTRID_HREF, buf, 32, f.rec), 1);
    EXPECT_EQ(buf[0], 0);
}

TEST(Values, NoPositionAfterTheEndMeansAnEmptyValue) {
    ProcFixture f("x");
    Peek(f, 5); /* reach the end */
    // The deck holds no tag, so the list entry is made by hand.
    f.rec->attrs.attrCount = 1;
    f.rec->attrs.entries[0] = AttrPos{ATTRID_TITLE, 0, NO_POSITION};
    uint8_t buf[32];
    std::memset(buf, 0xAB, sizeof buf);
    EXPECT_EQ(GetAttrValue(ATTRID_TITLE, buf, 32, f.rec), 1);
    EXPECT_EQ(buf[0], 0);
}

// The deck's length, 27, is passed explicitly because a string built from the bare literal would
// end at its first NUL.
TEST(Values, InputStandingForNoCharacterIsPassedOver) {
    /* a NUL byte inside a value does not cut it short */
    ProcFixture f(std::string("<p title=\"a\0b\" alt=x\0y>rest", 27));
    ReadOne(f);
    uint8_t buf[32];
    EXPECT_EQ(GetAttrValue(ATTRID_TITLE, buf, 32, f.rec), 1);
    EXPECT_STREQ(reinterpret_cast<char*>(buf), "ab");
    EXPECT_EQ(GetAttrValue(ATTRID_ALT, buf, 32, f.rec), 1);
    EXPECT_STREQ(reinterpret_cast<char*>(buf), "xy");
    EXPECT_EQ(Peek(f, 5), "rest");
}

TEST(Values, ValueRereadsThroughEscapeSequences) {
    /* In ISO-2022-JP the value holds a two-byte part; reading it again from
    ** its position decodes it the same way and returns to where we were. */
    ProcFixture f("<p title=\"\x1b$B\x30\x21\x1b(B\">rest", 1159);
    ReadOne(f);
    uint8_t buf[32];
    EXPECT_EQ(GetAttrValue(ATTRID_TITLE, buf, 32, f.rec), 1);
    // The input pair 0x30 0x21 arrives as its Shift-JIS code, and the escape sequences around it
    // add nothing to the value.
    EXPECT_STREQ(reinterpret_cast<char*>(buf), "\x88\x9f"); /* the pair's two bytes */
    // Were the decoder left in two-byte mode, these letters would be read as pairs.
    EXPECT_EQ(Peek(f, 5), "rest");
}

/* ---- output mode ---- */

TEST(ValuesOutput, TitleBecomesAParagraph) {
    ProcFixture f("<card title='Menu'>rest");
    ReadOne(f);
    // Drops the calls logged so far, so the lines compared below come from the fetch alone.
    f.TakeLines();
    // A nonzero start value, so that the reset to 0 checked below can be seen.
    f.rec->save.lastChar = 'x';
    // With a null buffer and size 0 the value goes to the host, character by character, with a
    // break after it.
    EXPECT_EQ(GetAttrValue(ATTRID_TITLE, nullptr, 0, f.rec), 1);
    EXPECT_EQ(JoinLines(f.TakeLines()),
              "SOEmitChar 0x004d\nSOEmitChar 0x0065\nSOEmitChar 0x006e\nSOEmitChar 0x0075\nSOEmitBreak 1 0\n");
    EXPECT_EQ(f.rec->save.lastChar, 0);
    EXPECT_EQ(Peek(f, 5), "rest");
}

TEST(ValuesOutput, EmptyValueStillBreaksAbsentOneEmitsNothing) {
    ProcFixture f("<card title='' id=x>rest");
    ReadOne(f);
    f.TakeLines();
    // Counted before both fetches, so the check at the end covers the one that finds a value and
    // the one that does not.
    long live = HeapLiveBlocks();
    EXPECT_EQ(GetAttrValue(ATTRID_TITLE, nullptr, 0, f.rec), 1);
    EXPECT_EQ(JoinLines(f.TakeLines()), "SOEmitBreak 1 0\n");
    EXPECT_EQ(GetAttrValue(ATTRID_ALT, nullptr, 0, f.rec), 0);
    EXPECT_TRUE(f.TakeLines().empty());
    EXPECT_EQ(HeapLiveBlocks(), live);
}

TEST(ValuesOutput, LineFeedInsideIsABreakWhoseAnswerIsIgnored) {
    ProcFixture f("<card title=\"a\nb\nc\">rest");
    ReadOne(f);
    f.TakeLines();
    f.StopEvery(2); /* the second line feed is answered with 1 */
    EXPECT_EQ(GetAttrValue(ATTRID_TITLE, nullptr, 0, f.rec), 1);
    EXPECT_EQ(JoinLines(f.TakeLines()), "SOEmitChar 0x0061\nSOEmitBreak 1 0\nSOEmitChar 0x0062\nSOEmitBreak 1 0\n"
                                        "SOEmitChar 0x0063\nSOEmitBreak 1 0\n");
    // Three breaks were emitted and the second alone was answered with a stop, so a flag set here
    // would have come from a line feed inside the value.
    EXPECT_EQ(f.rec->readStatus & READ_STOP_REQUESTED, 0);
}

TEST(ValuesOutput, FinalBreakMayRequestAStop) {
    ProcFixture f("<card title=\"ab\">rest");
    ReadOne(f);
    // "ab" holds no line feed, so the single break answered with a stop is the one after the
    // value. That answer does set the flag, while the result stays 1.
    f.StopEvery(1);
    EXPECT_EQ(GetAttrValue(ATTRID_TITLE, nullptr, 0, f.rec), 1);
    EXPECT_TRUE(f.rec->readStatus & READ_STOP_REQUESTED);
}

} // namespace
