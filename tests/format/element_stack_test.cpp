/*
** element_stack_test.cpp: pushing and popping open elements with their
** formats, removing entries, spreading an alignment, and surviving saved
** blocks that come back from the host damaged.
*/
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/heap.h"
#include "core/proc_record.h"
#include "core/short_routes.h"
#include "core/stream_buffers.h"
#include "format/element_stack.h"
#include "format/format_store.h"
#include "markup/name_tables.h"
#include "tests/support/proc_fixture.h"

using namespace wml;

namespace {

using Lines = std::vector<std::string>;

// Leaves formatIndex at NO_INDEX unless a test passes one, which is the state a token has before
// the format step. The trailing field is zero.
Token Start(uint8_t id, uint8_t cls, uint16_t formatIndex = NO_INDEX) {
    return Token{id, TOKEN_START, formatIndex, cls, 0};
}

// Each test gets a fresh record with an empty stack, so a test that needs a format in force calls
// PushBottom first. The deck text is only there to build the record; no test in this file reads
// it.
class ElementStackTest : public ::testing::Test {
protected:
    // Two tests arm HeapFailFrom(1) and leave it armed, so the reset belongs here, where it also
    // runs after a failed ASSERT. It comes before fx is destroyed.
    void TearDown() override { HeapFailNth(0); }

    /* The bottom entry a read pushes on an empty stack. */
    void PushBottom() {
        // The format has to be stored before the push, because the bottom entry carries its index.
        // With nothing else in the store yet, this is its first format.
        defaultIndex = InternFormat(&fx.rec->defaultFormat, fx.rec);
        Token bottom = Start(EL_NONE, 0, defaultIndex);
        ASSERT_EQ(PushElement(&bottom, fx.rec), 0);
        // Drops whatever the push told the host, so that a test sees only the calls of its own
        // steps.
        fx.TakeLines();
    }
    /* A start tag through the format step and the push. */
    int16_t Open(uint8_t id, uint8_t cls) {
        // The result is PushElement's: the index of the new top, the unchanged depth for an
        // element that is not pushed, or -1 when the stack is full.
        Token t = Start(id, cls);
        FormatForClass(&t, fx.rec);
        return PushElement(&t, fx.rec);
    }
    int16_t Close(uint8_t id) {
        // The token says TOKEN_START even though it closes an element. PopElement matches it to
        // the top by element id, and later tests pass TOKEN_END to the same effect.
        Token t = Start(id, 0);
        return PopElement(&t, fx.rec);
    }
    // Changes only two fields of the default format, so two calls with the same arguments come to
    // the same index and different arguments to different ones.
    uint16_t InternWith(uint8_t para, uint32_t attrs) {
        FormatRecord f = fx.rec->defaultFormat;
        f.paraFlags = para;
        f.attrs = attrs;
        return InternFormat(&f, fx.rec);
    }
    // This is the index of the top entry, not a count: -1 is an empty stack, 0 the bottom alone,
    // 39 a full stack.
    int16_t Depth() const { return fx.rec->save.stackTop; }
    // Reads the slot whatever the depth is, so i must be at most Depth() for the entry to mean
    // anything.
    const Token& Entry(int i) const { return fx.rec->save.stack[i]; }

