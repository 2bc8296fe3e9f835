/*
** format_store_test.cpp: merging templates into formats and interning the
** results.
*/
#include <gtest/gtest.h>

#include <cstdint>

#include "core/heap.h"
#include "core/proc_record.h"
#include "core/record_array.h"
#include "format/format_store.h"

using namespace wml;

namespace {

// The class comes first and the size step has its own parameter, because merging changes both and
// the cases below must spell them out.
FormatRecord Fmt(uint8_t cls, uint8_t size, uint32_t attrs, uint32_t mode, int16_t step, uint8_t font, uint8_t para) {
    FormatRecord f{};
    f.templateClass = cls;
    f.pointSize = size;
    f.attrs = attrs;
    f.modeBits = mode;
    f.sizeStep = step;
    f.fontSlot = font;
    f.paraFlags = para;
    return f;
}

// Compares field by field, so a failure names the field that is wrong. It includes templateClass,
// which interning ignores but merging must set. A field added to FormatRecord needs a line here,
// or merge errors in it go unseen.
void ExpectSameFields(const FormatRecord& got, const FormatRecord& want) {
    EXPECT_EQ(got.templateClass, want.templateClass);
    EXPECT_EQ(got.pointSize, want.pointSize);
    EXPECT_EQ(got.attrs, want.attrs);
    EXPECT_EQ(got.modeBits, want.modeBits);
    EXPECT_EQ(got.sizeStep, want.sizeStep);
    EXPECT_EQ(got.fontSlot, want.fontSlot);
    EXPECT_EQ(got.paraFlags, want.paraFlags);
}

/* The default format as a document of the plain file type opens it. */
const FormatRecord kDefault = kFormatClassTable[0];
const uint8_t kLeftNormal = ALIGN_LEFT | PARA_NORMAL;

// The template is applied to start and must give want. The class in want is the template's in each
// case, whatever class start had.
struct MergeCase {
    const char* name;
    FormatRecord templ;
    FormatRecord start;
    FormatRecord want;
};

TEST(MergeFormat, AppliesTemplates) {
    // A zero size, font slot or paragraph kind in a template keeps the old value, and mode bits
    // are only added: normal text merged into pre changes the paragraph kind but keeps size 10,
    // font 3 and MODE_PRE. The low attribute bits do not survive a merge. Size steps 2 and 3 give
    // 5, while a step of -1 turns 7 into 0.
    const MergeCase cases[] = {
        {"pre into default", kFormatClassTable[14], kDefault, Fmt(14, 10, 0, MODE_PRE, 0, 3, ALIGN_LEFT | PARA_PRE)},
        {"pre switches off bold, italic and underline", kFormatClassTable[14],
         Fmt(6, 12, ATTR_BOLD | ATTR_ITALIC | ATTR_UNDERLINE, 0, 0, 1, kLeftNormal),
         Fmt(14, 10, 0, MODE_PRE, 0, 3, ALIGN_LEFT | PARA_PRE)},
        {"b into default drops the low bits", kFormatClassTable[6], kDefault,
         Fmt(6, 12, ATTR_BOLD, 0, 0, 1, kLeftNormal)},
        {"i keeps bold", kFormatClassTable[7], Fmt(6, 12, ATTR_BOLD, 0, 0, 1, kLeftNormal),
         Fmt(7, 12, ATTR_BOLD | ATTR_ITALIC, 0, 0, 1, kLeftNormal)},
        {"small keeps attributes and font", kFormatClassTable[9], Fmt(8, 12, ATTR_UNDERLINE, 0, 0, 3, kLeftNormal),
         Fmt(9, 8, ATTR_UNDERLINE, 0, 0, 3, kLeftNormal)},
        {"big", kFormatClassTable[15], kDefault, Fmt(15, 20, 0, 0, 0, 1, kLeftNormal)},
        {"td inside pre adds the cell bit", kFormatClassTable[5], Fmt(14, 10, 0, MODE_PRE, 0, 3, PARA_PRE),
         Fmt(5, 10, 0, MODE_PRE | MODE_CELL, 0, 3, PARA_PRE)},
        {"alignment is never touched", kFormatClassTable[14], Fmt(0, 12, 0, 0, 0, 1, ALIGN_CENTER | PARA_NORMAL),
         Fmt(14, 10, 0, MODE_PRE, 0, 3, ALIGN_CENTER | PARA_PRE)},
        {"normal text leaves pre", Fmt(2, 0, 0, 0, 0, 0, PARA_NORMAL), Fmt(14, 10, 0, MODE_PRE, 0, 3, PARA_PRE),
         Fmt(2, 10, 0, MODE_PRE, 0, 3, PARA_NORMAL)},
        {"an attribute bit wins over its switch-off bit", Fmt(3, 0, ATTR_ITALIC | 0x2 | 0x1, 0, 0, 0, 0),
         Fmt(6, 12, ATTR_BOLD | 0x200, 0, 0, 1, kLeftNormal), Fmt(3, 12, ATTR_ITALIC, 0, 0, 1, kLeftNormal)},
        {"a template without attributes only clears the low bits", Fmt(4, 0, 0, 0, 0, 0, 0),
         Fmt(6, 12, ATTR_BOLD | 0x3FF, 0, 0, 1, kLeftNormal), Fmt(4, 12, ATTR_BOLD, 0, 0, 1, kLeftNormal)},
        {"positive size steps add up", Fmt(1, 0, 0, 0, 3, 0, 0), Fmt(0, 12, 0, 0, 2, 1, 0), Fmt(1, 12, 0, 0, 5, 1, 0)},
        {"a negative size step resets", Fmt(1, 0, 0, 0, -1, 0, 0), Fmt(0, 12, 0, 0, 7, 1, 0),
         Fmt(1, 12, 0, 0, 0, 1, 0)},
    };
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // MergeFormat changes its second argument in place, so it works on a copy of the constant
        // case.
        FormatRecord f = c.start;
        MergeFormat(&c.templ, &f);
        ExpectSameFields(f, c.want);
    }
}

