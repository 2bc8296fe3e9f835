/*
** decoder_test.cpp: bytes to character codes in every charset family, the
** JIS to Shift-JIS conversion, ISO 2022 escapes and shifts with what they
** announce to the host, and the end of the input wherever it falls.
*/
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/charset.h"
#include "input/decoder.h"
#include "tests/input/stream_rig.h"

using namespace wml;

namespace {

using Codes = std::vector<uint16_t>;
constexpr uint16_t END = END_OF_INPUT;

// Built byte by byte, so a NUL can be part of the input; a std::string made from a plain literal
// would end there.
std::string Bytes(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s.push_back(static_cast<char>(b));
    return s;
}

// A record with an input stream over the given bytes, preset to a charset and a base charset. The
// base is what SI and the ( B escape return to.
struct Decoding : StreamRig {
    Decoding(std::string bytes, uint16_t charset) : Decoding(std::move(bytes), charset, charset) {}
    Decoding(std::string bytes, uint16_t charset, uint16_t base) : StreamRig(std::move(bytes)) {
        // Written straight into the record and not by way of an escape, so the starting charset
        // itself causes no announcement.
        rec->save.charset = charset;
        rec->save.baseCharset = base;
    }
    /* Every result up to and including the first END. */
    Codes All() {
        Codes out;
        // The limit turns a decoder that never reaches the end into a failed comparison, not an
        // endless loop. It also means that All cannot read through inputs of more than 256
        // results.
        for (int i = 0; i < 256; ++i) {
            out.push_back(NextChar(rec));
            if (out.back() == END) break;
        }
        return out;
    }
    /* The host charset ids announced so far, checking the user words. */
    std::vector<uint32_t> Announced() {
        // The list is not emptied here, so a later call returns the earlier announcements again.
        std::vector<uint32_t> ids;
        for (const Announcement& a : announced) {
            EXPECT_EQ(a.user1, reinterpret_cast<uint64_t>(&announced));
            EXPECT_EQ(a.user2, kUser2);
            ids.push_back(a.hostCharset);
        }
        return ids;
    }
};

// Where the C1 range is mapped, 0x93 becomes 0x201C and a byte without a mapping, such as 0x80,
// gives 0; bytes outside the range, such as 0x7F and 0xA0, are unchanged. A 0 means no character
// and does not end the input: reading goes on to the next byte.
TEST(NextChar, SingleByteCodes) {
    const struct {
        uint16_t charset;
        std::string in;
        Codes out;
    } cases[] = {
        /* The two codes whose C1 bytes are mapped. */
        {CHARSET_US_ASCII, Bytes({0x93, 0x80, 0xE9, 0x41}), {0x201C, 0, 0xE9, 0x41, END}},
        {CHARSET_US_ASCII,
         Bytes({0x84, 0x88, 0x8E, 0x9A, 0x9E, 0x9F, 0x7F, 0xA0}),
         {0x201D, 0x2038, 0, 0x0161, 0, 0x0178, 0x7F, 0xA0, END}},
        {CHARSET_UNKNOWN_NAME, Bytes({0x93, 0x8D, 0xC3, 0xA9}), {0x201C, 0, 0xC3, 0xA9, END}},
        /* UTF-8 read whole (our UTF-8 mode): every byte as it is. */
        {CHARSET_UTF8_WHOLE,
         Bytes({0x80, 0x81, 0x8D, 0x90, 0x9D, 0x9E, 0x9F, 0xC3, 0xFF}),
         {0x80, 0x81, 0x8D, 0x90, 0x9D, 0x9E, 0x9F, 0xC3, 0xFF, END}},
        /* Every other single-byte code passes bytes through. */
        {CHARSET_WINDOWS_1250, Bytes({0x93, 0x80, 0x9F}), {0x93, 0x80, 0x9F, END}},
        {CHARSET_JIS_ROMAN, Bytes({0x93, 0x5C}), {0x93, 0x5C, END}},
        {CHARSET_NONE, Bytes({0x93, 0xFF}), {0x93, 0xFF, END}},
        {CHARSET_WINDOWS_1251, Bytes({0x93, 0xC0}), {0x93, 0xC0, END}},
        {CHARSET_KOI8_R, Bytes({0x9A, 0xC1}), {0x9A, 0xC1, END}},
        {0x8010, Bytes({0x93}), {0x93, END}},
        {0x9001, Bytes({0x93}), {0x93, END}},
        /* Multi-byte codes without lead bytes. */
        {CHARSET_CHINESE_EUC, Bytes({0xB1, 0xB2, 0x93}), {0xB1, 0xB2, 0x93, END}},
        {CHARSET_ISO_2022_KR, Bytes({0xA1, 0xA2}), {0xA1, 0xA2, END}},
        {CHARSET_ISO_2022_JP, Bytes({0x30, 0x21, 0x93}), {0x30, 0x21, 0x93, END}},
        {0x4004, Bytes({0x30, 0x21}), {0x30, 0x21, END}},
        {0x2003, Bytes({0x82, 0xA0}), {0x82, 0xA0, END}},
        {0x600A, Bytes({0x82, 0xA0}), {0x82, 0xA0, END}},
        /* A NUL byte is no character. */
        {CHARSET_SHIFT_JIS, Bytes({0x00, 0x41}), {0, 0x41, END}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "charset 0x" << c.charset);
        Decoding d(c.in, c.charset);
        EXPECT_EQ(d.All(), c.out);
        // Plain text alone must not make the decoder announce a charset, not even the one it
        // starts with.
        EXPECT_TRUE(d.Announced().empty());
    }
}

/* Each byte followed by 'A': either one pair or two characters. */
TEST(NextChar, LeadByteRangesOfTheDoubleByteCodes) {
    using Ranges = std::vector<std::pair<int, int>>;
    // The lead byte ranges, both ends included. Bytes in the gaps between them count as single
    // characters.
    const struct {
        uint16_t charset;
        Ranges leads;
    } families[] = {
        {CHARSET_SHIFT_JIS, {{0x81, 0x9F}, {0xE0, 0xFC}}},
        {CHARSET_BIG5, {{0xA1, 0xC6}, {0xC9, 0xF9}}},
        {CHARSET_GB2312, {{0xA1, 0xA9}, {0xB0, 0xF7}}},
        {CHARSET_EUC_KR, {{0xA1, 0xAC}, {0xB0, 0xC8}, {0xCA, 0xFD}}},
    };
    for (const auto& f : families) {
        for (int b = 0x01; b <= 0xFF; ++b) {
            // SO, SI and ESC are acted on by the decoder before any pairing, so they would not
            // come out as plain codes.
            if (b == 0x0E || b == 0x0F || b == 0x1B) continue;
            bool lead = false;
            for (auto [lo, hi] : f.leads) lead = lead || (b >= lo && b <= hi);
            SCOPED_TRACE(testing::Message() << std::hex << "charset 0x" << f.charset << " byte 0x" << b);
            // The second byte, 0x41, lies in none of the lead ranges, so it reads as itself when
            // the first byte is not a lead.
            Decoding d(Bytes({b, 'A'}), f.charset);
            // The lead goes into the high byte. In Shift-JIS 0x81 gives the single code 0x8141,
            // while 0x80 gives 0x80 and then 0x41.
            Codes want = lead ? Codes{static_cast<uint16_t>(b << 8 | 'A'), END}
                              : Codes{static_cast<uint16_t>(b), 'A', END};
            // Fatal, so that a broken range stops at the first wrong byte and does not report
            // hundreds of them.
            ASSERT_EQ(d.All(), want);
        }
    }
}

// An EUC-JP pair has 0x80 taken from both bytes and is then converted like JIS: B0 A1 becomes 30
// 21 and then 0x889F. In JIS X 0208 even a line feed is taken as a row: 0A 41 gives no lead, and
// the trail is 0x41 + 0x7E = 0xBF.
TEST(NextChar, SamplePairs) {
    const struct {
        uint16_t charset;
        std::string in;
        Codes out;
    } cases[] = {
        {CHARSET_SHIFT_JIS, Bytes({0x82, 0xA0, 0xB1, 0x41}), {0x82A0, 0xB1, 0x41, END}},
        /* The trail byte is never checked. */
        {CHARSET_SHIFT_JIS, Bytes({0x82, 0x0A}), {0x820A, END}},
        {CHARSET_BIG5, Bytes({0xA4, 0x40, 0xC7, 0x41}), {0xA440, 0xC7, 0x41, END}},
        {CHARSET_GB2312, Bytes({0xB0, 0xA1, 0xAA}), {0xB0A1, 0xAA, END}},
        {CHARSET_EUC_KR, Bytes({0xB0, 0xA1, 0xC9, 0xFE}), {0xB0A1, 0xC9, 0xFE, END}},
        /* EUC-JP: A1-FE pairs become Shift-JIS; 8E and 8F are plain bytes. */
        {CHARSET_EUC_JP, Bytes({0xB0, 0xA1, 0x8E, 0x8F, 0xA0, 0x41}), {0x889F, 0x8E, 0x8F, 0xA0, 0x41, END}},
        {CHARSET_EUC_JP, Bytes({0xA1, 0xA1, 0xFE, 0xFE, 0xFF}), {0x8140, 0xEFFC, 0xFF, END}},
        /* JIS X 0208: every byte starts a pair, whatever it is. */
        {CHARSET_JIS_X0208, Bytes({0x30, 0x21, 0x0A, 0x41}), {0x889F, 0x00BF, END}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "charset 0x" << c.charset);
        Decoding d(c.in, c.charset);
        EXPECT_EQ(d.All(), c.out);
    }
}

// Two JIS rows share one Shift-JIS lead byte, the odd row taking the lower trails and the even row
// the upper ones. Row 0x30 with cell 0x21 gives lead 0x88 and trail 0x21 + 0x7E = 0x9F. The lead
// jumps from 0x9F to 0xE0 between rows 0x5E and 0x5F.
TEST(JisToSjis, RowAndCellBoundaries) {
    const struct {
        uint16_t j1, j2, sjis;
    } cases[] = {
        {0x30, 0x21, 0x889F},
        {0x21, 0x21, 0x8140}, /* first row, odd: trail + 0x1F */
        {0x21, 0x5F, 0x817E}, /* last cell below the gap at 0x7F */
        {0x21, 0x60, 0x8180}, /* first cell above it: + 0x20 */
        {0x21, 0x7E, 0x819E},
        {0x22, 0x21, 0x819F}, /* even row: trail + 0x7E */
        {0x22, 0x7E, 0x81FC},
        {0x5E, 0x21, 0x9F9F}, /* last row of the first lead range */
        {0x5F, 0x21, 0xE040}, /* first row of the second */
        {0x7E, 0x7E, 0xEFFC},
        {0x20, 0x21, 0x009F}, /* outside the rows: no lead */
        {0x7F, 0x21, 0x0040},
        /* A trail that is END (or END less 0x80) is negative: the low branch. */
        {0x31, 0xFFFF, 0x891E},
        {0x30, 0xFFFF, 0x887D},
        {0x31, 0xFF7F, 0x899E},
    };
    for (const auto& c : cases) {
        // The negative trails wrap into the low byte without touching the lead: for row 0x31, -1 +
        // 0x1F is 0x1E, which gives 0x891E.
        EXPECT_EQ(JisToSjis(c.j1, c.j2), c.sjis) << std::hex << c.j1 << " " << c.j2;
    }
}

// The missing trail byte is read as END and still combined with the lead. The double-byte codes
// keep its low byte, so 0x82 gives 0x82FF. For EUC-JP 0x80 is taken off first, B1 becoming 31 and
// END becoming 0xFF7F, which converts to 0x899E.
TEST(NextChar, InputEndingInsideAPairGivesOneCharacterThenTheEnd) {
    const struct {
        uint16_t charset;
        int lead;
        uint16_t first;
    } cases[] = {
        {CHARSET_SHIFT_JIS, 0x82, 0x82FF}, {CHARSET_BIG5, 0xA1, 0xA1FF},      {CHARSET_GB2312, 0xB0, 0xB0FF},
        {CHARSET_EUC_KR, 0xB0, 0xB0FF},    {CHARSET_JIS_X0208, 0x31, 0x891E}, {CHARSET_EUC_JP, 0xB1, 0x899E},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "charset 0x" << c.charset);
        Decoding d(Bytes({c.lead}), c.charset);
        EXPECT_EQ(NextChar(d.rec), c.first);
        // The end must not be flagged along with the broken pair, or a caller checking the status
        // would lose that last character. It is flagged by the next call, which returns END.
        EXPECT_EQ(d.rec->readStatus & READ_END_OF_INPUT, 0);
        EXPECT_EQ(NextChar(d.rec), END);
        EXPECT_EQ(d.rec->readStatus & READ_END_OF_INPUT, READ_END_OF_INPUT);
    }
}