    ProcFixture fx{"<wml/>"};
    uint16_t defaultIndex = NO_INDEX;
};

// Both elements have class 6. Bold applied to a format that is already bold gives an equal record,
// which the store answers with the same index, and an unchanged index gives the host nothing to
// hear.
TEST_F(ElementStackTest, BoldInsideBoldAnnouncesOnce) {
    PushBottom();
    EXPECT_EQ(Open(EL_B, 6), 1);
    EXPECT_EQ(JoinLines(fx.TakeLines()), "SOSetProperty 8 2 1 0\n");
    uint16_t bold = Entry(1).formatIndex;
    EXPECT_NE(bold, defaultIndex);

    EXPECT_EQ(Open(EL_STRONG, 6), 2);
    EXPECT_EQ(Entry(2).formatIndex, bold);
    EXPECT_EQ(Entry(2).elementId, EL_STRONG);
    EXPECT_TRUE(fx.TakeLines().empty());

    // The token goes in with class 0 and no format. A successful pop fills in both from the entry
    // it takes off, which is how the caller learns what was closed.
    Token t = Start(EL_STRONG, 0);
    EXPECT_EQ(PopElement(&t, fx.rec), 1);
    EXPECT_EQ(t.formatIndex, bold);
    EXPECT_EQ(t.formatClass, 6);
    EXPECT_TRUE(fx.TakeLines().empty());
    // Only now does the format in force really change, from bold back to the default, so the
    // property is switched off once for the two closes.
    EXPECT_EQ(Close(EL_B), 0);
    EXPECT_EQ(JoinLines(fx.TakeLines()), "SOSetProperty 8 2 0 0\n");
}

// The format change reaches two places: the host, through the property calls, and the parser,
// through the MODE_PRE bit. Both must be undone by the pop. The height sent is twice the point
// size: class 14 has 10 points, sent as 20.
TEST_F(ElementStackTest, PreReachesParseModeAndLeavesIt) {
    PushBottom();
    EXPECT_EQ(Open(EL_PRE, 14), 1);
    EXPECT_EQ(JoinLines(fx.TakeLines()), "SOSetCharHeight 20\nSOSetProperty 88 1170 0 0\nSOSelectFontByIndex 3\n");
    EXPECT_EQ(fx.rec->save.parseMode & MODE_PRE, MODE_PRE);
    EXPECT_EQ(Close(EL_PRE), 0);
    EXPECT_EQ(JoinLines(fx.TakeLines()), "SOSetCharHeight 24\nSOSetProperty 88 540 0 0\nSOSelectFontByIndex 1\n");
    EXPECT_EQ(fx.rec->save.parseMode & MODE_PRE, 0u);
}

TEST_F(ElementStackTest, FormatForClassStartsFromTheFormatInForce) {
    Token none = Start(EL_P, 0);
    FormatForClass(&none, fx.rec);
    EXPECT_EQ(none.formatIndex, NO_INDEX);
    // Class 16 is past the class table. The token arrives with index 3 and must not keep it: a
    // class that gives no format clears the index instead of leaving a stale one.
    Token outside = Start(EL_P, 16, 3);
    FormatForClass(&outside, fx.rec);
    EXPECT_EQ(outside.formatIndex, NO_INDEX);

    /* Empty stack: the default format is the base. */
    Token pre = Start(EL_PRE, 14);
    FormatForClass(&pre, fx.rec);
    const FormatRecord* f = FormatAt(pre.formatIndex, fx.rec);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->pointSize, 10);
    EXPECT_EQ(f->fontSlot, 3);
    EXPECT_EQ(f->paraFlags, ALIGN_LEFT | PARA_PRE);

    PushBottom();
    ASSERT_EQ(Open(EL_B, 6), 1);
    // The italic template is laid over the bold format on top of the stack, so the attributes add
    // up, while templateClass names only the last class applied.
    Token i = Start(EL_I, 7);
    FormatForClass(&i, fx.rec);
    f = FormatAt(i.formatIndex, fx.rec);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->attrs, ATTR_BOLD | ATTR_ITALIC);
    EXPECT_EQ(f->templateClass, 7);

    /* A top without a valid format falls back to the default. */
    fx.rec->save.stack[1].formatIndex = NO_INDEX;
    EXPECT_EQ(TopFormat(fx.rec), nullptr);
    // Underline comes out alone. Had the step still used the bold format that entry 1 held before,
    // ATTR_BOLD would be set as well.
    Token u = Start(EL_U, 8);
    FormatForClass(&u, fx.rec);
    f = FormatAt(u.formatIndex, fx.rec);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->attrs, ATTR_UNDERLINE);
}

// A caller has to allow for null, which is the answer on an empty stack and also, as the test
// above shows, when the top holds no valid index.
TEST_F(ElementStackTest, TopFormatFollowsTheTop) {
    EXPECT_EQ(TopFormat(fx.rec), nullptr);
    PushBottom();
    EXPECT_EQ(TopFormat(fx.rec), FormatAt(defaultIndex, fx.rec));
    ASSERT_EQ(Open(EL_BIG, 15), 1);
    ASSERT_NE(TopFormat(fx.rec), nullptr);
    EXPECT_EQ(TopFormat(fx.rec)->pointSize, 20);
}

// Class 0 leaves the token at NO_INDEX. The push then fills in the index of the top below, in the
// token as well as in the new entry, so that every entry carries a format of its own.
TEST_F(ElementStackTest, PushWithoutFormatTakesTheOneInForce) {
    PushBottom();
    ASSERT_EQ(Open(EL_B, 6), 1);
    fx.TakeLines();
    uint16_t bold = Entry(1).formatIndex;
    Token card = Start(EL_CARD, 0);
    EXPECT_EQ(PushElement(&card, fx.rec), 2);
    EXPECT_EQ(card.formatIndex, bold);
    EXPECT_EQ(Entry(2).formatIndex, bold);
    EXPECT_TRUE(fx.TakeLines().empty());
}