TEST(MergeFormat, ClassTableRowsCarryTheirOwnClass) {
    for (int k = 0; k < FORMAT_CLASS_COUNT; ++k) {
        // Rows are picked by using the class as subscript, so a row inserted or moved without
        // adjusting its class would stamp formats with the wrong one.
        EXPECT_EQ(kFormatClassTable[k].templateClass, k);
        EXPECT_EQ(kFormatClassTable[k].sizeStep, 0);
        /* No merged row may change alignment. */
        if (k != 0) {
            EXPECT_EQ(kFormatClassTable[k].paraFlags & ALIGN_MASK, 0) << "class " << k;
        }
    }
    // These rows are zero apart from their class. Merging one therefore only sets the class and
    // clears the low attribute bits, as the case of the template without attributes shows.
    for (int k : {1, 2, 3, 4, 10, 11, 12, 13}) {
        FormatRecord want{};
        want.templateClass = static_cast<uint8_t>(k);
        ExpectSameFields(kFormatClassTable[k], want);
    }
}

// Works on a bare ProcRecord of which only the format store is set up; the store functions tested
// here need no host or input stream.
class FormatStoreTest : public ::testing::Test {
protected:
    // The tests count on room for exactly four records before the store has to grow: the fifth
    // distinct format is the one that needs memory.
    void SetUp() override { RecordArrayInit(&rec.formatStore, sizeof(FormatRecord), 4); }
    void TearDown() override {
        // Ends any simulated allocation failure, even when a fatal assertion left the test early;
        // otherwise the failure would carry over into the tests that follow.
        HeapFailNth(0);
        RecordArrayRelease(&rec.formatStore);
    }
    wml::ProcRecord rec{};
};

TEST_F(FormatStoreTest, EqualFormatsShareOneIndex) {
    FormatRecord bold = kDefault;
    MergeFormat(&kFormatClassTable[6], &bold);
    uint16_t def = InternFormat(&kDefault, &rec);
    uint16_t b = InternFormat(&bold, &rec);
    EXPECT_EQ(def, 0);
    EXPECT_EQ(b, 1);

    /* b inside b: the merge gives the same format again. */
    FormatRecord again = *FormatAt(b, &rec);
    // The merge runs on a copy of the entry, so the stored format is not altered and the lookup
    // below has something to match.
    MergeFormat(&kFormatClassTable[6], &again);
    EXPECT_EQ(InternFormat(&again, &rec), b);

    /* A format differing only in templateClass is the same format, and the
    ** entry keeps the class it was first stored with. */
    FormatRecord otherClass = bold;
    otherClass.templateClass = 9;
    EXPECT_EQ(InternFormat(&otherClass, &rec), b);
    EXPECT_EQ(FormatAt(b, &rec)->templateClass, 6);

    /* Every field but templateClass tells formats apart. */
    FormatRecord variants[6] = {bold, bold, bold, bold, bold, bold};
    // Each variant differs from bold in a single field, so a field left out of the comparison
    // shows up as index 1 in place of a new one.
    variants[0].pointSize = 13;
    variants[1].attrs |= ATTR_ITALIC;
    variants[2].modeBits = MODE_CELL;
    variants[3].sizeStep = 1;
    variants[4].fontSlot = 3;
    variants[5].paraFlags = ALIGN_RIGHT | PARA_NORMAL;
    // Default and bold hold indexes 0 and 1, so the variants take 2 to 7.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(InternFormat(&variants[i], &rec), 2 + i) << "variant " << i;
    EXPECT_EQ(rec.formatStore.count, 8);
    EXPECT_EQ(rec.formatStore.capacity, 8);
    // The second pass must add nothing. It also shows that entries are still found, at their old
    // indexes, after the store has grown from four records to eight.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(InternFormat(&variants[i], &rec), 2 + i);
    EXPECT_EQ(rec.formatStore.count, 8);
    // Index 7 is the last variant, 2 + 5; its contents are checked as well as its number.
    ExpectSameFields(*FormatAt(7, &rec), variants[5]);
}

