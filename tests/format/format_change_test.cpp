/*
** format_change_test.cpp: which host calls a change of format makes, in
** which order, and what it does to ParseMode.
*/
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/proc_record.h"
#include "core/record_array.h"
#include "format/format_change.h"
#include "format/format_store.h"
#include "tests/support/proc_fixture.h"

using namespace wml;

namespace {

using Lines = std::vector<std::string>;

// Every field starts at zero before the given ones are set, so the size step, which has no
// parameter here, stays 0. The class may be left out because a difference in templateClass alone
// must not cause any host call.
FormatRecord Fmt(uint8_t size, uint32_t attrs, uint32_t mode, uint8_t font, uint8_t para, uint8_t cls = 0) {
    FormatRecord f{};
    f.templateClass = cls;
    f.pointSize = size;
    f.attrs = attrs;
    f.modeBits = mode;
    f.fontSlot = font;
    f.paraFlags = para;
    return f;
}

const uint8_t kNormal = ALIGN_LEFT | PARA_NORMAL;
// The low attribute bits must not reach the host: cases that change into this format expect a line
// for bold, italic or underline going off, but none for ATTR_LOW_BITS.
const FormatRecord kDefault = Fmt(12, ATTR_LOW_BITS, 0, 1, kNormal);
// Differs from kDefault in size, font slot, paragraph kind and mode, so entering it costs three
// host calls and sets one ParseMode bit. The height sent is twice the point size: 10 gives 20,
// where 12 gives 24.
const FormatRecord kPre = Fmt(10, 0, MODE_PRE, 3, ALIGN_LEFT | PARA_PRE, 14);
const FormatRecord kBold = Fmt(12, ATTR_BOLD, 0, 1, kNormal, 6);

/* Stores a record as it is, bypassing interning, so that tests can hold two
** indexes of formats that interning would have merged. */
uint16_t Store(wml::ProcRecord* rec, const FormatRecord& f) {
    uint16_t index = NO_INDEX;
    void* slot = RecordArrayAdd(&index, &rec->formatStore, rec);
    // A fatal gtest assertion may only stand in a function returning void, so this one is
    // non-fatal, and the null check after it keeps a failed add from being written through.
    EXPECT_NE(slot, nullptr);
    if (slot) *static_cast<FormatRecord*>(slot) = f;
    return index;
}

// Both formats are stored for every case, even when oldIndex or newIndex points elsewhere, so a
// bad index is tried against a store that does have entries.
struct ChangeCase {
    const char* name;
    FormatRecord oldFormat; /* stored at index 0 */
    FormatRecord newFormat; /* stored at index 1 */
    uint16_t oldIndex;
    uint16_t newIndex;
    // With 0 only the differences are sent. FORMAT_ANNOUNCE_ALL sends the whole new format, even
    // if it equals the old one, and leaves ParseMode as it was.
    uint8_t mode;
    // Matters for the font call: entering kPre selects font 3 with 1151 but font 0 with 1154,
    // while height and property 88 stay the same.
    int16_t fileType;
    uint32_t modeBefore;
    // 0 means that nothing has been shown yet. With a character here, SOEmitBreak follows the
    // other calls when the old format is unknown or everything is announced, but not between two
    // known formats with mode 0.
    uint16_t lastChar;
    Lines want;
    // Bits only in the old format are cleared and bits only in the new one are set; bits in both
    // or in neither keep their ParseMode value. Leaving MODE_PRE for MODE_CELL turns PRE and TABLE
    // into CELL and TABLE.
    uint32_t modeAfter;
};

// What a 12 point format in font slot 1 with PARA_NORMAL costs when size, paragraph and font must
// all be sent. The order is part of the expectation: height, then property 88, then font.
// Attribute lines, if there are any, come before these.
const Lines kFullDefault = {"SOSetCharHeight 24", "SOSetProperty 88 540 0 0", "SOSelectFontByIndex 1"};

TEST(FormatChange, AnnouncesOnlyWhatDiffers) {
    // Adds italic to kBold, so the only line expected is the one switching italic on; bold is not
    // sent again.
    const FormatRecord boldItalic = Fmt(12, ATTR_BOLD | ATTR_ITALIC, 0, 1, kNormal, 7);
    const FormatRecord all3 = Fmt(12, ATTR_BOLD | ATTR_ITALIC | ATTR_UNDERLINE, 0, 1, kNormal);
    const FormatRecord cell = Fmt(12, 0, MODE_CELL, 1, kNormal, 5);
    // Shares MODE_CELL with the cell format and has MODE_PRE on top, so one change covers both a
    // bit that goes away and a bit that must be left alone.
    const FormatRecord preCell = Fmt(10, 0, MODE_PRE | MODE_CELL, 3, PARA_PRE);
    const FormatRecord centered = Fmt(12, ATTR_LOW_BITS, 0, 1, ALIGN_CENTER | PARA_NORMAL);
    FormatRecord stepped = kDefault;
    // Set by hand, since Fmt takes no size step; the rest equals kDefault, so any call would be
    // due to the step.
    stepped.sizeStep = 2;
    const ChangeCase cases[] = {
        {"bold to bold italic", kBold, boldItalic, 0, 1, 0, 1151, 0, 0, {"SOSetProperty 8 3 1 0"}, 0},
        {"bold to plain", kBold, kDefault, 0, 1, 0, 1151, 0, 0, {"SOSetProperty 8 2 0 0"}, 0},
        {"attributes go off in order",
         all3,
         kDefault,
         0,
         1,
         0,
         1151,
         0,
         0,
         {"SOSetProperty 8 2 0 0", "SOSetProperty 8 3 0 0", "SOSetProperty 8 4 0 0"},
         0},
        {"only templateClass differs",
         kBold,
         Fmt(12, ATTR_BOLD, 0, 1, kNormal, 9),
         0,
         1,
         0,
         1151,
         MODE_CARD,
         0,
         {},
         MODE_CARD},
        {"alignment and size step are not sent", kDefault, centered, 0, 1, 0, 1151, 0, 0, {}, 0},
        {"size step alone is not sent", kDefault, stepped, 0, 1, 0, 1151, 0, 0, {}, 0},
        {"into pre",
         kDefault,
         kPre,
         0,
         1,
         0,
         1151,
         MODE_CARD,
         0,
         {"SOSetCharHeight 20", "SOSetProperty 88 1170 0 0", "SOSelectFontByIndex 3"},
         MODE_CARD | MODE_PRE},
        {"out of pre", kPre, kDefault, 0, 1, 0, 1151, MODE_CARD | MODE_PRE, 0, kFullDefault, MODE_CARD},
        {"into pre, another file type",
         kDefault,
         kPre,
         0,
         1,
         0,
         1154,
         0,
         0,
         {"SOSetCharHeight 20", "SOSetProperty 88 1170 0 0", "SOSelectFontByIndex 0"},
         MODE_PRE},
        {"mode bits swap", kPre, cell, 0, 1, 0, 1151, MODE_PRE | MODE_TABLE, 0, kFullDefault, MODE_CELL | MODE_TABLE},
        /* The cell bit is in both formats, so ParseMode keeps its own value
        ** of it, here cleared (a td outside a table). */
        {"shared mode bits keep their ParseMode value", preCell, cell, 0, 1, 0, 1151, MODE_PRE, 0, kFullDefault, 0},
        {"mode bits neither has are kept",
         kDefault,
         cell,
         0,
         1,
         0,
         1151,
         MODE_ANCHOR | MODE_PRE,
         0,
         {},
         MODE_ANCHOR | MODE_PRE | MODE_CELL},
        {"full announcement leaves ParseMode", kPre, Fmt(12, 0, MODE_CELL, 1, kNormal), 0, 1, FORMAT_ANNOUNCE_ALL, 1151,
         MODE_CARD, 0, kFullDefault, MODE_CARD},
        {"full announcement of attributes and the open paragraph",
         kBold,
         kBold,
         0,
         1,
         FORMAT_ANNOUNCE_ALL,
         1151,
         MODE_PRE,
         'x',
         {"SOSetProperty 8 2 1 0", "SOSetCharHeight 24", "SOSetProperty 88 540 0 0", "SOSelectFontByIndex 1",
          "SOEmitBreak 1 0"},
         MODE_PRE},
        {"no old format", kPre, Fmt(12, 0, MODE_CELL, 1, kNormal), NO_INDEX, 1, 0, 1151, MODE_CARD, 0, kFullDefault,
         MODE_CARD | MODE_CELL},
        {"old index not in the store",
         kBold,
         kPre,
         7,
         1,
         0,
         1151,
         0,
         'x',
         {"SOSetCharHeight 20", "SOSetProperty 88 1170 0 0", "SOSelectFontByIndex 3", "SOEmitBreak 1 0"},
         MODE_PRE},
        {"no break when nothing was shown",
         kBold,
         kBold,
         NO_INDEX,
         1,
         0,
         1151,
         0,
         0,
         {"SOSetProperty 8 2 1 0", "SOSetCharHeight 24", "SOSetProperty 88 540 0 0", "SOSelectFontByIndex 1"},
         0},
        {"no break between two known formats",
         kDefault,
         kPre,
         0,
         1,
         0,
         1151,
         0,
         'x',
         {"SOSetCharHeight 20", "SOSetProperty 88 1170 0 0", "SOSelectFontByIndex 3"},
         MODE_PRE},
        {"no new format", kDefault, kPre, 0, NO_INDEX, 0, 1151, MODE_CARD, 'x', {}, MODE_CARD},
        {"new index not in the store",
         kDefault,
         kPre,
         NO_INDEX,
         2,
         FORMAT_ANNOUNCE_ALL,
         1151,
         MODE_CARD,
         'x',
         {},
         MODE_CARD},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case makes the two stored formats land at indexes 0 and 1 again
        // and keeps ParseMode and the last character from leaking into the next case.
        ProcFixture fx("<wml/>", c.fileType);
        ASSERT_EQ(Store(fx.rec, c.oldFormat), 0);
        ASSERT_EQ(Store(fx.rec, c.newFormat), 1);
        fx.rec->save.parseMode = c.modeBefore;
        fx.rec->save.lastChar = c.lastChar;
        // Drops whatever the host was told during the setup, so that the lines compared below come
        // from FormatChange alone.
        fx.TakeLines();
        FormatChange(c.oldIndex, c.newIndex, c.mode, fx.rec);
        // Comparing the joined text checks order and number of calls as well as their arguments.
        EXPECT_EQ(JoinLines(fx.TakeLines()), JoinLines(c.want));
        EXPECT_EQ(fx.rec->save.parseMode, c.modeAfter);
    }
}

// The alignment bits are tried in the order left, right, center, justify, and the first one set
// decides: left with center sends 1, right with center sends 2. Paragraph bits have no influence.
TEST(SetAlignment, SendsTheFirstMatchingCode) {
    struct {
        uint8_t code;
        const char* value; /* null: no call */
    } const cases[] = {
        {0, nullptr},
        {PARA_NORMAL, nullptr},
        {ALIGN_LEFT, "1"},
        {ALIGN_RIGHT, "2"},
        {ALIGN_CENTER, "3"},
        {ALIGN_JUSTIFY, "4"},
        {ALIGN_LEFT | ALIGN_CENTER, "1"},
        {ALIGN_RIGHT | ALIGN_CENTER, "2"},
        {ALIGN_CENTER | ALIGN_JUSTIFY, "3"},
        {ALIGN_JUSTIFY | PARA_PRE, "4"},
    };
    ProcFixture fx("<wml/>");
    for (const auto& c : cases) {
        // Without the cast to int a uint8_t would be printed as a character.
        SCOPED_TRACE(testing::Message() << "code " << int(c.code));
        fx.TakeLines();
        SetAlignment(c.code, fx.rec);
        // Stays empty for a code without alignment bits: then the call on property 20, which
        // otherwise follows property 12, must be missing too.
        Lines want;
        if (c.value) want = {std::string("SOSetProperty 12 ") + c.value + " 0 0", "SOSetProperty 20 0 0 2"};
        EXPECT_EQ(JoinLines(fx.TakeLines()), JoinLines(want));
    }
}

} // namespace