TEST_F(ElementStackTest, OutOfMemoryKeepsTheFormatInForce) {
    PushBottom();
    /* Fill the store's block so that the next new format needs to grow it. */
    for (uint32_t a : {ATTR_BOLD, ATTR_ITALIC, ATTR_UNDERLINE}) InternWith(ALIGN_LEFT | PARA_NORMAL, a);
    // Guards the setup: the default and the three formats above make 4, which must fill the block
    // exactly. If the store began with more room, the next format would fit and no allocation
    // would be tried.
    ASSERT_EQ(fx.rec->formatStore.count, fx.rec->formatStore.capacity);
    // From here on every allocation fails, starting with the first, until TearDown resets it.
    HeapFailFrom(1);
    Token big = Start(EL_BIG, 15);
    FormatForClass(&big, fx.rec);
    EXPECT_EQ(big.formatIndex, NO_INDEX);
    EXPECT_EQ(fx.rec->readStatus & READ_OUT_OF_MEMORY, READ_OUT_OF_MEMORY);
    // The element is still pushed, at depth 1, since a missing format counts as no format given.
    // The nesting stays right and only the look is lost.
    EXPECT_EQ(PushElement(&big, fx.rec), 1);
    EXPECT_EQ(Entry(1).formatIndex, defaultIndex);
    EXPECT_TRUE(fx.TakeLines().empty());
}

TEST_F(ElementStackTest, ElementsThatAreNotPushedStillAnnounceTheirFormat) {
    PushBottom();
    // Checks the table entry the test rests on, as a pushed BR would make the depth below 1.
    ASSERT_NE(ElementById(EL_BR).flags & ELEM_NOT_PUSHED, 0);
    Token br = Start(EL_BR, 0);
    EXPECT_EQ(PushElement(&br, fx.rec), 0);
    EXPECT_EQ(Depth(), 0);
    EXPECT_EQ(br.formatIndex, defaultIndex);
    EXPECT_TRUE(fx.TakeLines().empty());

    uint16_t bold = InternWith(ALIGN_LEFT | PARA_NORMAL, ATTR_BOLD);
    // Id 200 is past the element table and is treated like an element that is not pushed. Its
    // format is announced all the same, although no entry is left to take it back later.
    Token unknown = Start(200, 0, bold);
    EXPECT_EQ(PushElement(&unknown, fx.rec), 0);
    EXPECT_EQ(Depth(), 0);
    EXPECT_EQ(JoinLines(fx.TakeLines()), "SOSetProperty 8 2 1 0\n");
}

TEST_F(ElementStackTest, PopRefusesAnotherElementAndKeepsTheBottom) {
    PushBottom();
    ASSERT_EQ(Open(EL_I, 7), 1);
    fx.TakeLines();
    // The whole saved block is compared byte by byte, so a refused pop may not change even a field
    // outside the stack.
    SaveData before;
    std::memcpy(&before, &fx.rec->save, sizeof before);

    Token wrong = Start(EL_B, 0);
    EXPECT_EQ(PopElement(&wrong, fx.rec), -1);
    EXPECT_EQ(wrong.elementId, EL_B);
    EXPECT_EQ(wrong.formatIndex, NO_INDEX);
    EXPECT_EQ(std::memcmp(&before, &fx.rec->save, sizeof before), 0);
    EXPECT_TRUE(fx.TakeLines().empty());

    EXPECT_EQ(Close(EL_I), 0);
    fx.TakeLines();
    // EL_NONE does match the bottom entry, so the token gets its format, but the entry stays. The
    // result 0 is therefore the unchanged depth, not that of a stack one shorter.
    Token bottom = Start(EL_NONE, 0);
    EXPECT_EQ(PopElement(&bottom, fx.rec), 0);
    EXPECT_EQ(Depth(), 0);
    EXPECT_EQ(bottom.formatIndex, defaultIndex);
    EXPECT_TRUE(fx.TakeLines().empty());
}

TEST_F(ElementStackTest, PopOnAnEmptyStack) {
    // Both pops return -1, yet they differ in the token: one that matches nothing keeps its index
    // 5, one that matches has it overwritten.
    Token other = Start(EL_P, 0, 5);
    EXPECT_EQ(PopElement(&other, fx.rec), -1);
    EXPECT_EQ(other.formatIndex, 5);
    /* Element 0 matches the stand-in entry, which has no format. */
    Token bottom = Start(EL_NONE, 0, 5);
    EXPECT_EQ(PopElement(&bottom, fx.rec), -1);
    EXPECT_EQ(bottom.formatIndex, NO_INDEX);
    EXPECT_EQ(Depth(), -1);
    EXPECT_TRUE(fx.TakeLines().empty());
}

// Removing a level moves each entry above it down by one, together with its format index. Formats
// are not worked out again: the entry for U keeps the one it was opened with.
TEST_F(ElementStackTest, RemoveElementAtShiftsWithoutAnnouncing) {
    PushBottom();
    ASSERT_EQ(Open(EL_A, 0), 1);
    ASSERT_EQ(Open(EL_B, 6), 2);
    ASSERT_EQ(Open(EL_U, 8), 3);
    fx.TakeLines();
    uint16_t underline = Entry(3).formatIndex;

    RemoveElementAt(1, fx.rec);
    EXPECT_EQ(Depth(), 2);
    EXPECT_EQ(Entry(0).elementId, EL_NONE);
    EXPECT_EQ(Entry(1).elementId, EL_B);
    EXPECT_EQ(Entry(2).elementId, EL_U);
    EXPECT_EQ(Entry(2).formatIndex, underline);

    /* The top goes too, and its format is not taken back at the host. */
    RemoveElementAt(2, fx.rec);
    EXPECT_EQ(Depth(), 1);
    EXPECT_EQ(Entry(1).elementId, EL_B);
    EXPECT_TRUE(fx.TakeLines().empty());

    /* Levels outside the stack are refused. */
    for (int16_t level : {int16_t(-1), int16_t(2), int16_t(40), int16_t(-300)}) {
        RemoveElementAt(level, fx.rec);
        EXPECT_EQ(Depth(), 1) << "level " << level;
    }
}

