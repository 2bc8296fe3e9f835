/*
** record_array_test.cpp: growth, failed growth and the 16-bit index limit of
** the record arrays behind the table and format stores.
*/
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "core/heap.h"
#include "core/proc_record.h"
#include "core/record_array.h"

using namespace wml;

namespace {

// capacityAfter is adds rounded up to a multiple of growBy: 9 adds in steps of 4 end at 12, and 15
// in steps of 7 at 21.
struct ArrayCase {
    uint32_t recordSize;
    uint16_t growBy;
    int adds;
    uint16_t capacityAfter;
};

class RecordArrayTest : public ::testing::Test {
protected:
    // Runs even when an ASSERT has left the test early. The heap failure is switched off first so
    // that it cannot reach a later test, then whatever block the array still holds is freed.
    void TearDown() override {
        HeapFailNth(0);
        RecordArrayRelease(&array);
    }
    wml::ProcRecord rec{};
    RecordArray array{};
};

TEST_F(RecordArrayTest, GrowsInStepsAndKeepsEarlierRecords) {
    // The counts lie on both sides of a step: 4 adds just fill the first block and the fifth needs
    // a second step. Size 284 with step 1 grows at each add, and size 3 shows that records are
    // packed without padding.
    const ArrayCase cases[] = {
        {16, 4, 1, 4}, {16, 4, 4, 4}, {16, 4, 5, 8}, {16, 4, 9, 12}, {284, 1, 3, 3}, {3, 7, 15, 21},
    };
    for (const ArrayCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.recordSize << " step " << c.growBy << " adds " << c.adds);
        RecordArrayInit(&array, c.recordSize, c.growBy);
        EXPECT_EQ(RecordArrayAt(&array, 0), nullptr);
        for (int i = 0; i < c.adds; ++i) {
            // Starts at a value that no add here hands out, so an index left unwritten is noticed.
            uint16_t index = 0xBEEF;
            void* r = RecordArrayAdd(&index, &array, &rec);
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(index, i);
            // Each record is filled to its last byte with its own number; bytes lost in a later
            // growth, or overwritten by a neighbour, then show when all are read back.
            std::memset(r, i + 1, c.recordSize);
        }
        EXPECT_EQ(array.count, c.adds);
        EXPECT_EQ(array.capacity, c.capacityAfter);
        for (int i = 0; i < c.adds; ++i) {
            const uint8_t* r = static_cast<const uint8_t*>(RecordArrayAt(&array, static_cast<uint16_t>(i)));
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r, static_cast<const uint8_t*>(array.data) + static_cast<size_t>(i) * c.recordSize);
            for (uint32_t b = 0; b < c.recordSize; ++b) ASSERT_EQ(r[b], i + 1) << "record " << i << " byte " << b;
        }
        // The limit is count, not capacity: after 5 adds the block has room for 8, but index 5 is
        // still refused.
        EXPECT_EQ(RecordArrayAt(&array, array.count), nullptr);
        EXPECT_EQ(RecordArrayAt(&array, 0xFFFF), nullptr);
        EXPECT_EQ(rec.readStatus, 0);
        // The next case sets up the same array again, so this block has to be given back first.
        RecordArrayRelease(&array);
    }
}

TEST_F(RecordArrayTest, FailedGrowthLeavesTheArrayAsItWas) {
    RecordArrayInit(&array, 16, 4);
    uint16_t index = 0;
    for (int i = 0; i < 4; ++i) ASSERT_NE(RecordArrayAdd(&index, &array, &rec), nullptr);
    // Fills all 64 bytes of the full block; byte 63, the last, is checked after the failed growth
    // and again after the one that succeeds.
    std::memset(array.data, 0x5A, 4 * 16);
    void* block = array.data;

    // The four slots are taken, so the next add has to go to the heap, and that request fails.
    HeapFailNth(1);
    index = 77;
    EXPECT_EQ(RecordArrayAdd(&index, &array, &rec), nullptr);
    EXPECT_EQ(rec.readStatus, READ_OUT_OF_MEMORY);
    EXPECT_EQ(index, 77);
    EXPECT_EQ(array.capacity, 4);
    EXPECT_EQ(array.count, 4);
    EXPECT_EQ(array.data, block);
    EXPECT_EQ(static_cast<uint8_t*>(array.data)[63], 0x5A);

    /* The heap recovers: the same add now grows to 8 and hands out 4. */
    void* r = RecordArrayAdd(&index, &array, &rec);
    // The test has not cleared readStatus since the failure, so an earlier out-of-memory status
    // does not keep an add from succeeding.
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(index, 4);
    EXPECT_EQ(array.capacity, 8);
    EXPECT_EQ(array.count, 5);
    EXPECT_EQ(static_cast<uint8_t*>(array.data)[63], 0x5A);
}