TEST(NextChar, OnceTheEndIsReportedTheStreamIsNotAskedAgain) {
    Decoding d("ab", CHARSET_US_ASCII);
    EXPECT_EQ(d.All(), (Codes{'a', 'b', END}));
    // Empties the log of stream calls made so far, so the check below sees only what happens after
    // the end was reported.
    d.file.TakeCalls();
    // Makes more input available, so that a decoder asking the stream again would return 'c' and
    // be caught.
    d.file.Append("c");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(NextChar(d.rec), END);
    EXPECT_EQ(d.file.TakeLog(), "");
    /* A new read clears the status; then the stream is tried again. */
    d.rec->readStatus = 0;
    EXPECT_EQ(NextChar(d.rec), 'c');
    // One refill of the buffer: a single Read of 1024 bytes, not one read for each character.
    EXPECT_EQ(d.file.TakeLog(), "GetInfo 24 0; Tell64; Read 1024");
}

/* ---- Escape sequences ---- */

struct EscapeCase {
    // The sequence without its leading ESC, which the test puts in front.
    const char* seq;
    uint16_t g1, g2, g3; /* designations before */
    uint16_t charset;    /* afterwards */
    uint16_t wantG1, wantG2, wantG3;
    uint16_t flags;
    // Whether the host is told. The escapes that change the current charset do tell it, while a
    // pure designation with $), $* or $+ only fills a slot for later use.
    bool announces;
};