TEST_F(ElementStackTest, FullStackRefusesAndStillPopsItsTop) {
    PushBottom();
    // Class 0 keeps the default format in each of these entries. The bottom is 0, the 38 links
    // take 1 to 38, and the underline takes 39, the last slot.
    for (int i = 1; i < 39; ++i) ASSERT_EQ(Open(EL_A, 0), i);
    ASSERT_EQ(Open(EL_U, 8), 39);
    fx.TakeLines();
    SaveData before;
    std::memcpy(&before, &fx.rec->save, sizeof before);

    // Open runs the format step before the push is refused, so the store may have gained a format
    // by now. The comparison that follows covers only the saved block.
    EXPECT_EQ(Open(EL_B, 6), -1);
    EXPECT_EQ(std::memcmp(&before, &fx.rec->save, sizeof before), 0);
    EXPECT_TRUE(fx.TakeLines().empty());

    // The B was never pushed, so its end tag finds U on top and is refused. Otherwise the end tag
    // of a refused element would close the wrong one.
    EXPECT_EQ(Close(EL_B), -1);
    EXPECT_EQ(Close(EL_U), 38);
    EXPECT_EQ(JoinLines(fx.TakeLines()), "SOSetProperty 8 4 0 0\n");
    EXPECT_EQ(Open(EL_B, 6), 39);
}

// The walk starts at the top and goes down while entries have the alignment the top had. Entries
// 4, 3 and 2 are left aligned and change; entry 1 is right aligned and stops the walk, so the
// bottom is not reached.
TEST_F(ElementStackTest, SpreadAlignmentRealignsTheRunBelowTheTop) {
    PushBottom();
    const uint8_t left = ALIGN_LEFT | PARA_NORMAL;
    Token right = Start(EL_CARD, 0, InternWith(ALIGN_RIGHT | PARA_NORMAL, ATTR_LOW_BITS));
    ASSERT_EQ(PushElement(&right, fx.rec), 1);
    // Three different sets of attributes give three different indices. Copying the top's new index
    // downwards would then be caught, because each entry must get a realigned version of its own
    // format.
    const uint32_t attrs[3] = {ATTR_BOLD, ATTR_BOLD | ATTR_ITALIC, ATTR_BOLD | ATTR_ITALIC | ATTR_UNDERLINE};
    uint16_t leftIndex[3];
    for (int i = 0; i < 3; ++i) {
        Token t = Start(EL_B, 0, leftIndex[i] = InternWith(left, attrs[i]));
        ASSERT_EQ(PushElement(&t, fx.rec), 2 + i);
    }
    fx.TakeLines();

    SpreadAlignment(ALIGN_CENTER, fx.rec);
    EXPECT_TRUE(fx.TakeLines().empty());
    EXPECT_EQ(Depth(), 4);
    EXPECT_EQ(Entry(0).formatIndex, defaultIndex);
    EXPECT_EQ(Entry(1).formatIndex, right.formatIndex);
    uint16_t centered[3];
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        centered[i] = Entry(2 + i).formatIndex;
        EXPECT_NE(centered[i], leftIndex[i]);
        // The expected record is the old one with only paraFlags changed, and memcmp holds every
        // other byte of the format to what it was.
        FormatRecord want = *FormatAt(leftIndex[i], fx.rec);
        want.paraFlags = ALIGN_CENTER | PARA_NORMAL;
        const FormatRecord* got = FormatAt(centered[i], fx.rec);
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(std::memcmp(got, &want, sizeof want), 0);
    }

    /* Spreading the alignment in force changes nothing; code 0 neither. */
    SpreadAlignment(ALIGN_CENTER, fx.rec);
    SpreadAlignment(0, fx.rec);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Entry(2 + i).formatIndex, centered[i]);

    /* An entry without a format ends the walk. */
    fx.rec->save.stack[3].formatIndex = NO_INDEX;
    // Entry 4 is realigned first, then entry 3 has no format to compare and the walk stops. Entry
    // 2 stays centered even though it had the same alignment as the top.
    SpreadAlignment(ALIGN_JUSTIFY, fx.rec);
    EXPECT_EQ(FormatAt(Entry(4).formatIndex, fx.rec)->paraFlags, ALIGN_JUSTIFY | PARA_NORMAL);
    EXPECT_EQ(Entry(3).formatIndex, NO_INDEX);
    EXPECT_EQ(Entry(2).formatIndex, centered[0]);
}

