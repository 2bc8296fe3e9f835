// The host-facing entry points: the entry table by version, routine slots,
// the fixed answers of VwGetInfo, copying SaveData, allocating and freeing.
#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <set>
#include <string>

#include "core/heap.h"
#include "core/host_call.h"
#include "filter/entry_points.h"

using namespace wml;

namespace {

// The value is only compared, never called through: it stands for "not written", so it must differ
// from null and from the address of any real entry.
VwProc Sentinel() { return reinterpret_cast<VwProc>(static_cast<uintptr_t>(0x5a5a5a5a)); }

// Each slot is filled first, so that a slot VwGetRtns left alone can be told from one it set to
// null.
FilterEntryTable FilledTable() {
    FilterEntryTable t;
    for (VwProc& p : t.slot) p = Sentinel();
    return t;
}

// Versions 29 and 30 show that the table does not grow one slot per version: 23 and 29 both stop
// at slot 22, while 30 goes on to slot 33.
TEST(EntryTable, VersionDecidesWhichSlotsAreWritten) {
    struct Case {
        uint16_t version;
        int lastWritten; // slots 0..lastWritten are written (beyond 0-17 by version)
    };
    const Case cases[] = {{18, 17}, {19, 18}, {23, 22}, {30, 33}, {29, 22}};
    for (const Case& c : cases) {
        FilterEntryTable t = FilledTable();
        VwGetRtns(&t, c.version);
        for (int i = 0; i < WML_FILTER_ENTRY_SLOTS; ++i) {
            // Slots from 34 up are written at every version. For version 18 that makes 0-17 and 34
            // onwards, with 18-33 still holding the sentinel.
            bool written = i <= c.lastWritten || i >= 34;
            if (written) {
                // Null counts as written here. The checks below tell which slots hold a routine
                // and which hold null.
                EXPECT_NE(t.slot[i], Sentinel()) << "version " << c.version << " slot " << i;
            } else {
                EXPECT_EQ(t.slot[i], Sentinel()) << "version " << c.version << " slot " << i;
            }
        }
        EXPECT_EQ(t.slot[WML_ENTRY_STREAM_OPEN], reinterpret_cast<VwProc>(&VwStreamOpen));
        EXPECT_EQ(t.slot[WML_ENTRY_STREAM_READ], reinterpret_cast<VwProc>(&VwStreamRead));
        EXPECT_EQ(t.slot[WML_ENTRY_STREAM_SEEK], reinterpret_cast<VwProc>(&VwStreamSeek));
        EXPECT_EQ(t.slot[WML_ENTRY_LOCAL_UP], reinterpret_cast<VwProc>(&VwLocalUp));
        EXPECT_EQ(t.slot[WML_ENTRY_SET_SO_RTN], reinterpret_cast<VwProc>(&VwSetSoRtn));
        EXPECT_EQ(t.slot[WML_ENTRY_STREAM_CLOSE], reinterpret_cast<VwProc>(&VwStreamClose));
        EXPECT_EQ(t.slot[15], nullptr);
        EXPECT_EQ(t.slot[16], nullptr);
        EXPECT_EQ(t.slot[WML_ENTRY_DUMMY], reinterpret_cast<VwProc>(&SODummy));
        EXPECT_EQ(t.slot[34], nullptr);
        EXPECT_EQ(t.slot[35], nullptr);
        if (c.version >= 19) {
            EXPECT_EQ(t.slot[WML_ENTRY_DO_SPECIAL], reinterpret_cast<VwProc>(&VwDoSpecial));
        }
        // The slots a later version adds after 18 are written as null. For version 30 this covers
        // 19-33; for 18 and 19 the loop has nothing to check.
        for (int i = 19; i <= c.lastWritten; ++i) EXPECT_EQ(t.slot[i], nullptr) << i;
    }
}

// Even the lowest version gets the two closing nulls, although none of the slots 0-33 is touched.
TEST(EntryTable, VersionZeroWritesOnlyTheLastTwoSlots) {
    FilterEntryTable t = FilledTable();
    VwGetRtns(&t, 0);
    for (int i = 0; i < 34; ++i) EXPECT_EQ(t.slot[i], Sentinel()) << i;
    EXPECT_EQ(t.slot[34], nullptr);
    EXPECT_EQ(t.slot[35], nullptr);
}

// VwFreeProc frees nothing when a record's self pointer is null, so a test holding a RecordPtr
// must leave that pointer set when the record goes out of scope.
struct RecordDeleter {
    void operator()(wml::ProcRecord* r) const { VwFreeProc(r); }
};
using RecordPtr = std::unique_ptr<wml::ProcRecord, RecordDeleter>;

// Turns a small number into a routine address that is easy to recognise. The tests store and
// compare these and must never call them.
WmlSoProc Marker(uintptr_t v) { return reinterpret_cast<WmlSoProc>(v); }

// Sets one id at a time and looks through every slot, so a routine stored in the wrong slot, or in
// two, is caught as well as a missing one.
TEST(RoutineSlots, EveryIdGoesToItsOwnSlotAndOnlyThere) {
    RecordPtr rec(RecordOf(VwAllocProc()));
    ASSERT_NE(rec, nullptr);
    std::set<int> slotsUsed;
    for (int id = 0; id <= 151; ++id) {
        // All slots go back to the background value 1 for each id. The id's own marker starts at
        // 0x1000, so it can never be mistaken for the background.
        for (WmlSoProc& p : rec->routines) p = Marker(1);
        VwSetSoRtn(static_cast<int16_t>(id), Marker(0x1000 + static_cast<uintptr_t>(id)), rec.get());
        int changed = -1;
        for (int s = 0; s < ROUTINE_SLOTS; ++s) {
            if (rec->routines[s] != Marker(1)) {
                EXPECT_EQ(changed, -1) << "id " << id << " changed two slots";
                changed = s;
                EXPECT_EQ(rec->routines[s], Marker(0x1000 + static_cast<uintptr_t>(id)));
            }
        }
        // These four of the 152 ids tried have no slot, and setting them must change nothing. That
        // leaves the 148 counted at the end.
        if (id == 0 || id == 119 || id == 120 || id == 151) {
            EXPECT_EQ(changed, -1) << "id " << id;
            continue;
        }
        ASSERT_NE(changed, -1) << "id " << id;
        EXPECT_EQ(changed, RoutineSlotOf(id));
        // The insertion reports false when the slot is already in the set, which means an earlier
        // id was given the same slot.
        EXPECT_TRUE(slotsUsed.insert(changed).second) << "slot " << changed << " named twice";
    }
    // 148 ids fill 148 distinct slots; only 127 and 128 belong to no id.
    EXPECT_EQ(slotsUsed.size(), 148u);
    EXPECT_EQ(slotsUsed.count(127), 0u);
    EXPECT_EQ(slotsUsed.count(128), 0u);
}

// Pairs of id and slot, many of them at the two ends of a run with a constant offset: ids 2 to 26
// lie 5 below their slots (7 to 31), ids 31 to 35 lie 12 below (43 to 47). The single pairs are
// ids that break out of such runs, such as 104, which goes back to slot 48.
TEST(RoutineSlots, TheMapAtItsBoundaries) {
    const std::pair<int, int> cases[] = {
        {1, 0},     {2, 7},     {26, 31},   {27, 34},   {30, 37},   {31, 43},   {35, 47},   {36, 49},
        {69, 82},   {70, 84},   {75, 89},   {76, 91},   {103, 118}, {104, 48},  {105, 119}, {108, 122},
        {109, 39},  {112, 42},  {113, 38},  {114, 90},  {115, 123}, {117, 125}, {118, 126}, {121, 129},
        {122, 83},  {123, 130}, {128, 135}, {129, 3},   {130, 136}, {131, 5},   {132, 6},   {133, 137},
        {134, 138}, {135, 32},  {136, 33},  {137, 139}, {138, 1},   {139, 2},   {140, 140}, {141, 142},
        {142, 143}, {143, 141}, {144, 144}, {145, 145}, {146, 4},   {147, 146}, {150, 149},
    };
    for (auto [id, slot] : cases) EXPECT_EQ(RoutineSlotOf(id), slot) << "id " << id;
    // Ids without a slot answer -1, and so do ids outside the range on either side, so a caller
    // must check before using the result as an index.
    for (int id : {0, 119, 120, 151, -1, 200}) EXPECT_EQ(RoutineSlotOf(id), -1) << "id " << id;
}

// A real marker is stored first, so the test shows that null replaces a routine already set. The
// slot then holds SODummy, which can be called, instead of a null pointer.
TEST(RoutineSlots, NullRoutineBecomesTheDummy) {
    RecordPtr rec(RecordOf(VwAllocProc()));
    VwSetSoRtn(WML_RTN_EMIT_CHAR, Marker(7), rec.get());
    VwSetSoRtn(WML_RTN_EMIT_CHAR, nullptr, rec.get());
    EXPECT_EQ(rec->routines[0], reinterpret_cast<WmlSoProc>(&SODummy));
}

TEST(GetInfo, FixedAnswersWithTheirExactSizes) {
    struct Case {
        uint16_t query;
        size_t bytes;
    };
    const Case cases[] = {{1, 2},  {2, 2}, {3, 2},  {4, 2},  {5, 2},  {6, 2}, {7, 28},
                          {8, 12}, {9, 9}, {10, 2}, {11, 2}, {12, 4}, {13, 4}};
    for (const Case& c : cases) {
        uint8_t buf[64];
        std::memset(buf, 0xAA, sizeof buf);
        ASSERT_EQ(VwGetInfo(buf, c.query), 1) << c.query;
        // One past the highest byte that changed. An answer byte that happened to be 0xAA would go
        // unseen, so this can fall short of the true size but not exceed it.
        size_t last = 0;
        for (size_t i = 0; i < sizeof buf; ++i)
            if (buf[i] != 0xAA) last = i + 1;
        EXPECT_LE(last, c.bytes) << "query " << c.query << " wrote past its answer";
        for (size_t i = last; i < sizeof buf; ++i) ASSERT_EQ(buf[i], 0xAA) << c.query;
        // These answers have a fixed length that shows in the buffer: 14 ids of two bytes make 28,
        // and the date and time end in a terminator, 11 + 1 and 8 + 1 bytes.
        if (c.query == 7 || c.query == 8 || c.query == 9) {
            EXPECT_EQ(last, c.bytes) << c.query;
        }
    }
    // The variable starts as 0xAAAA, so the zeros expected of queries 10 and 11 must have been
    // written by the call.
    auto u16 = [](uint16_t q) {
        uint16_t v = 0xAAAA;
        VwGetInfo(&v, q);
        return v;
    };
    EXPECT_EQ(u16(1), 516);
    EXPECT_EQ(u16(2), 1216);
    EXPECT_EQ(u16(3), 9504);
    EXPECT_EQ(u16(4), 400);
    EXPECT_EQ(u16(5), 440);
    EXPECT_EQ(u16(6), 14);
    EXPECT_EQ(u16(10), 0);
    EXPECT_EQ(u16(11), 0);
    uint32_t w = 0;
    VwGetInfo(&w, 12);
    EXPECT_EQ(w, 0x12345678u);
    // Refilled because the expected answer is zero, which must come from the call and not from an
    // earlier value.
    w = 0xAAAAAAAA;
    VwGetInfo(&w, 13);
    EXPECT_EQ(w, 0u);
    uint16_t ids[14];
    VwGetInfo(ids, 7);
    // Eleven file types, then zeros up to the fixed 14 entries. The order is part of the answer,
    // since the whole array is compared.
    const uint16_t expected[14] = {1151, 1163, 1160, 1161, 1159, 1154, 1155, 1156, 1162, 1157, 1158, 0, 0, 0};
    EXPECT_EQ(std::memcmp(ids, expected, sizeof ids), 0);
}

TEST(GetInfo, BuildDateAndTimeInTheirFixedForms) {
    char date[16];
    // The fill is not zero, so the terminator checked next must come from VwGetInfo. A day below
    // ten is padded with a space, not a zero, as in "Jan  5 2020".
    std::memset(date, 0x7F, sizeof date);
    VwGetInfo(date, 8);
    EXPECT_EQ(date[11], '\0');
    EXPECT_TRUE(std::regex_match(std::string(date),
                                 std::regex("(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [ 123][0-9] [0-9]{4}")))
        << date;
    char time[16];
    std::memset(time, 0x7F, sizeof time);
    VwGetInfo(time, 9);
    EXPECT_EQ(time[8], '\0');
    EXPECT_TRUE(std::regex_match(std::string(time), std::regex("[0-2][0-9]:[0-5][0-9]:[0-5][0-9]"))) << time;
    // They are the build's (SOURCE_DATE_EPOCH, or the fixed fallback), never
    // the compiler's clock.
    EXPECT_STREQ(date, WML_EXPECTED_BUILD_DATE);
    EXPECT_STREQ(time, WML_EXPECTED_BUILD_TIME);
}

TEST(GetInfo, UnknownQueriesLeaveTheBufferAlone) {
    // Zero and 14 lie just outside the known queries 1-13. An unknown one is told by the return
    // value 0.
    for (uint16_t q : {0, 14, 100, 0xFFFF}) {
        uint8_t buf[32];
        std::memset(buf, 0xAA, sizeof buf);
        EXPECT_EQ(VwGetInfo(buf, q), 0) << q;
        for (uint8_t b : buf) ASSERT_EQ(b, 0xAA) << q;
    }
}

TEST(SaveData, CopiedBetweenTwoRecordsAsOneBlock) {
    RecordPtr a(RecordOf(VwAllocProc())), b(RecordOf(VwAllocProc()));
    auto* ab = reinterpret_cast<uint8_t*>(a.get());
    auto* bb = reinterpret_cast<uint8_t*>(b.get());
    // The two patterns differ at nearly every byte (byte 0 is 1 in one record and 5 in the other),
    // so a copy that did not happen would show.
    for (size_t i = 0; i < 2440; ++i) {
        ab[i] = static_cast<uint8_t>(i * 7 + 1);
        bb[i] = static_cast<uint8_t>(i * 13 + 5);
    }
    // The target's bytes after the first 516 are kept aside to prove that VwSetData writes no
    // further than the block.
    std::vector<uint8_t> before(bb + 516, bb + 2440);
    uint8_t buf[516];
    VwGetData(buf, a.get());
    VwSetData(buf, b.get());
    EXPECT_EQ(std::memcmp(ab, bb, 516), 0);
    EXPECT_EQ(std::memcmp(bb + 516, before.data(), before.size()), 0);
    a->self = a.get();
    b->self = b.get();
}

TEST(ProcRecordLife, AllocationClearsAllButTheSelfPointer) {
    RecordPtr rec(RecordOf(VwAllocProc()));
    ASSERT_NE(rec, nullptr);
    const auto* p = reinterpret_cast<const uint8_t*>(rec.get());
    // The self pointer is not null, so it must lie after these 2440 zero bytes.
    for (size_t i = 0; i < 2440; ++i) ASSERT_EQ(p[i], 0) << i;
    EXPECT_EQ(rec->self, rec.get());
}

TEST(ProcRecordLife, FreeingARecordWithoutSelfPointerFreesNothing) {
    long live = HeapLiveBlocks();
    wml::ProcRecord* rec = RecordOf(VwAllocProc());
    EXPECT_EQ(HeapLiveBlocks(), live + 1);
    rec->self = nullptr;
    VwFreeProc(rec);
    EXPECT_EQ(HeapLiveBlocks(), live + 1);
    // Put back so that the second call really releases the block and the count returns to where it
    // began.
    rec->self = rec;
    VwFreeProc(rec);
    EXPECT_EQ(HeapLiveBlocks(), live);
}

TEST(ProcRecordLife, NoRecordWhenTheHeapFails) {
    // A record is a single heap block, so failing the first allocation is enough to make
    // VwAllocProc return null.
    HeapFailNth(1);
    EXPECT_EQ(VwAllocProc(), nullptr);
    HeapFailNth(0);
}

TEST(Dummies, AnswerZero) {
    EXPECT_EQ(SODummy(), 0u);
    EXPECT_EQ(VwGetSectionDataFunc(), 0u);
    EXPECT_EQ(VwSetSectionDataFunc(), 0u);
    EXPECT_EQ(VwStreamReadRecord(), 0u);
    EXPECT_EQ(VwDoSpecial(), 0);
}

} // namespace
