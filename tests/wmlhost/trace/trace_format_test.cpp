// The trace recorder's lines, character for character: numbers, strings
// with quotes, backslashes and non-ASCII, records, where object information
// pointed, routines the filter should never call, and calls made without
// the host's user words.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/host_call.h"
#include "filter/entry_points.h"
#include "wmlhost/trace/trace_recorder.h"

using namespace wml;

namespace {

/* A record with the recorder's routines, called the way the filter calls
** them. */
struct Recorded {
    // Declared before the recorder and released in the destructor's body, so the recorder is still
    // alive while the record holding its routines is freed.
    wml::ProcRecord* rec = RecordOf(VwAllocProc());
    TraceRecorder trace;
    // The recorder goes in through the filter's own setters, so the record is filled by the same
    // entry points a host would call.
    Recorded() { trace.Install(&VwSetSoRtn, &VwSetUser, rec); }
    ~Recorded() { VwFreeProc(rec); }
    std::vector<std::string> Lines() const { return trace.Lines(); }
};

TEST(TraceFormat, NumbersAndPlainRoutines) {
    Recorded r;
    // The character is passed as a 16-bit value and printed with four hex digits, so 0x41 becomes
    // 0x0041.
    CallHost<WML_RTN_EMIT_CHAR>(r.rec, uint16_t{0x41});
    CallHost<WML_RTN_EMIT_CHAR>(r.rec, uint16_t{0x889F});
    CallHost<WML_RTN_EMIT_SPECIAL_CHAR>(r.rec, 4u);
    CallHost<WML_RTN_SET_CHAR_HEIGHT>(r.rec, 24u);
    CallHost<WML_RTN_EMIT_BREAK>(r.rec, 1u, 0u);
    CallHost<WML_RTN_SET_SECTION_KIND>(r.rec, 0u, 0u, 0u);
    CallHost<WML_RTN_ABORT>(r.rec, 461u);
    CallHost<WML_RTN_SELECT_FONT_BY_INDEX>(r.rec, 3u);
    CallHost<WML_RTN_FONT_TABLE_BEGIN>(r.rec);
    CallHost<WML_RTN_FONT_TABLE_END>(r.rec);
    CallHost<WML_RTN_TABLE_BEGIN>(r.rec);
    CallHost<WML_RTN_TABLE_END>(r.rec);
    // Mark kinds and ids are padded to eight hex digits, which turns 7 into 0x00000007; colours,
    // just below, get six.
    CallHost<WML_RTN_MARK_END>(r.rec, 0x8003000Cu, 7u);
    CallHost<WML_RTN_SET_TEXT_COLOR>(r.rec, 0u, 0xFF0000u);
    CallHost<WML_RTN_SET_TEXT_COLOR>(r.rec, 0u, 0u);
    CallHost<WML_RTN_SET_CHARSET>(r.rec, 0x14B00000u);
    CallHost<WML_RTN_SET_CHARSET>(r.rec, 0x000A0101u);
    CallHost<WML_RTN_SET_PROPERTY>(r.rec, 88u, 1170u, 0u, 0u);
    CallHost<WML_RTN_SET_SECTION_OPTIONS>(r.rec, 0x8088u);
    CallHost<WML_RTN_OBJECT_INFO_ADD>(r.rec, 128u, 3u, 0u);
    CallHost<WML_RTN_OBJECT_INFO_END>(r.rec);
    // Each routine has its own number format: counts, kinds and sizes in decimal, codes and flags
    // in padded lowercase hex. A routine without arguments prints its name alone.
    const std::vector<std::string> want = {
        "SOEmitChar 0x0041",
        "SOEmitChar 0x889f",
        "SOEmitSpecialChar 4",
        "SOSetCharHeight 24",
        "SOEmitBreak 1 0",
        "SOSetSectionKind 0 0 0",
        "SOAbort 461",
        "SOSelectFontByIndex 3",
        "SOFontTableBegin",
        "SOFontTableEnd",
        "SOTableBegin",
        "SOTableEnd",
        "SOMarkEnd 0x8003000c 0x00000007",
        "SOSetTextColor 0 0xff0000",
        "SOSetTextColor 0 0x000000",
        "SOSetCharset 0x14b00000",
        "SOSetCharset 0x000a0101",
        "SOSetProperty 88 1170 0 0",
        "SOSetSectionOptions 0x00008088",
        "SOObjectInfoAdd 128 0x00000003 0",
        "SOObjectInfoEnd",
    };
    EXPECT_EQ(r.Lines(), want);
    // The abort came in the middle of the calls, so the flag has to survive everything recorded
    // after it.
    EXPECT_TRUE(r.trace.AbortSeen());
}

TEST(TraceFormat, StringsEscapeQuotesBackslashesAndEverythingOutsideAscii) {
    Recorded r;
    // The tilde ends the \xe9 escape because it is not a hex digit; a letter from a to f there
    // would be read as part of the number. It is also the last character printed as itself, and
    // 0x7f is the first above it to be escaped.
    CallHost<WML_RTN_FONT_TABLE_ADD>(r.rec, 4u, 1u, "Say \"hi\" \\ \x01\x7f\xe9~");
    CallHost<WML_RTN_FONT_TABLE_ADD>(r.rec, 4u, 1u, "");
    const uint16_t text[] = {'a', '"', '\\', 0x7E, 0x7F, 0x19, 0xE9, 0x30C6, 0};
    uint32_t id = 0;
    // The id comes back through the last argument and is also printed after the arrow, so the line
    // and the variable must agree.
    CallHost<WML_RTN_STRING_TO_ID>(r.rec, text, 0x30100u, uint16_t{8}, &id);
    EXPECT_EQ(id, 1u);
    const uint16_t other[] = {'x', 0};
    // A new text takes the next number, 2, which shows that the repeat below finds the old id
    // instead of counting on.
    CallHost<WML_RTN_STRING_TO_ID>(r.rec, other, 0x30100u, uint16_t{1}, &id);
    EXPECT_EQ(id, 2u);
    CallHost<WML_RTN_STRING_TO_ID>(r.rec, text, 0x30100u, uint16_t{8}, &id);
    EXPECT_EQ(id, 1u); // the same text keeps its id
    const std::vector<std::string> want = {
        "SOFontTableAdd 4 1 \"Say \\\"hi\\\" \\\\ \\x01\\x7f\\xe9~\"",
        "SOFontTableAdd 4 1 \"\"",
        "SOStringToId \"a\\\"\\\\~\\u007f\\u0019\\u00e9\\u30c6\" 0x00030100 8 -> 1",
        "SOStringToId \"x\" 0x00030100 1 -> 2",
        "SOStringToId \"a\\\"\\\\~\\u007f\\u0019\\u00e9\\u30c6\" 0x00030100 8 -> 1",
    };
    EXPECT_EQ(r.Lines(), want);
}

TEST(TraceFormat, RecordsPrintTheirNonZeroWords) {
    Recorded r;
    WmlRowRecord row;
    // Every word must start at zero, since any leftover non-zero word would appear in the line.
    std::memset(&row, 0, sizeof row);
    CallHost<WML_RTN_TABLE_ROW_DESCRIBE>(r.rec, &row); // all zero: nothing after the name
    row.hostFixed12 = WML_ROW_FIXED12;
    row.rowMetric = 15;
    row.alignment = 1;
    // Words print as @offset=value, with the offset in decimal and the value in unpadded hex, so
    // this field at byte 24 gives @24=0xab.
    row.columnCount = 0xAB;
    CallHost<WML_RTN_TABLE_ROW_DESCRIBE>(r.rec, &row);
    WmlCellRecord cell;
    std::memset(&cell, 0, sizeof cell);
    cell.size = 128;
    cell.width = 1440;
    // The cell record is 128 bytes long, so its last 32-bit word starts at 128 - 4 = 124. A
    // recorder that stopped one word short would miss it.
    cell.edges[3].zero16 = 0xFFFFFFFFu; // the record's very last word
    CallHost<WML_RTN_TABLE_CELL_DESCRIBE>(r.rec, &cell);
    const std::vector<std::string> want = {
        "SOTableRowDescribe",
        "SOTableRowDescribe @12=0x1 @16=0xf @20=0x1 @24=0xab",
        "SOTableCellDescribe @0=0x80 @16=0x5a0 @124=0xffffffff",
    };
    EXPECT_EQ(r.Lines(), want);
}

TEST(TraceFormat, ObjectInformationIsOkNoneOrOther) {
    Recorded r;
    WmlLinkMarkRecord link;
    std::memset(&link, 0, sizeof link);
    // This makes one word of the link non-zero, at byte 8, so each link line has record content to
    // show before its info part.
    link.titleId = 0xFFFFFFFFu;
    WmlGraphicRecord g;
    std::memset(&g, 0, sizeof g);
    g.size = 196;
    // An address that lies in neither record, used to get the answer "other".
    uint32_t elsewhere = 0;

    // The recorder holds this address until the next mark or graphic. That call prints ok when the
    // address is its own record's objectInfo field, other when it is a different one, and none
    // when nothing is held.
    CallHost<WML_RTN_OBJECT_INFO_BEGIN>(r.rec, &link.objectInfo);
    CallHost<WML_RTN_MARK_BEGIN>(r.rec, 0x8003000Cu, 1u, static_cast<void*>(&link));
    CallHost<WML_RTN_MARK_BEGIN>(r.rec, 0x8003000Cu, 2u, static_cast<void*>(&link)); // forgotten by the first
    CallHost<WML_RTN_OBJECT_INFO_BEGIN>(r.rec, &elsewhere);
    CallHost<WML_RTN_MARK_BEGIN>(r.rec, 0x8003000Cu, 3u, static_cast<void*>(&link));
    CallHost<WML_RTN_OBJECT_INFO_BEGIN>(r.rec, &g.objectInfo);
    CallHost<WML_RTN_EMIT_GRAPHIC>(r.rec, static_cast<const WmlGraphicRecord*>(&g));
    // The graphic before this one used up the address, so the same record now prints none.
    CallHost<WML_RTN_EMIT_GRAPHIC>(r.rec, static_cast<const WmlGraphicRecord*>(&g));
    CallHost<WML_RTN_OBJECT_INFO_BEGIN>(r.rec, &link.objectInfo); // a link's field is not the graphic's
    CallHost<WML_RTN_EMIT_GRAPHIC>(r.rec, static_cast<const WmlGraphicRecord*>(&g));
    // A card mark, or a mark of another kind, also forgets the address.
    CallHost<WML_RTN_OBJECT_INFO_BEGIN>(r.rec, &link.objectInfo);
    WmlCardMarkRecord card = {6};
    // The card line has no info part, yet the call clears the held address, which the link mark
    // after it shows by printing none.
    CallHost<WML_RTN_MARK_BEGIN>(r.rec, 0xA0010004u, 0xB4u, static_cast<void*>(&card));
    CallHost<WML_RTN_MARK_BEGIN>(r.rec, 0x8003000Cu, 4u, static_cast<void*>(&link));
    CallHost<WML_RTN_OBJECT_INFO_BEGIN>(r.rec, &link.objectInfo);
    // A mark of a kind the recorder does not know prints its two numbers and nothing from the
    // record, because the layout behind the pointer is unknown.
    CallHost<WML_RTN_MARK_BEGIN>(r.rec, 0x12345678u, 5u, static_cast<void*>(&link));
    CallHost<WML_RTN_MARK_BEGIN>(r.rec, 0x8003000Cu, 6u, static_cast<void*>(&link));
    const std::vector<std::string> want = {
        "SOObjectInfoBegin",
        "SOMarkBegin 0x8003000c 0x00000001 link @8=0xffffffff info=ok",
        "SOMarkBegin 0x8003000c 0x00000002 link @8=0xffffffff info=none",
        "SOObjectInfoBegin",
        "SOMarkBegin 0x8003000c 0x00000003 link @8=0xffffffff info=other",
        "SOObjectInfoBegin",
        "SOEmitGraphic @0=0xc4 info=ok",
        "SOEmitGraphic @0=0xc4 info=none",
        "SOObjectInfoBegin",
        "SOEmitGraphic @0=0xc4 info=other",
        "SOObjectInfoBegin",
        "SOMarkBegin 0xa0010004 0x000000b4 card @0=0x6",
        "SOMarkBegin 0x8003000c 0x00000004 link @8=0xffffffff info=none",
        "SOObjectInfoBegin",
        "SOMarkBegin 0x12345678 0x00000005",
        "SOMarkBegin 0x8003000c 0x00000006 link @8=0xffffffff info=none",
    };
    EXPECT_EQ(r.Lines(), want);
}

TEST(TraceFormat, ACardRecordShowsOnlyItsFirstWord) {
    Recorded r;
    // The three extra words are non-zero on purpose: if the recorder read past the first word,
    // they would show up as @4, @8 and @12.
    uint32_t card[4] = {6, 0xAA, 0xBB, 0xCC}; // a host would find garbage past the first word
    CallHost<WML_RTN_MARK_BEGIN>(r.rec, 0xA0010004u, 0xFFFFFFFFu, static_cast<void*>(card));
    // With the first word zero the line ends after "card", by the same rule that leaves zero words
    // out of other records.
    card[0] = 0;
    CallHost<WML_RTN_MARK_BEGIN>(r.rec, 0xA0010004u, 0u, static_cast<void*>(card));
    const std::vector<std::string> want = {
        "SOMarkBegin 0xa0010004 0xffffffff card @0=0x6",
        "SOMarkBegin 0xa0010004 0x00000000 card",
    };
    EXPECT_EQ(r.Lines(), want);
}

TEST(TraceFormat, ACallWithoutTheHostsUserWordsIsMarked) {
    Recorded r;
    // Call the installed routines directly, the way a faulty filter might.
    auto emitChar = reinterpret_cast<SOEmitCharFn>(r.rec->routines[RoutineSlotOf(WML_RTN_EMIT_CHAR)]);
    emitChar(0x41, TraceRecorder::kUser1, TraceRecorder::kUser2);
    // Both values are known ones but in swapped order, so each must match its own position.
    emitChar(0x42, TraceRecorder::kUser2, TraceRecorder::kUser1);
    // One wrong word is enough for the mark, even when the other is right.
    emitChar(0x43, TraceRecorder::kUser1, 0);
    auto tableBegin = reinterpret_cast<SONoArgFn>(r.rec->routines[RoutineSlotOf(WML_RTN_TABLE_BEGIN)]);
    // A routine without arguments still takes the two user words, and here the first is missing.
    tableBegin(0, TraceRecorder::kUser2);
    const std::vector<std::string> want = {
        "SOEmitChar 0x0041",
        "SOEmitChar 0x0042 !user-data",
        "SOEmitChar 0x0043 !user-data",
        "SOTableBegin !user-data",
    };
    EXPECT_EQ(r.Lines(), want);
}

TEST(TraceFormat, RoutinesTheFilterShouldNeverCallShowTheirId) {
    Recorded r;
    for (int id : {4, 19, 99, 150}) {
        // The slot must hold a routine, and not the filter's SODummy, or the call below would
        // crash or leave no line.
        WmlSoProc p = r.rec->routines[RoutineSlotOf(id)];
        ASSERT_NE(p, nullptr) << id;
        ASSERT_NE(p, reinterpret_cast<WmlSoProc>(&SODummy)) << id;
        // Called with no arguments at all, so the routine behind it can report only the id of its
        // slot.
        reinterpret_cast<uint32_t (*)(void)>(p)();
    }
    const std::vector<std::string> want = {"SO? 4", "SO? 19", "SO? 99", "SO? 150"};
    EXPECT_EQ(r.Lines(), want);
}

TEST(TraceFormat, TheStopPatternCountsParagraphAndRowBreaksOnly) {
    Recorded r;
    r.trace.SetStopEvery(2);
    // The kinds that do not count, 20 and 2, are mixed in between the others; counting any of them
    // would shift the stops to other positions.
    const uint32_t kinds[] = {1, 20, 19, 1, 20, 20, 19, 1, 2};
    std::vector<uint32_t> answers;
    // CallHost returns the recorder's answer, where 1 asks the filter to stop and 0 lets it go on.
    for (uint32_t k : kinds) answers.push_back(CallHost<WML_RTN_EMIT_BREAK>(r.rec, k, 0u));
    // Counted: 1 (1st), 19 (2nd: stop), 1 (3rd), 19 (4th: stop), 1 (5th).
    EXPECT_EQ(answers, (std::vector<uint32_t>{0, 0, 1, 0, 0, 0, 1, 0, 0}));
    // The flag stays set although later breaks in the same read were answered with 0; only the
    // start of a new read, below, clears it.
    EXPECT_TRUE(r.trace.StopAnsweredInRead());
    EXPECT_TRUE(r.trace.Finished());
    r.trace.BeginRead();
    EXPECT_FALSE(r.trace.StopAnsweredInRead());
}

} // namespace