// N and O switch to G2 and G3 for a single character. With an empty slot the charset stays and
// nothing is announced, yet FLAG_SINGLE_SHIFT is still raised. $@ and $B fill G1 and switch at
// once, and $)E empties G1.
TEST(NextChar, EveryEscapeSequence) {
    // The starting charset differs from the base, so a switch back to the base can be told from no
    // switch at all.
    const uint16_t base = CHARSET_ISO_2022_JP, other = CHARSET_JIS_X0208;
    const EscapeCase cases[] = {
        {"N", 0, CHARSET_BIG5, 0, CHARSET_BIG5, 0, CHARSET_BIG5, 0, FLAG_SINGLE_SHIFT, true},
        {"N", 0, 0, 0, other, 0, 0, 0, FLAG_SINGLE_SHIFT, false},
        {"O", 0, 0, CHARSET_BIG5, CHARSET_BIG5, 0, 0, CHARSET_BIG5, FLAG_SINGLE_SHIFT, true},
        {"O", 0, 0, 0, other, 0, 0, 0, FLAG_SINGLE_SHIFT, false},
        {"(B", 0, 0, 0, base, 0, 0, 0, 0, true},
        {"(J", 0, 0, 0, CHARSET_JIS_ROMAN, CHARSET_JIS_ROMAN, 0, 0, 0, true},
        {"$@", 0, 0, 0, CHARSET_JIS_X0208, CHARSET_JIS_X0208, 0, 0, 0, true},
        {"$B", CHARSET_BIG5, 0, 0, CHARSET_JIS_X0208, CHARSET_JIS_X0208, 0, 0, 0, true},
        {"$)A", 0, 0, 0, other, CHARSET_GB2312, 0, 0, 0, false},
        {"$)C", 0, 0, 0, other, CHARSET_EUC_KR, 0, 0, FLAG_BASE_AT_BREAK, false},
        {"$)E", CHARSET_BIG5, 0, 0, other, 0, 0, 0, 0, false},
        {"$)G", 0, 0, 0, other, CHARSET_BIG5, 0, 0, 0, false},
        {"$*H", 0, 0, 0, other, 0, CHARSET_BIG5, 0, 0, false},
        {"$+I", 0, 0, 0, other, 0, 0, CHARSET_BIG5, 0, false},
        {"$+J", 0, 0, 0, other, 0, 0, CHARSET_BIG5, 0, false},
        {"$+K", 0, 0, 0, other, 0, 0, CHARSET_BIG5, 0, false},
        {"$+L", 0, 0, 0, other, 0, 0, CHARSET_BIG5, 0, false},
        {"$+M", CHARSET_GB2312, CHARSET_EUC_KR, 0, other, CHARSET_GB2312, CHARSET_EUC_KR, CHARSET_BIG5, 0, false},
    };
    for (const EscapeCase& c : cases) {
        SCOPED_TRACE(c.seq);
        const std::string seq = c.seq;
        /* Three bytes of text after it, so that the look-ahead reads past. */
        Decoding d("\x1b" + seq + "xyz", other, base);
        // Preset so that N and O have something to bring in, and so that a sequence overwriting a
        // slot it should leave alone is noticed.
        d.rec->save.g1Charset = c.g1;
        d.rec->save.g2Charset = c.g2;
        d.rec->save.g3Charset = c.g3;
        EXPECT_EQ(NextChar(d.rec), 0);
        // The 1 is for the ESC: after $)C the position must be 4. The decoder looks ahead into the
        // text behind the sequence, and this checks that it gives those bytes back.
        EXPECT_EQ(d.Tell(), 1 + seq.size()) << "the input continues right after the sequence";
        const SaveData& s = d.rec->save;
        EXPECT_EQ(s.charset, c.charset);
        EXPECT_EQ(d.rec->save.baseCharset, base);
        EXPECT_EQ(s.g1Charset, c.wantG1);
        EXPECT_EQ(s.g2Charset, c.wantG2);
        EXPECT_EQ(s.g3Charset, c.wantG3);
        EXPECT_EQ(s.flags, c.flags);
        std::vector<uint32_t> want;
        // At most one announcement for each sequence, and it names the charset in force
        // afterwards.
        if (c.announces) want.push_back(HostCharsetOf(c.charset));
        EXPECT_EQ(d.Announced(), want);
    }
}