TEST_F(ElementStackTest, SpreadAlignmentLeavesTheBottomAlone) {
    PushBottom();
    SpreadAlignment(ALIGN_RIGHT, fx.rec);
    EXPECT_EQ(Entry(0).formatIndex, defaultIndex);
    // A count of 1 shows that no realigned copy was stored either, not merely that the entry kept
    // its index.
    EXPECT_EQ(fx.rec->formatStore.count, 1);
}

TEST_F(ElementStackTest, SpreadAlignmentOutOfMemoryKeepsTheFormats) {
    // The default, bold, and bold with italic are the three formats stored before the spread
    // begins.
    PushBottom();
    ASSERT_EQ(Open(EL_B, 6), 1);
    ASSERT_EQ(Open(EL_I, 7), 2);
    uint16_t italic = Entry(2).formatIndex;
    /* The store has room for one more format: the top gets it, the entry
    ** below keeps its own when the next one cannot be stored. */
    ASSERT_EQ(fx.rec->formatStore.count, 3);
    HeapFailFrom(1);
    SpreadAlignment(ALIGN_RIGHT, fx.rec);
    EXPECT_NE(Entry(2).formatIndex, italic);
    EXPECT_EQ(FormatAt(Entry(2).formatIndex, fx.rec)->paraFlags & ALIGN_MASK, ALIGN_RIGHT);
    ASSERT_NE(FormatAt(Entry(1).formatIndex, fx.rec), nullptr);
    EXPECT_EQ(FormatAt(Entry(1).formatIndex, fx.rec)->paraFlags & ALIGN_MASK, ALIGN_LEFT);
    EXPECT_EQ(fx.rec->readStatus & READ_OUT_OF_MEMORY, READ_OUT_OF_MEMORY);
}

/* SaveData comes back from the host: whatever its stack depth and entries,
** the stack operations stay inside their 40 slots and leave the depth in
** range whenever they write it. */
TEST_F(ElementStackTest, DamagedSavedBlocksStayInBounds) {
    PushBottom();
    ASSERT_EQ(Open(EL_B, 6), 1);
    ASSERT_EQ(Open(EL_PRE, 14), 2);
    // Three formats are stored at this point, so randomIndex can name ones that exist. The count
    // may grow during the loop, but indices below this value stay valid.
    const uint16_t stored = fx.rec->formatStore.count;

    std::mt19937 rng(20240611);
    // The valid depths run from -1 to 39. The list has both ends, their near neighbours and the
    // extremes of int16_t, which purely random values would seldom hit.
    const int16_t tops[] = {-32768, -300, -2, -1, 0, 1, 38, 39, 40, 41, 42, 300, 32767};
    auto randomIndex = [&]() -> uint16_t {
        switch (rng() % 3) {
        case 0: return static_cast<uint16_t>(rng() % stored);
        case 1: return NO_INDEX;
        default: return static_cast<uint16_t>(rng());
        }
    };
    // Half of the ids and classes are drawn from inside their tables and half from all byte
    // values, so that both the normal paths and the range checks are exercised often.
    auto randomToken = [&]() {
        Token t{};
        t.elementId = static_cast<uint8_t>(rng() % 2 ? rng() % ELEMENT_COUNT : rng());
        t.flags = TOKEN_START;
        t.formatIndex = randomIndex();
        t.formatClass = static_cast<uint8_t>(rng() % 2 ? rng() % FORMAT_CLASS_COUNT : rng());
        return t;
    };

    for (int iter = 0; iter < 4000; ++iter) {
        SCOPED_TRACE(iter);
        uint8_t* raw = reinterpret_cast<uint8_t*>(&fx.rec->save);
        // Filling the block bytewise reaches every field, padding included. The format indices and
        // the depth are then set again, as random values alone would hardly ever name a stored
        // format or a usable depth.
        for (size_t b = 0; b < sizeof(SaveData); ++b) raw[b] = static_cast<uint8_t>(rng());
        for (Token& e : fx.rec->save.stack) e.formatIndex = randomIndex();
        fx.rec->save.flags = 0; /* keep the decoder's state out of it */
        fx.rec->save.stackTop = rng() % 2 ? tops[rng() % std::size(tops)] : static_cast<int16_t>(rng());
        const int16_t topBefore = fx.rec->save.stackTop;
        Token spare;
        // Keeps a copy of the slot just past the usable ones. A write that goes one entry too far
        // lands there, inside the record, and is found by the comparison after the operation.
        std::memcpy(&spare, &fx.rec->save.stack[ELEMENT_STACK_SIZE], sizeof spare);

        int16_t result = 0;
        switch (rng() % 6) {
        case 0: {
            const FormatRecord* f = TopFormat(fx.rec);
            if (f != nullptr) {
                const FormatRecord* first = static_cast<const FormatRecord*>(fx.rec->formatStore.data);
                EXPECT_GE(f, first);
                EXPECT_LT(f, first + fx.rec->formatStore.count);
            }
            break;
        }
        case 1: {
            Token t = randomToken();
            FormatForClass(&t, fx.rec);
            if (t.formatIndex != NO_INDEX) {
                // Compared with the present count rather than with stored, since this step may
                // itself have added a format.
                EXPECT_LT(t.formatIndex, fx.rec->formatStore.count);
            }
            break;
        }
        case 2: {
            Token t = randomToken();
            result = PushElement(&t, fx.rec);
            break;
        }
        case 3: {
            Token t = randomToken();
            // A random id rarely matches the top, so half of the pops take the id of the top
            // entry, with the depth cut to 39 as the last slot. A negative depth has no entry to
            // copy from.
            if (rng() % 2 && topBefore >= 0)
                t.elementId = fx.rec->save.stack[topBefore > 39 ? 39 : topBefore].elementId;
            result = PopElement(&t, fx.rec);
            break;
        }
        // Gives levels from -60 to 59, on both sides of the stack.
        case 4: RemoveElementAt(static_cast<int16_t>(rng() % 120) - 60, fx.rec); break;
        default: SpreadAlignment(static_cast<uint8_t>(rng()), fx.rec); break;
        }
        EXPECT_GE(result, -1);
        EXPECT_LE(result, 39);
        // An operation that refuses or only reads may leave a damaged depth, such as 300, as it
        // found it. Only a depth that was changed has to be in range.
        if (fx.rec->save.stackTop != topBefore) {
            EXPECT_GE(fx.rec->save.stackTop, -1);
            EXPECT_LE(fx.rec->save.stackTop, 39);
        }
        EXPECT_EQ(std::memcmp(&spare, &fx.rec->save.stack[ELEMENT_STACK_SIZE], sizeof spare), 0);
        fx.TakeLines();
        // EXPECT does not end the test, so the loop stops itself at the first bad iteration
        // instead of reporting thousands that follow from it.
        if (HasFailure()) break;
    }
}

} // namespace