TEST_F(RecordArrayTest, FailedFirstBlockKeepsTheArrayEmpty) {
    RecordArrayInit(&array, 284, 1);
    long live = HeapLiveBlocks();
    HeapFailNth(1);
    uint16_t index = 0;
    EXPECT_EQ(RecordArrayAdd(&index, &array, &rec), nullptr);
    EXPECT_EQ(rec.readStatus, READ_OUT_OF_MEMORY);
    EXPECT_EQ(array.data, nullptr);
    EXPECT_EQ(array.capacity, 0);
    EXPECT_EQ(array.count, 0);
    EXPECT_EQ(HeapLiveBlocks(), live);
}

TEST_F(RecordArrayTest, ReleaseFreesTheBlockAndMayBeRepeated) {
    // Live blocks are compared with the number at the start, not with zero, so blocks held
    // elsewhere do not matter.
    long live = HeapLiveBlocks();
    RecordArrayInit(&array, 16, 4);
    uint16_t index = 0;
    ASSERT_NE(RecordArrayAdd(&index, &array, &rec), nullptr);
    EXPECT_EQ(HeapLiveBlocks(), live + 1);
    RecordArrayRelease(&array);
    EXPECT_EQ(HeapLiveBlocks(), live);
    EXPECT_EQ(array.data, nullptr);
    EXPECT_EQ(array.count, 0);
    EXPECT_EQ(RecordArrayAt(&array, 0), nullptr);
    // TearDown depends on this too, as it releases arrays that a test has already released.
    RecordArrayRelease(&array);
    EXPECT_EQ(HeapLiveBlocks(), live);
    /* Usable again after release. */
    ASSERT_NE(RecordArrayAdd(&index, &array, &rec), nullptr);
    // There was no new RecordArrayInit: the record size and the step outlive the release, and the
    // indexes start at 0 again.
    EXPECT_EQ(index, 0);
}

/* The step that would carry the capacity past 65 535 is cut short there, and
** the full array then refuses like a failed growth: 0xFFFF, the "none"
** index, is never handed out and the capacity never wraps. */
TEST_F(RecordArrayTest, NeverHoldsMoreThan65535Records) {
    /* 0x1000 and 0x1001 are the steps whose last growth would wrap. */
    const uint16_t steps[] = {0x1000, 0x1001, 0xFFFF};
    // With 0x1000, fifteen steps reach 0xF000 and the sixteenth would make 0x10000; with 0x1001 it
    // would make 0x10010. Both are cut to 0xFFFF, which the step 0xFFFF reaches in a single
    // growth.
    for (uint16_t step : steps) {
        SCOPED_TRACE(testing::Message() << "step " << step);
        // The refusal at the end of the previous pass left READ_OUT_OF_MEMORY here, and the check
        // for 0 below would fail on it.
        rec.readStatus = 0;
        RecordArrayInit(&array, 2, step);
        uint16_t index = 0;
        for (uint32_t i = 0; i < 0xFFFF; ++i) {
            uint8_t* r = static_cast<uint8_t*>(RecordArrayAdd(&index, &array, &rec));
            ASSERT_NE(r, nullptr) << "add " << i;
            ASSERT_EQ(index, i);
            // The record holds its own index, low byte first, so the last one, 0xFFFE, must read
            // FE FF.
            r[0] = static_cast<uint8_t>(i);
            r[1] = static_cast<uint8_t>(i >> 8);
        }
        EXPECT_EQ(array.capacity, 0xFFFF);
        EXPECT_EQ(array.count, 0xFFFF);
        EXPECT_EQ(rec.readStatus, 0);
        const uint8_t* last = static_cast<const uint8_t*>(RecordArrayAt(&array, 0xFFFE));
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last[0], 0xFE);
        EXPECT_EQ(last[1], 0xFF);

        void* block = array.data;
        index = 1234;
        EXPECT_EQ(RecordArrayAdd(&index, &array, &rec), nullptr);
        EXPECT_EQ(rec.readStatus, READ_OUT_OF_MEMORY);
        EXPECT_EQ(index, 1234);
        EXPECT_EQ(array.capacity, 0xFFFF);
        EXPECT_EQ(array.count, 0xFFFF);
        EXPECT_EQ(array.data, block);
        EXPECT_EQ(RecordArrayAt(&array, 0xFFFF), nullptr);
        RecordArrayRelease(&array);
    }
}

