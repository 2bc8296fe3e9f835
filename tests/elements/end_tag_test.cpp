/*
** end_tag_test.cpp: the end-tag handler and the implicit closing a tag
** makes before it is handled: hyperlinks closed once, structure bits,
** mis-nested formats, elements that close only on top, td and tr inside a
** table, and saved blocks whose stack the host damaged.
*/
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "elements/end_tag.h"
#include "tests/elements/element_rig.h"

using namespace wml;

namespace {

using Ids = std::vector<uint8_t>;
// What a drained trace looks like when the host was told nothing.
const Lines kNone;

Token EndOf(uint8_t id) { return Token{id, TOKEN_END, NO_INDEX, 0, 0}; }
Token StartOf(uint8_t id) { return Token{id, TOKEN_START, NO_INDEX, 0, 0}; }

TEST(EndTagTest, LinkClosesOnceWithTheCountedId) {
    ElementRig r("<wml/>", MODE_WML | MODE_CARD | MODE_ANCHOR);
    r.rec()->save.linkCounter = 3;
    r.rec()->save.textColor = 0x000080;
    Token a = EndOf(EL_A);
    EndTag(&a, r.rec());
    EXPECT_EQ(r.Take(),
              (Lines{"SOSetTextColor 0 0x000080", "SOSetProperty 8 4 0 0", "SOMarkEnd 0x8003000c 0x00000003"}));
    EXPECT_EQ(r.Mode(), uint32_t{MODE_WML | MODE_CARD});
    EndTag(&a, r.rec());
    EXPECT_EQ(r.Take(), kNone);
}

TEST(EndTagTest, StructureBits) {
    struct Case {
        uint8_t id;
        uint32_t before, after;
    };
    // MODE_HEAD and MODE_ANCHOR are left out on purpose: the first would make most end tags count
    // for nothing, the second would let a link be closed and put lines in the trace.
    const uint32_t all = MODE_WML | MODE_CARD | MODE_SELECT | MODE_PRE;
    const Case cases[] = {
        {EL_CARD, all, all & ~uint32_t{MODE_CARD}},
        {EL_SELECT, all, all & ~uint32_t{MODE_SELECT}},
        {EL_WML, all, all & ~uint32_t{MODE_WML}},
        {EL_OPTION, all, all},
        {EL_TD, all, all},
        {EL_TR, all, all},
        {EL_PRE, all, all},
        {EL_B, all, all},
        {EL_CENTER, all, all},
        /* Outside wml no end tag counts. */
        {EL_CARD, MODE_CARD | MODE_SELECT, MODE_CARD | MODE_SELECT},
        {EL_SELECT, MODE_CARD | MODE_SELECT, MODE_CARD | MODE_SELECT},
        /* Inside head only head's own. */
        {EL_CARD, all | MODE_HEAD, all | MODE_HEAD},
        {EL_WML, all | MODE_HEAD, all | MODE_HEAD},
        {EL_HEAD, MODE_WML | MODE_HEAD, MODE_WML},
        {EL_HEAD, MODE_HEAD, 0},
        {EL_HEAD, MODE_WML, MODE_WML},
        /* Ids beyond the table are the unknown element. */
        {27, all | MODE_HEAD, all | MODE_HEAD},
        {0xFF, all, all},
    };
    for (const Case& c : cases) {
        // A new rig for each case, since EndTag changes the mode and a leftover bit would alter
        // the next row.
        ElementRig r("<wml/>", c.before);
        Token t = EndOf(c.id);
        EndTag(&t, r.rec());
        EXPECT_EQ(r.Mode(), c.after) << "element " << int(c.id) << " in mode " << c.before;
        EXPECT_EQ(r.Take(), kNone);
    }
}

TEST(EndTagTest, LinkEndIgnoredOutsideWmlAndInsideHead) {
    // MODE_ANCHOR is set in both modes, so it is the missing wml bit in one and the head bit in
    // the other that stops the link from closing. The link bit must survive too.
    for (uint32_t mode : {uint32_t{MODE_CARD | MODE_ANCHOR}, uint32_t{MODE_WML | MODE_HEAD | MODE_ANCHOR}}) {
        ElementRig r("<wml/>", mode);
        Token a = EndOf(EL_A);
        EndTag(&a, r.rec());
        EXPECT_EQ(r.Take(), kNone);
        EXPECT_EQ(r.Mode(), mode);
    }
}

// The deck supplies the two end tags in the order that mis-nests them; tests that do not call Next
// build their tokens by hand. The bottom EL_NONE entry pushed by the rig stays at index 0, so it
// heads the expected stacks.
class CloseTest : public ::testing::Test {
protected:
    explicit CloseTest(uint32_t mode = MODE_WML | MODE_CARD) : r("</b></i>", mode) {}
    void Open(std::initializer_list<uint8_t> ids) {
        for (uint8_t id : ids) r.Open(id);
        // Drains what the pushes announced, so that a later Take shows the closing alone.
        r.Take();
    }
    ElementRig r;
};

// With b at index 1 and i at index 2, the end of b pops i and then b, and each pop announces the
// format it falls back to. The later end of i finds no open i, and CloseForTag drops it by
// overwriting its id with EL_NONE.
TEST_F(CloseTest, MisnestedFormatsCloseInnerFirst) {
    Open({EL_B, EL_I});
    Token b = r.Next();
    ASSERT_EQ(b.elementId, EL_B);
    CloseForTag(&b, r.rec());
    /* The italic goes first, then the bold, back to the format below. */
    EXPECT_EQ(r.Take(), (Lines{"SOSetProperty 8 3 0 0", "SOSetProperty 8 2 0 0"}));
    EXPECT_EQ(r.StackIds(), (Ids{EL_NONE}));
    EXPECT_EQ(b.elementId, EL_B) << "left for the read loop";

    Token i = r.Next();
    ASSERT_EQ(i.elementId, EL_I);
    CloseForTag(&i, r.rec());
    EXPECT_EQ(i.elementId, EL_NONE);
    EXPECT_EQ(r.Take(), kNone);
}

TEST_F(CloseTest, CardEndClosesTheOpenLinkFirst) {
    Open({EL_WML, EL_CARD, EL_A, EL_U});
    r.Mode() |= MODE_ANCHOR;
    r.rec()->save.linkCounter = 7;
    Token card = EndOf(EL_CARD);
    CloseForTag(&card, r.rec());
    /* The u closes inside the link, which keeps its underline until its
    ** own end turns it off. */
    EXPECT_EQ(r.Take(),
              (Lines{"SOSetTextColor 0 0x000000", "SOSetProperty 8 4 0 0", "SOMarkEnd 0x8003000c 0x00000007"}));
    EXPECT_EQ(r.StackIds(), (Ids{EL_NONE, EL_WML}));
    EXPECT_EQ(r.Mode(), uint32_t{MODE_WML});
    EXPECT_EQ(card.elementId, EL_CARD);
}

TEST_F(CloseTest, EndTagsWithNothingToCloseAreDropped) {
    Open({EL_WML, EL_CARD, EL_SELECT, EL_OPTION, EL_B});
    // Compared after every id, so a token that disturbs the stack is named by the id in the
    // message.
    const Ids before = r.StackIds();
    /* em and a are not open; option and head are not on top; the rest are
    ** never on the stack at all. */
    const uint8_t ids[] = {EL_EM, EL_A, EL_OPTION, EL_HEAD, EL_BR, EL_P, EL_IMG, EL_INPUT, EL_META, EL_LANG, 27, 0xFF};
    for (uint8_t id : ids) {
        Token t = EndOf(id);
        CloseForTag(&t, r.rec());
        EXPECT_EQ(t.elementId, EL_NONE) << int(id);
        EXPECT_EQ(r.StackIds(), before) << int(id);
    }
    EXPECT_EQ(r.Take(), kNone);
}

// Unlike b, which CloseForTag pops itself, an option on top is left in place with its token id
// kept.
TEST_F(CloseTest, TopOnlyEndTagIsLeftWhenOnTop) {
    Open({EL_WML, EL_CARD, EL_SELECT, EL_OPTION});
    Token t = EndOf(EL_OPTION);
    CloseForTag(&t, r.rec());
    EXPECT_EQ(t.elementId, EL_OPTION);
    EXPECT_EQ(r.StackIds(), (Ids{EL_NONE, EL_WML, EL_CARD, EL_SELECT, EL_OPTION})) << "the read loop pops it";
}

TEST_F(CloseTest, StartTagsCloseNothing) {
    Open({EL_WML, EL_CARD, EL_B});
    // The td and tr here close nothing because MODE_TABLE is clear; the table tests below set it.
    for (uint8_t id : {EL_B, EL_CARD, EL_A, EL_OPTION, EL_TD, EL_TR}) {
        Token t = StartOf(id);
        CloseForTag(&t, r.rec());
        EXPECT_EQ(t.elementId, id);
    }
    EXPECT_EQ(r.StackIds(), (Ids{EL_NONE, EL_WML, EL_CARD, EL_B}));
    // A start tag is still checked against the table: id 27 comes back as EL_NONE.
    Token t = StartOf(27);
    CloseForTag(&t, r.rec());
    EXPECT_EQ(t.elementId, EL_NONE);
}

class TableCloseTest : public CloseTest {
protected:
    TableCloseTest() : CloseTest(MODE_WML | MODE_CARD | MODE_TABLE) {}
};

// The td is taken out from under the bold, which moves from index 4 to 3. The end tag that follows
// finds no cell before the table, yet its token keeps its id, unlike other end tags with nothing
// to close.
TEST_F(TableCloseTest, CellEndsTheOpenCellAndKeepsWhatWasInsideIt) {
    Open({EL_TABLE, EL_TR, EL_TD, EL_B});
    for (Token t : {StartOf(EL_TD), EndOf(EL_TD)}) {
        CloseForTag(&t, r.rec());
        EXPECT_EQ(t.elementId, EL_TD);
    }
    /* Only the first cell found is ended; the bold stays on top. */
    EXPECT_EQ(r.StackIds(), (Ids{EL_NONE, EL_TABLE, EL_TR, EL_B}));
    EXPECT_EQ(r.Take(), kNone) << "removing an entry announces nothing";
}

// A row start removes the td as well as the tr, since an open cell cannot outlive its row.
TEST_F(TableCloseTest, RowEndsTheOpenCellsAndRows) {
    Open({EL_TABLE, EL_TR, EL_TD, EL_B});
    Token t = StartOf(EL_TR);
    CloseForTag(&t, r.rec());
    EXPECT_EQ(t.elementId, EL_TR);
    EXPECT_EQ(r.StackIds(), (Ids{EL_NONE, EL_TABLE, EL_B}));
}

// Walking down from the bold, the table at index 3 is met before the tr at 2 and the td at 1, so
// an outer table's cells are not touched.
TEST_F(TableCloseTest, NeverReachesPastTheTable) {
    Open({EL_TD, EL_TR, EL_TABLE, EL_B});
    for (Token t : {StartOf(EL_TD), StartOf(EL_TR), EndOf(EL_TR)}) {
        CloseForTag(&t, r.rec());
        EXPECT_NE(t.elementId, EL_NONE);
    }
    EXPECT_EQ(r.StackIds(), (Ids{EL_NONE, EL_TD, EL_TR, EL_TABLE, EL_B}));
}

TEST_F(CloseTest, CellsOutsideATableAreLeftAlone) {
    Open({EL_TR, EL_TD});
    for (Token t : {StartOf(EL_TD), StartOf(EL_TR), EndOf(EL_TD)}) {
        CloseForTag(&t, r.rec());
        EXPECT_NE(t.elementId, EL_NONE);
    }
    EXPECT_EQ(r.StackIds(), (Ids{EL_NONE, EL_TR, EL_TD}));
}

/* A saved block whose depth and ids the host damaged: every walk stays
** inside the 40 entries and reads ids beyond the table as unknown. */
class DamagedStackTest : public CloseTest {
protected:
    DamagedStackTest() : CloseTest(MODE_WML | MODE_CARD | MODE_TABLE) {}
    void Fill(int16_t top) {
        // Every id becomes 0xEE, which lies beyond the table and so matches no element.
        std::memset(r.rec()->save.stack, 0xEE, sizeof r.rec()->save.stack);
        r.rec()->save.stackTop = top;
    }
};

TEST_F(DamagedStackTest, DepthBeyondTheEntries) {
    Fill(0x7FFF);
    for (Token t : {EndOf(EL_B), EndOf(EL_OPTION), EndOf(EL_HEAD), StartOf(EL_TD), StartOf(EL_TR)}) {
        CloseForTag(&t, r.rec());
    }
    /* An element found deep down closes everything above it, once. */
    r.rec()->save.stack[5] = Token{EL_B, TOKEN_START, NO_INDEX, 6, 0};
    Token b = EndOf(EL_B);
    CloseForTag(&b, r.rec());
    EXPECT_EQ(b.elementId, EL_B);
    EXPECT_EQ(r.rec()->save.stackTop, 4);
}

TEST_F(DamagedStackTest, CellWalkOverUnknownIds) {
    Fill(39);
    r.rec()->save.stack[10] = Token{EL_TD, TOKEN_START, NO_INDEX, 5, 0};
    Token td = StartOf(EL_TD);
    CloseForTag(&td, r.rec());
    EXPECT_EQ(r.rec()->save.stackTop, 38);
    EXPECT_NE(r.rec()->save.stack[10].elementId, EL_TD);
}

TEST_F(DamagedStackTest, NegativeDepthIsAnEmptyStack) {
    Fill(-300);
    for (uint8_t id : {EL_B, EL_OPTION}) {
        Token t = EndOf(id);
        CloseForTag(&t, r.rec());
        EXPECT_EQ(t.elementId, EL_NONE);
    }
    Token td = StartOf(EL_TD);
    CloseForTag(&td, r.rec());
    EXPECT_EQ(r.rec()->save.stackTop, -300) << "nothing to walk, nothing written";
    EXPECT_EQ(r.Take(), kNone);
}

TEST_F(DamagedStackTest, UnknownEntriesAboveAnOpenElementArePopped) {
    Fill(2);
    r.rec()->save.stack[0] = Token{EL_NONE, 0, NO_INDEX, 0, 0};
    r.rec()->save.stack[1] = Token{EL_B, TOKEN_START, NO_INDEX, 6, 0};
    Token b = EndOf(EL_B);
    CloseForTag(&b, r.rec());
    EXPECT_EQ(r.StackIds(), (Ids{EL_NONE}));
}

} // namespace