namespace {

/* One situation for the two routes of a formatting element's start: the
** elements already open (by the general route), then the one to open. */
struct ClassPushCase {
    const char* name;
    std::vector<std::pair<uint8_t, uint8_t>> open; /* element, class */
    uint8_t id, cls;
    uint8_t align = 0;    /* spread before the last open, 0: none */
    int16_t savedTop = 0; /* stackTop forced before the last open, 0: as it is */
    unsigned failNth = 0; /* allocation to fail during the last open, 0: none */
};

/* Everything of the record either route can touch, and what the host got. */
struct ClassPushResult {
    int16_t depth;
    // Copies of the bytes, since the record they come from is gone when OpenByRoute returns.
    std::vector<uint8_t> save;
    std::vector<uint16_t> guesses;
    std::vector<uint8_t> store;
    uint16_t readStatus;
    Lines lines;
    // Compares all members, so one added later is covered without further work.
    bool operator==(const ClassPushResult&) const = default;
};

// Everything up to the last open is the same for both routes, on a new record each time. Any
// difference in the result therefore comes from that last open.
ClassPushResult OpenByRoute(const ClassPushCase& c, bool inOne) {
    ProcFixture fx("<wml/>");
    FormatRecord f = fx.rec->defaultFormat;
    Token bottom{EL_NONE, 0, InternFormat(&f, fx.rec), 0, 0};
    PushElement(&bottom, fx.rec);
    for (auto [id, cls] : c.open) {
        Token t{id, TOKEN_START, NO_INDEX, cls, 0};
        FormatForClass(&t, fx.rec);
        PushElement(&t, fx.rec);
    }
    if (c.align != 0) SpreadAlignment(c.align, fx.rec);
    // Forced only after the opens and the spread, which need a true depth to build the stack.
    if (c.savedTop != 0) fx.rec->save.stackTop = c.savedTop;
    fx.TakeLines();

    HeapFailNth(c.failNth);
    // The nonzero last byte makes a difference visible: if one route stored it in the entry and
    // the other did not, the saved bytes would differ.
    Token t{c.id, TOKEN_START, NO_INDEX, c.cls, 0x5A};
    int16_t depth;
    if (inOne) {
        depth = PushClassElement(&t, c.cls, fx.rec);
    } else {
        FormatForClass(&t, fx.rec);
        depth = PushElement(&t, fx.rec);
    }
    HeapFailNth(0);

    const uint8_t* save = reinterpret_cast<const uint8_t*>(&fx.rec->save);
    // Read after the open, because the store's block may have moved if it had to grow.
    const uint8_t* store = static_cast<const uint8_t*>(fx.rec->formatStore.data);
    return ClassPushResult{depth,
                           std::vector<uint8_t>(save, save + sizeof(SaveData)),
                           std::vector<uint16_t>(std::begin(fx.rec->formatGuess), std::end(fx.rec->formatGuess)),
                           std::vector<uint8_t>(store, store + fx.rec->formatStore.count * sizeof(FormatRecord)),
                           fx.rec->readStatus,
                           fx.TakeLines()};
}

// With the bottom entry, n bolds leave the top at n: 38 leaves one free slot, at 39, and 39 fills
// the stack.
std::vector<std::pair<uint8_t, uint8_t>> Bolds(int n) { return std::vector<std::pair<uint8_t, uint8_t>>(n, {EL_B, 6}); }

TEST(PushClassElement, LeavesWhatTheFormatStepAndThePushLeave) {
    // The numbers after the class are align, savedTop and failNth. In the last case the default
    // and the three nested formats fill the store's 4 places, so the format for BIG needs an
    // allocation, and that one is made to fail.
    const std::vector<ClassPushCase> cases = {
        {"first bold", {}, EL_B, 6},
        {"bold in bold", {{EL_B, 6}}, EL_STRONG, 6},
        {"italic after a bold closed", {{EL_B, 6}, {EL_I, 7}}, EL_EM, 7},
        {"every class nested", {{EL_B, 6}, {EL_I, 7}, {EL_U, 8}, {EL_SMALL, 9}, {EL_BIG, 15}}, EL_PRE, 14},
        {"inside pre", {{EL_PRE, 14}}, EL_I, 7},
        {"inside a cell", {{EL_TABLE, 0}, {EL_TR, 0}, {EL_TD, 5}}, EL_B, 6},
        {"the guess of another alignment", {{EL_B, 6}}, EL_B, 6, ALIGN_CENTER},
        {"a class without a template", {{EL_B, 6}}, EL_B, 10},
        {"no class at all", {{EL_I, 7}}, EL_I, 0},
        {"an element never pushed", {{EL_B, 6}}, EL_BR, 7},
        {"an id beyond the table", {}, 200, 6},
        {"the last free entry", Bolds(38), EL_I, 7},
        {"a full stack", Bolds(39), EL_I, 7},
        {"a saved depth past the stack", {{EL_B, 6}}, EL_I, 7, 0, 400},
        {"a saved depth below empty", {{EL_B, 6}}, EL_I, 7, 0, -7},
        {"the store cannot grow", {{EL_B, 6}, {EL_I, 7}, {EL_U, 8}}, EL_BIG, 15, 0, 0, 1},
    };
    for (const ClassPushCase& c : cases) {
        const ClassPushResult general = OpenByRoute(c, false);
        const ClassPushResult inOne = OpenByRoute(c, true);
        EXPECT_TRUE(inOne == general) << c.name;
        // Already covered by the comparison above; repeated so that a failure prints the calls and
        // depths that differ.
        EXPECT_EQ(inOne.lines, general.lines) << c.name;
        EXPECT_EQ(inOne.depth, general.depth) << c.name;
    }
    /* The cases reach what they are named for. */
    EXPECT_EQ(OpenByRoute(cases[12], true).depth, -1);
    // The cases are picked by position, so a case inserted ahead of these has to move the numbers
    // along.
    EXPECT_EQ(OpenByRoute(cases[15], true).readStatus & READ_OUT_OF_MEMORY, READ_OUT_OF_MEMORY);
    EXPECT_EQ(OpenByRoute(cases[11], true).depth, 39);
}

} // namespace