// Both escapes select the charset that is already current, and each one is still announced.
TEST(NextChar, SwitchingEscapeIsAnnouncedEvenWithoutAChange) {
    Decoding d("\x1b(B\x1b(B", CHARSET_ISO_2022_JP);
    EXPECT_EQ(d.All(), (Codes{0, 0, END}));
    EXPECT_EQ(d.Announced(), (std::vector<uint32_t>{0x0F0C0000, 0x0F0C0000}));
}

TEST(NextChar, Iso2022JpText) {
    // Both escapes come out as 0. Between them 30 21 is read as a pair and gives 0x889F; after the
    // second one 'b' is a single byte again.
    Decoding d("a\x1b$B\x30\x21\x1b(Bb", CHARSET_ISO_2022_JP);
    EXPECT_EQ(d.All(), (Codes{'a', 0, 0x889F, 0, 'b', END}));
    EXPECT_EQ(d.Announced(), (std::vector<uint32_t>{0x13A40000, 0x0F0C0000}));
    EXPECT_EQ(d.rec->save.charset, CHARSET_ISO_2022_JP);
    // Going back to the base changes the current charset only; the G1 designation made by $B
    // remains.
    EXPECT_EQ(d.rec->save.g1Charset, CHARSET_JIS_X0208);
}

TEST(NextChar, Iso2022KrDesignatesThenShiftsAndReturnsAtTheBreak) {
    // The escape only puts EUC-KR into G1 and the charset stays. SO then switches to it, and SI
    // switches back to the base.
    Decoding d("\x1b$)C\x0e\x21\x7e\x0f\x41", CHARSET_ISO_2022_KR);
    EXPECT_EQ(NextChar(d.rec), 0);
    EXPECT_EQ(d.rec->save.charset, CHARSET_ISO_2022_KR);
    EXPECT_EQ(NextChar(d.rec), 0); /* SO */
    EXPECT_EQ(d.rec->save.charset, CHARSET_EUC_KR);
    EXPECT_EQ(NextChar(d.rec), 0x21); /* not lead bytes of EUC-KR */
    EXPECT_EQ(NextChar(d.rec), 0x7E);
    // The flag was raised by the designation, and neither SO nor the text read so far has cleared
    // it.
    EXPECT_EQ(d.rec->save.flags, FLAG_BASE_AT_BREAK);
    EXPECT_EQ(NextChar(d.rec), 0); /* SI */
    EXPECT_EQ(d.rec->save.charset, CHARSET_ISO_2022_KR);
    EXPECT_EQ(NextChar(d.rec), 0x41);
    // Two announcements, for SO and for SI; the designation itself told the host nothing.
    EXPECT_EQ(d.Announced(), (std::vector<uint32_t>{0x13B50000, 0x15510000}));
}

