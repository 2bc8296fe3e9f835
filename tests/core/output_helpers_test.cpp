/*
** output_helpers_test.cpp: paragraph and cell breaks, Unicode and raw text.
*/
#include <gtest/gtest.h>

#include "core/charset.h"
#include "core/output_helpers.h"
#include "filter/entry_points.h"
#include "tests/support/proc_fixture.h"

using namespace wml;

namespace {

/* A break routine with a chosen answer, for the answers the recording host
** does not give. */
uint32_t gBreakAnswer = 0;
int gBreakCalls = 0;
// Counts its calls, so that a test can tell one break from none or several.
uint32_t AnsweringBreak(uint32_t, uint32_t, uint64_t, uint64_t) {
    gBreakCalls++;
    return gBreakAnswer;
}

TEST(ParagraphBreak, AnswerOfOneInTheLowBitsRequestsAStop) {
    struct Answer {
        uint32_t answer;
        bool stops;
    };
    // The low 16 bits must equal 1, not merely have their lowest bit set: 0x10001 stops, while 3
    // does not. The high half is ignored, so 0x10000 counts as 0.
    const Answer answers[] = {{0, false}, {1, true}, {0x10001, true}, {2, false}, {0x10000, false}, {3, false}};
    for (const Answer& a : answers) {
        // A new fixture for each answer, because a stop left in readStatus by one case would show
        // up in the next.
        ProcFixture f("");
        VwSetSoRtn(WML_RTN_EMIT_BREAK, reinterpret_cast<WmlSoProc>(&AnsweringBreak), f.rec);
        gBreakAnswer = a.answer;
        gBreakCalls = 0;
        f.rec->save.lastChar = 'x';
        EXPECT_EQ(ParagraphBreak(f.rec), static_cast<uint16_t>(a.answer & 0xFFFF));
        EXPECT_EQ(gBreakCalls, 1);
        EXPECT_EQ(f.rec->save.lastChar, 0);
        EXPECT_EQ((f.rec->readStatus & READ_STOP_REQUESTED) != 0, a.stops) << a.answer;
    }
}

TEST(ParagraphBreak, ReturnsToTheBaseEncodingWhenAsked) {
    ProcFixture f("");
    f.rec->save.charset = CHARSET_EUC_KR;
    // The single-shift flag is set as well, to show that the break clears FLAG_BASE_AT_BREAK and
    // leaves the other flag alone.
    f.rec->save.flags = FLAG_BASE_AT_BREAK | FLAG_SINGLE_SHIFT;
    ParagraphBreak(f.rec);
    // The order matters: the break goes out first, and the base charset is announced after it.
    EXPECT_EQ(JoinLines(f.TakeLines()), "SOEmitBreak 1 0\nSOSetCharset 0x14b00000\n");
    EXPECT_EQ(f.rec->save.charset, f.rec->save.baseCharset);
    EXPECT_EQ(f.rec->save.flags, FLAG_SINGLE_SHIFT);
    ParagraphBreak(f.rec); /* the flag is gone: no announcement */
    EXPECT_EQ(JoinLines(f.TakeLines()), "SOEmitBreak 1 0\n");
}

TEST(ParagraphBreak, WithoutAHostRoutineNothingStops) {
    ProcFixture f("");
    VwSetSoRtn(WML_RTN_EMIT_BREAK, reinterpret_cast<WmlSoProc>(&SODummy), f.rec);
    EXPECT_EQ(ParagraphBreak(f.rec), 0);
    EXPECT_EQ(f.rec->readStatus, 0);
}

TEST(EndOpenParagraph, OnlyWhenSomethingWasShown) {
    ProcFixture f("");
    EndOpenParagraph(f.rec);
    EXPECT_TRUE(f.TakeLines().empty());
    f.rec->save.lastChar = 'a';
    // This call emits the break and sets lastChar to 0, which is what makes the next call do
    // nothing.
    EndOpenParagraph(f.rec);
    EndOpenParagraph(f.rec); /* right after a break: nothing */
    EXPECT_EQ(JoinLines(f.TakeLines()), "SOEmitBreak 1 0\n");
}

TEST(EmitCellBreaks, CountAndLastChar) {
    ProcFixture f("");
    f.rec->save.lastChar = 'a';
    // A count of 0 emits nothing but still clears lastChar.
    EmitCellBreaks(0, f.rec);
    EXPECT_TRUE(f.TakeLines().empty());
    EXPECT_EQ(f.rec->save.lastChar, 0);
    f.StopEvery(1); /* results are not read: cell breaks never stop */
    EmitCellBreaks(3, f.rec);
    EXPECT_EQ(JoinLines(f.TakeLines()), "SOEmitBreak 20 0\nSOEmitBreak 20 0\nSOEmitBreak 20 0\n");
    EXPECT_EQ(f.rec->readStatus, 0);
}

TEST(EmitUnicodeChar, SwitchesToTheHostsUnicodeSetAndBack) {
    ProcFixture f("", 1163);
    ASSERT_EQ(f.rec->save.charset, CHARSET_WINDOWS_1250);
    f.rec->save.lastChar = 'q';
    EmitUnicodeChar(0x20AC, f.rec);
    // The switch is told to the host only: the character goes out between two announcements, while
    // save.charset and lastChar keep their values.
    EXPECT_EQ(JoinLines(f.TakeLines()), "SOSetCharset 0x14b00000\nSOEmitChar 0x20ac\nSOSetCharset 0x14e20100\n");
    EXPECT_EQ(f.rec->save.lastChar, 'q');
    EXPECT_EQ(f.rec->save.charset, CHARSET_WINDOWS_1250);

    // With US-ASCII in force the character needs no announcement before or after it.
    ProcFixture g("");
    ASSERT_EQ(g.rec->save.charset, CHARSET_US_ASCII);
    EmitUnicodeChar(0x00E9, g.rec);
    EXPECT_EQ(JoinLines(g.TakeLines()), "SOEmitChar 0x00e9\n");
}

TEST(EmitRawText, BytesAsTheyAreAndLineFeedsAsBreaks) {
    ProcFixture f("");
    f.StopEvery(1);
    f.rec->save.lastChar = 'q';
    // The '&' is emitted as a character and starts no reference. The byte 0xE9 comes out as
    // 0x00e9, so it is widened without its sign.
    EmitRawText(reinterpret_cast<const uint8_t*>("&a\n\xE9"), f.rec);
    EXPECT_EQ(JoinLines(f.TakeLines()), "SOEmitChar 0x0026\nSOEmitChar 0x0061\nSOEmitBreak 1 0\nSOEmitChar 0x00e9\n");
    EXPECT_EQ(f.rec->readStatus, 0); /* the break's answer is not read */
    EXPECT_EQ(f.rec->save.lastChar, 0);

    // Empty text reaches the host as nothing at all, yet lastChar is cleared as it is after any
    // other text.
    f.rec->save.lastChar = 'q';
    EmitRawText(reinterpret_cast<const uint8_t*>(""), f.rec);
    EXPECT_TRUE(f.TakeLines().empty());
    EXPECT_EQ(f.rec->save.lastChar, 0);
}

} // namespace