/* The table store's growth: by half the capacity, never by less than the
** step, up to the same limit of 65 535 records, in a few dozen resizes. */
TEST_F(RecordArrayTest, GeometricGrowthTakesLogarithmicallyManyResizes) {
    RecordArrayInit(&array, 4, 1, GROW_GEOMETRIC);
    // Half the capacity is rounded down and is at least the step of 1: 1 grows by 1 to 2, 3 by 1
    // to 4, 9 by 4 to 13, and 42 by 21 to 63.
    const uint16_t firstCapacities[] = {1, 2, 3, 4, 6, 9, 13, 19, 28, 42, 63};
    uint16_t index = 0;
    size_t seen = 0;
    const unsigned long calls = HeapCallCount();
    for (uint32_t i = 0; i < 0xFFFF; ++i) {
        uint16_t before = array.capacity;
        ASSERT_NE(RecordArrayAdd(&index, &array, &rec), nullptr) << "add " << i;
        ASSERT_EQ(index, i);
        // A change of capacity marks a resize. Only the first eleven are compared with the list;
        // the later ones are covered by the final capacity and the number of heap calls.
        if (array.capacity != before && seen < sizeof firstCapacities / sizeof firstCapacities[0]) {
            EXPECT_EQ(array.capacity, firstCapacities[seen]) << "resize " << seen;
            ++seen;
        }
    }
    EXPECT_EQ(seen, sizeof firstCapacities / sizeof firstCapacities[0]);
    EXPECT_EQ(array.capacity, 0xFFFF);
    // Growth by half takes 29 resizes to get from 0 to 65 535, the last one cut short from 61 447;
    // growing by the step of 1 would take 65 535.
    EXPECT_LE(HeapCallCount() - calls, 30u);
    EXPECT_EQ(RecordArrayAdd(&index, &array, &rec), nullptr);
    EXPECT_EQ(rec.readStatus, READ_OUT_OF_MEMORY);
    EXPECT_EQ(array.count, 0xFFFF);

    /* A failed geometric growth leaves the array as it was, like a step's. */
    RecordArrayRelease(&array);
    rec.readStatus = 0;
    RecordArrayInit(&array, 4, 1, GROW_GEOMETRIC);
    // Six adds pass through the capacities 1, 2, 3, 4 and 6 and leave no free slot, so the seventh
    // add must grow the array.
    for (int i = 0; i < 6; ++i) ASSERT_NE(RecordArrayAdd(&index, &array, &rec), nullptr);
    ASSERT_EQ(array.capacity, 6);
    void* block = array.data;
    HeapFailNth(1);
    EXPECT_EQ(RecordArrayAdd(&index, &array, &rec), nullptr);
    HeapFailNth(0);
    EXPECT_EQ(rec.readStatus, READ_OUT_OF_MEMORY);
    EXPECT_EQ(array.capacity, 6);
    EXPECT_EQ(array.count, 6);
    EXPECT_EQ(array.data, block);
}

// With a step of 0 the first add gains no room, and it is refused with the same status as a failed
// allocation.
TEST_F(RecordArrayTest, ZeroStepCannotGrow) {
    RecordArrayInit(&array, 16, 0);
    uint16_t index = 0;
    EXPECT_EQ(RecordArrayAdd(&index, &array, &rec), nullptr);
    EXPECT_EQ(rec.readStatus, READ_OUT_OF_MEMORY);
    EXPECT_EQ(array.data, nullptr);
    EXPECT_EQ(array.count, 0);
}

} // namespace