TEST(NextChar, ShiftOutWithoutDesignationSwitchesToNothing) {
    // With G1 empty, SO makes the charset 0, under which 0x93 passes through unmapped. SI restores
    // US-ASCII, and the same byte becomes 0x201C.
    Decoding d("\x0e\x93\x0f\x93", CHARSET_US_ASCII);
    EXPECT_EQ(d.All(), (Codes{0, 0x93, 0, 0x201C, END}));
    EXPECT_EQ(d.Announced(), (std::vector<uint32_t>{HostCharsetOf(0), HOST_CHARSET_DEFAULT}));
}

TEST(NextChar, SingleShiftBringsInG2ForTheReadLoopToUndo) {
    Decoding d("\x1b$*H\x1bN\xa4\x40", CHARSET_ISO_2022_KR);
    EXPECT_EQ(d.All(), (Codes{0, 0, 0xA440, END}));
    // NextChar leaves the shifted charset in place after its one character. The flag checked below
    // tells the caller that the shift has still to be ended.
    EXPECT_EQ(d.rec->save.charset, CHARSET_BIG5);
    EXPECT_EQ(d.rec->save.flags, FLAG_SINGLE_SHIFT);
    EXPECT_EQ(d.Announced(), (std::vector<uint32_t>{0x13B60000}));
}