namespace {

/* The format step of a class is taken once in each format and then
** remembered in the document's buffers. A record with the buffers and one
** without (which takes every step afresh) go through the same opens,
** closes, alignments and failed allocations, past more formats than the
** steps have slots per class; after each, everything either can touch and
** what the host got must be the same. */
struct StepRecord {
    std::vector<uint8_t> save;
    std::vector<uint16_t> guesses;
    std::vector<uint8_t> store;
    uint16_t readStatus;
    Lines lines;
    bool operator==(const StepRecord&) const = default;
};

// Also empties the list of host calls, so each record holds only the calls of the operation just
// done. It must run exactly once per operation.
StepRecord Record(ProcFixture& fx) {
    const uint8_t* save = reinterpret_cast<const uint8_t*>(&fx.rec->save);
    const uint8_t* store = static_cast<const uint8_t*>(fx.rec->formatStore.data);
    return StepRecord{std::vector<uint8_t>(save, save + sizeof(SaveData)),
                      std::vector<uint16_t>(std::begin(fx.rec->formatGuess), std::end(fx.rec->formatGuess)),
                      std::vector<uint8_t>(store, store + fx.rec->formatStore.count * sizeof(FormatRecord)),
                      fx.rec->readStatus, fx.TakeLines()};
}

struct StepOp {
    // Selects the action: 0 to 3 open by the two separate steps, 4 to 7 open in one call, 8 to 13
    // close the top, 14 and 15 spread an alignment. RunSteps picks another action when the depth
    // does not allow the one drawn.
    uint32_t what;
    uint8_t id, cls, align;
    unsigned fail;
};

/* The operations in turn on a fresh record, with the buffers or without;
** what each left. */
std::vector<StepRecord> RunSteps(const std::vector<StepOp>& ops, bool remembering, size_t* remembered) {
    ProcFixture fx("<wml/>");
    /* Without the buffers no step is remembered. */
    if (!remembering) ReleaseStreamBuffers(fx.rec);
    EXPECT_EQ(fx.rec->buffers != nullptr, remembering);
    FormatRecord f = fx.rec->defaultFormat;
    Token bottom{EL_NONE, 0, InternFormat(&f, fx.rec), 0, 0};
    PushElement(&bottom, fx.rec);
    fx.TakeLines();
    std::vector<StepRecord> after;
    for (const StepOp& op : ops) {
        // Cleared so that a failed allocation shows only in the record of its own operation. Left
        // set, it would hide whether later operations report the same status.
        fx.rec->readStatus = 0;
        HeapFailNth(op.fail);
        // Opens stop at depth 30, well short of a full stack. An open drawn there falls through to
        // the close below, and a close drawn at depth 0 falls through to the spread, so every
        // operation does something.
        if (op.what < 8 && fx.rec->save.stackTop < 30) {
            Token t{op.id, TOKEN_START, NO_INDEX, op.cls, 0};
            if (op.what < 4) {
                FormatForClass(&t, fx.rec);
                PushElement(&t, fx.rec);
            } else {
                PushClassElement(&t, op.cls, fx.rec);
            }
        } else if (op.what < 14 && fx.rec->save.stackTop > 0) {
            // Taking the id from the top entry makes the pop match, so the depth really goes down
            // and the formats below come back into force.
            Token t{fx.rec->save.stack[fx.rec->save.stackTop].elementId, TOKEN_END, NO_INDEX, 0, 0};
            PopElement(&t, fx.rec);
        } else {
            SpreadAlignment(op.align, fx.rec);
        }
        HeapFailNth(0);
        after.push_back(Record(fx));
    }
    // Checked again at the end, because a run that gained or lost the buffers on the way would no
    // longer test what it is meant to.
    EXPECT_EQ(fx.rec->buffers != nullptr, remembering);
    *remembered = 0;
    if (remembering)
        for (const auto& row : fx.rec->buffers->classSteps)
            for (const ClassStep& step : row) *remembered += step.from != 0 ? 1u : 0u;
    /* More formats were stored than a class has slots: slots were taken
    ** over by other formats' steps. */
    EXPECT_GT(fx.rec->formatStore.count, uint16_t{CLASS_STEP_SLOTS});
    return after;
}

TEST(RememberedFormatSteps, ComeToWhatEachStepTakenAfreshComesTo) {
    struct Kind {
        uint8_t id, cls;
    };
    /* Every class with a template, one without, none, one past the table,
    ** and the same class under two elements. */
    const Kind kinds[] = {{EL_B, 6},    {EL_STRONG, 6}, {EL_I, 7},  {EL_U, 8}, {EL_SMALL, 9}, {EL_BIG, 15},
                          {EL_PRE, 14}, {EL_TD, 5},     {EL_B, 10}, {EL_I, 0}, {EL_EM, 200}};
    const uint8_t aligns[] = {ALIGN_LEFT, ALIGN_CENTER, ALIGN_RIGHT, ALIGN_JUSTIFY};
    // The seed is fixed and the whole list is drawn before either run, so both runs get the same
    // operations and a failing number can be reproduced.
    std::mt19937 rng(20270102);
    std::vector<StepOp> ops;
    for (int n = 0; n < 6000; ++n) {
        const Kind k = kinds[rng() % std::size(kinds)];
        const uint32_t what = rng() % 16;
        const uint8_t align = aligns[rng() % std::size(aligns)];
        // About one operation in 40 has its first allocation fail, if it makes one at all. A
        // failed step must not be remembered as if it had given a format.
        ops.push_back(StepOp{what, k.id, k.cls, align, rng() % 40 == 0 ? 1u : 0u});
    }
    // The count for the run without buffers must be passed but is not used. The other is compared
    // with CLASS_STEP_SLOTS: more than that cannot fit in one class's row, so several classes were
    // remembered.
    size_t remembered = 0, none = 0;
    const std::vector<StepRecord> a = RunSteps(ops, true, &remembered);
    const std::vector<StepRecord> b = RunSteps(ops, false, &none);
    ASSERT_EQ(a.size(), b.size());
    // Stops at the first difference, since the records after it would differ only as a
    // consequence.
    for (size_t n = 0; n < a.size(); ++n) ASSERT_TRUE(a[n] == b[n]) << "operation " << n;
    /* The general paths alone remember nothing. */
    if (kShortRoutes)
        EXPECT_GT(remembered, size_t{CLASS_STEP_SLOTS});
    else
        EXPECT_EQ(remembered, 0u);
}

} // namespace
