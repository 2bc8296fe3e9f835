// Opening a document by file type, the section and font announcements, the
// charset identifiers told to the host, and closing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/charset.h"
#include "core/heap.h"
#include "core/record_array.h"
#include "filter/entry_points.h"
#include "tests/support/proc_fixture.h"
#include "wmlhost/trace/trace_recorder.h"

using namespace wml;

namespace {

// A document opened for the length of a scope. The recorder is installed before VwStreamOpen, so
// calls made to the host during opening, such as an abort, are in the trace.
struct Opened {
    wml::ProcRecord* rec;
    TraceRecorder trace;
    FileTypeInfo info;
    explicit Opened(int16_t type) {
        rec = RecordOf(VwAllocProc());
        trace.Install(&VwSetSoRtn, &VwSetUser, rec);
        // Filled with a known byte so that a test can tell which parts of the description
        // VwStreamOpen leaves untouched.
        std::memset(&info, 0xEE, sizeof info);
        VwStreamOpen(nullptr, type, nullptr, &info, rec);
    }
    // The order matters: closing releases the stores through the record, so the record itself must
    // be freed last.
    ~Opened() {
        VwStreamClose(nullptr, rec);
        VwFreeProc(rec);
    }
};

// Announced for every file type, in this order and after the type's own font where it has one.
const std::vector<std::string> kBaseFonts = {
    "SOFontTableAdd 1 2 \"Times New Roman\"",
    "SOFontTableAdd 2 3 \"Arial\"",
    "SOFontTableAdd 3 4 \"Courier New\"",
};

TEST(OpenDocument, EachFileTypeSelectsItsCharsetAndFont) {
    struct Case {
        int16_t type;
        uint16_t charset;
        // Null means that no line is expected at all. Type 1163 announces its own "Times New
        // Roman" and then the three base fonts; type 1151 announces the base fonts alone.
        const char* font; // null: no per-type font
    };
    const Case cases[] = {
        {1151, 0x9000, nullptr},
        {1163, 0x8001, "Times New Roman"},
        {1160, 0x2005, ""},
        {1161, 0x2004, ""},
        {1159, 0x401B, "MS Gothic"},
        {1154, 0x2006, "MingLiu"},
        {1155, 0x2007, ""},
        {1156, 0x2008, "MS Song"},
        {1162, 0x2009, "Gulim"},
        {1157, 0x800A, "Times New Roman"},
        {1158, 0x800B, "Times New Roman"},
    };
    for (const Case& c : cases) {
        Opened o(c.type);
        EXPECT_EQ(o.rec->save.charset, c.charset) << c.type;
        EXPECT_EQ(o.rec->save.baseCharset, c.charset) << c.type;
        // Opening a known type calls nothing on the host. The section and the fonts are announced
        // only by VwStreamSection.
        EXPECT_TRUE(o.trace.Lines().empty()) << c.type;
        VwStreamSection(nullptr, o.rec);
        std::vector<std::string> want = {"SOSetSectionKind 0 0 0", "SOFontTableBegin"};
        if (c.font != nullptr) want.push_back(std::string("SOFontTableAdd 4 1 \"") + c.font + "\"");
        want.insert(want.end(), kBaseFonts.begin(), kBaseFonts.end());
        want.push_back("SOFontTableEnd");
        want.push_back("SOSetSectionOptions 0x00008088");
        EXPECT_EQ(o.trace.Lines(), want) << c.type;
        // Type 1151, the only one here without a font of its own, starts at slot 1, and the others
        // start at slot 0.
        EXPECT_EQ(o.rec->defaultFormat.fontSlot, c.type == 1151 ? 1 : 0) << c.type;
        EXPECT_EQ(o.rec->defaultFormat.pointSize, 12);
        EXPECT_EQ(o.rec->defaultFormat.paraFlags, 0x22);
    }
}

TEST(OpenDocument, SetsUpTheStartingState) {
    Opened o(1151);
    const SaveData& s = o.rec->save;
    EXPECT_EQ(s.firstCard, 1u);
    EXPECT_EQ(s.stackTop, -1);
    EXPECT_EQ(s.paraAlign, 2);
    EXPECT_EQ(s.emSize, 12);
    EXPECT_EQ(s.textColor, 0u);
    EXPECT_EQ(s.linkColor, 0xFF0000u);
    EXPECT_EQ(s.defaultRowColor, 0xFFFFFFu);
    EXPECT_EQ(s.tableIndex, 0xFFFF);
    EXPECT_EQ(s.parseMode, 0u);
    // The three values are joined with OR, so the result is zero only if each of them is.
    EXPECT_EQ(s.g1Charset | s.g2Charset | s.g3Charset, 0);
    EXPECT_EQ(o.rec->fileType, 1151);
    // The two stores grow by different rules, so the record size, step and growth kind are checked
    // for each.
    EXPECT_EQ(o.rec->tableStore.recordSize, 284u);
    EXPECT_EQ(o.rec->tableStore.growBy, 1);
    EXPECT_EQ(o.rec->tableStore.growth, GROW_GEOMETRIC);
    EXPECT_EQ(o.rec->formatStore.recordSize, 16u);
    EXPECT_EQ(o.rec->formatStore.growBy, 4);
    EXPECT_EQ(o.rec->formatStore.growth, GROW_BY_STEP);
    EXPECT_EQ(o.info.kind, 0x78u);
    // The host is told the identifier and not the internal code: type 1151 has charset 0x9000,
    // which HostCharsetOf turns into 0x14B00000.
    EXPECT_EQ(o.info.charset, 0x14B00000u);
    EXPECT_STREQ(o.info.name, "Internet WML");
    for (uint8_t b : o.info.hostBytes) EXPECT_EQ(b, 0xEE); // bytes 8-23 are the host's
}

// The types tried lie on both sides of the known range and in its gap, 1152 and 1153. The whole
// trace is compared, so a second abort or any other call would fail. The description's name is
// filled in even when the type is refused.
TEST(OpenDocument, UnknownFileTypesAreRefusedOnce) {
    for (int16_t type : {1150, 1152, 1153, 1164, 0, -1}) {
        Opened o(type);
        EXPECT_EQ(o.trace.Lines(), std::vector<std::string>{"SOAbort 461"}) << type;
        EXPECT_STREQ(o.info.name, "Internet WML");
    }
}

// Several codes share an identifier, so the code cannot be recovered from it: 0x2004, 0x2005 and
// 0x4003 all give 0x13A40000. Codes as far apart as 0x0000, 0x3000 and 0xF000 give 0x14B00000.
TEST(HostCharset, IdentifiersByCode) {
    const std::pair<uint16_t, uint32_t> cases[] = {
        {0x9000, 0x14B00000}, {0x1000, 0x14B00000}, {0x9002, 0x14B00000}, {0x2007, 0x14B00000}, {0x0000, 0x14B00000},
        {0x2004, 0x13A40000}, {0x2005, 0x13A40000}, {0x4003, 0x13A40000}, {0x2006, 0x13B60000}, {0x2008, 0x13A80000},
        {0x2009, 0x13B50000}, {0x201C, 0x15510000}, {0x401A, 0x15510000}, {0x401B, 0x0F0C0000}, {0x8001, 0x14E20100},
        {0x800A, 0x14E30100}, {0x800B, 0x000A0101}, {0x800C, 0x00080101}, {0x8010, 0x00080105}, {0x8014, 0x00080109},
        {0x8015, 0x14E50100}, {0x8017, 0x14E70100}, {0x8019, 0x14E90100}, {0x801A, 0x14B00000}, {0x801D, 0x80000100},
        {0x801E, 0x80030100}, {0x801F, 0x80050100}, {0x8020, 0x80060100}, {0x8021, 0x80070100}, {0x8022, 0x80080100},
        {0x8023, 0x80090100}, {0x8024, 0x800A0100}, {0x8025, 0x14B00000}, {0xF000, 0x14B00000}, {0x3000, 0x14B00000},
    };
    for (auto [code, id] : cases) EXPECT_EQ(HostCharsetOf(code), id) << std::hex << code;
}

TEST(CloseDocument, ReleasesTheStoresAndASecondCloseFreesNothing) {
    long live = HeapLiveBlocks();
    wml::ProcRecord* rec = RecordOf(VwAllocProc());
    FileTypeInfo info;
    VwStreamOpen(nullptr, 1151, nullptr, &info, rec);
    uint16_t index = 0;
    ASSERT_NE(RecordArrayAdd(&index, &rec->formatStore, rec), nullptr);
    ASSERT_NE(RecordArrayAdd(&index, &rec->tableStore, rec), nullptr);
    // Three blocks are live beyond the starting count: the record and the data of each of the two
    // stores.
    EXPECT_EQ(HeapLiveBlocks(), live + 3);
    VwStreamClose(nullptr, rec);
    // Closing gives back both stores' data but not the record, which is still needed for the
    // checks below.
    EXPECT_EQ(HeapLiveBlocks(), live + 1);
    // The pointer, count and capacity are reset and not left stale, so the second close finds
    // nothing to release.
    EXPECT_EQ(rec->formatStore.data, nullptr);
    EXPECT_EQ(rec->formatStore.count, 0);
    EXPECT_EQ(rec->tableStore.capacity, 0);
    VwStreamClose(nullptr, rec);
    EXPECT_EQ(HeapLiveBlocks(), live + 1);
    // Only VwFreeProc releases the record, however often the document was closed.
    VwFreeProc(rec);
    EXPECT_EQ(HeapLiveBlocks(), live);
}

} // namespace