// The ESC itself gives 0 and the bytes looked at after it are read again as text, so no input is
// lost. That must also hold when the input ends in the middle of the look-ahead.
TEST(NextChar, EscapeThatMatchesNothingDropsOnlyTheEsc) {
    const struct {
        const char* name;
        std::string in;
        Codes out;
    } cases[] = {
        {"unknown", "\x1bZabc", {0, 'Z', 'a', 'b', 'c', END}},
        {"prefix of a sequence", "\x1b$)Qz", {0, '$', ')', 'Q', 'z', END}},
        {"ESC at the end", "\x1b", {0, END}},
        {"ESC and one byte at the end", "\x1b(", {0, '(', END}},
        {"ESC and a partial sequence at the end", "\x1b$)", {0, '$', ')', END}},
        {"ESC before an escape", "\x1b\x1b(Bq", {0, 0, 'q', END}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Decoding d(c.in, CHARSET_US_ASCII);
        Codes got = d.All();
        EXPECT_EQ(got, c.out);
        // Holds for the last case too, although its second ESC starts a real sequence: ( B selects
        // the base, which is US-ASCII here. That switch is also the one announcement allowed for
        // below.
        EXPECT_EQ(d.rec->save.charset, CHARSET_US_ASCII);
        EXPECT_EQ(d.rec->save.flags, 0);
        EXPECT_EQ(d.rec->save.g1Charset, 0);
        // Turning one side into a std::string makes this compare the text and not the two
        // pointers.
        size_t announcements = c.name == std::string("ESC before an escape") ? 1 : 0;
        EXPECT_EQ(d.Announced().size(), announcements);
    }
}

TEST(NextChar, EscapeSequenceAtTheVeryEndIsActedOnAndNotReadAgain) {
    // The look-ahead reaches the end of the input while matching. The sequence must still take
    // effect, and its bytes must not come out again as text before END.
    Decoding d("x\x1b(B", CHARSET_JIS_ROMAN, CHARSET_ISO_2022_JP);
    EXPECT_EQ(d.All(), (Codes{'x', 0, END}));
    EXPECT_EQ(d.rec->save.charset, CHARSET_ISO_2022_JP);
    EXPECT_EQ(d.Announced(), (std::vector<uint32_t>{0x0F0C0000}));
}

TEST(HoldDecoder, SwitchesWhileHeldTellNothingAndReleasingPutsAllBack) {
    /* Every designation, SO, a single shift and a shift to the base at the
    ** next break, all while held: decoded as ever, announced never. */
    Decoding d("\x1b$)C\x1b$*H\x1b$+I\x0e\x1bN\xa4\x40", CHARSET_ISO_2022_JP, CHARSET_SHIFT_JIS);
    // A value no sequence in the input sets, so restoring it can be told from leaving the held
    // value in place.
    d.rec->save.g1Charset = CHARSET_JIS_ROMAN;
    d.rec->save.flags = FLAG_BASE_AT_BREAK | 0x0001; /* a bit not the decoder's stays */
    // Taken after the setup above, as this copy is what ReleaseDecoder puts back.
    const DecoderState kept = HoldDecoder(d.rec);
    // Five zeros: three designations, SO and the single shift. Then A4 40 is read as a Big5 pair
    // from G2.
    EXPECT_EQ(d.All(), (Codes{0, 0, 0, 0, 0, 0xA440, END}));
    // Holding silences the announcements only; the charset in the record really changes, which
    // decoding the pair depends on.
    EXPECT_EQ(d.rec->save.charset, CHARSET_BIG5);
    d.rec->save.baseCharset = CHARSET_KOI8_R; /* as a META declaration would */
    d.rec->save.flags = static_cast<uint16_t>(d.rec->save.flags & ~FLAG_BASE_AT_BREAK);
    // Called while still held, because ending a single shift is one more change of charset that
    // the host must not hear about.
    EndSingleShift(d.rec);
    EXPECT_TRUE(d.Announced().empty());

    ReleaseDecoder(d.rec, kept);
    const SaveData& s = d.rec->save;
    EXPECT_EQ(s.charset, CHARSET_ISO_2022_JP);
    EXPECT_EQ(s.baseCharset, CHARSET_SHIFT_JIS);
    EXPECT_EQ(s.g1Charset, CHARSET_JIS_ROMAN);
    EXPECT_EQ(s.g2Charset, 0);
    EXPECT_EQ(s.g3Charset, 0);
    EXPECT_EQ(s.flags, FLAG_BASE_AT_BREAK | 0x0001);
    /* Released, announcements go through again. */
    AnnounceCharset(d.rec);
    // Only the explicit call is announced, with the restored charset. The switches made while held
    // are dropped and not sent afterwards.
    EXPECT_EQ(d.Announced(), (std::vector<uint32_t>{0x0F0C0000}));
}

/* The look-ahead may run past the buffer; stepping back over it must still
** land right after the sequence (or the ESC). */
TEST(NextChar, EscapeAcrossABufferBoundary) {
    const struct {
        const char* name;
        std::string tail;
        Codes out;
    } cases[] = {
        {"known", "$B\x30\x21", {0, 0x889F, END}},
        {"unknown", "Zab", {0, 'Z', 'a', 'b', END}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The stream is read 1024 bytes at a time, so after 1023 letters the ESC is the last byte
        // of the first buffer and the rest of the sequence comes with the next one.
        Decoding d(std::string(1023, 'a') + "\x1b" + c.tail, CHARSET_ISO_2022_JP);
        // Read one by one because All gives up after 256 results. It leaves the ESC as the next
        // byte for All to start on.
        for (int i = 0; i < 1023; ++i) ASSERT_EQ(NextChar(d.rec), 'a');
        EXPECT_EQ(d.All(), c.out);
    }
}

} // namespace