TEST_F(FormatStoreTest, AGuessIsTakenOnlyWhenItHoldsTheFormat) {
    FormatRecord bold = kDefault;
    MergeFormat(&kFormatClassTable[6], &bold);
    ASSERT_EQ(InternFormat(&kDefault, &rec), 0);
    ASSERT_EQ(InternFormat(&bold, &rec), 1);
    // Not stored yet, so that the last guess below meets a format which no index can hold.
    FormatRecord italic = kDefault;
    MergeFormat(&kFormatClassTable[7], &italic);
    /* right, wrong, outside the store, none: always what InternFormat gives */
    for (uint16_t guess : {uint16_t{1}, uint16_t{0}, uint16_t{5}, uint16_t{NO_INDEX}})
        EXPECT_EQ(InternFormatGuessed(&bold, guess, &rec), 1) << guess;
    // Index 1 holds bold, so the guess is wrong and italic goes to the end of the store; the
    // guessed entry is not replaced.
    EXPECT_EQ(InternFormatGuessed(&italic, 1, &rec), 2); /* a new format is still added */
    // Default, bold and italic: none of the guesses for bold, right or wrong, added a second copy.
    EXPECT_EQ(rec.formatStore.count, 3);
}

// The valid indexes end at the count. Index 0 is refused while the store is empty, and index 1,
// the next free one, is refused after the first record.
TEST_F(FormatStoreTest, FormatAtRefusesIndexesOutsideTheStore) {
    EXPECT_EQ(FormatAt(0, &rec), nullptr);
    ASSERT_EQ(InternFormat(&kDefault, &rec), 0);
    EXPECT_NE(FormatAt(0, &rec), nullptr);
    EXPECT_EQ(FormatAt(1, &rec), nullptr);
    EXPECT_EQ(FormatAt(NO_INDEX, &rec), nullptr);
}

TEST_F(FormatStoreTest, OutOfMemoryGivesNoneAndKeepsTheStore) {
    // Fills the store to its capacity with sizes 10 to 13, so that the next new format cannot be
    // added without growing.
    for (int i = 0; i < 4; ++i) {
        FormatRecord f = kDefault;
        f.pointSize = static_cast<uint8_t>(10 + i);
        ASSERT_EQ(InternFormat(&f, &rec), i);
    }
    // Set only after the store is full, so that the four formats above go in undisturbed.
    HeapFailFrom(1);
    FormatRecord fresh = kDefault;
    fresh.pointSize = 40;
    EXPECT_EQ(InternFormat(&fresh, &rec), NO_INDEX);
    // The failure is also recorded in the record's status, since the caller gets no more than
    // NO_INDEX.
    EXPECT_EQ(rec.readStatus, READ_OUT_OF_MEMORY);
    EXPECT_EQ(rec.formatStore.count, 4);
    EXPECT_EQ(rec.formatStore.capacity, 4);
    /* A format already stored is still found: no allocation is needed. */
    FormatRecord known = kDefault;
    // Size 12 was the third one stored, 10 + 2, hence index 2.
    known.pointSize = 12;
    EXPECT_EQ(InternFormat(&known, &rec), 2);
    HeapFailNth(0);
    // Once memory is back, the format that failed takes the next index, 4. The failed attempt used
    // up no index, and the out-of-memory status, which the test does not reset, does not stop the
    // add.
    EXPECT_EQ(InternFormat(&fresh, &rec), 4);
}

} // namespace
