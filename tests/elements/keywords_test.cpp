/*
** keywords_test.cpp: align keywords, and lengths with their units, hex
** numbers, percentages, fractions and values too large for 32 bits.
*/
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/proc_record.h"
#include "core/text_utils.h"
#include "elements/keywords.h"
#include "markup/name_tables.h"
#include "tests/support/proc_fixture.h"

using namespace wml;

namespace {

// The unit is the default used when the text names none. It is a plain uint16_t so that cases can
// also pass numbers such as 10 or 0xFFFF.
struct LengthCase {
    const char* text;
    uint16_t unit;
    int32_t want;
};

int32_t Parse(const char* text, uint16_t unit, wml::ProcRecord* rec) {
    return ParseLength(reinterpret_cast<const uint8_t*>(text), unit, rec);
}

void RunLengths(const LengthCase* cases, size_t n, wml::ProcRecord* rec) {
    for (size_t i = 0; i < n; ++i) {
        const LengthCase& c = cases[i];
        EXPECT_EQ(Parse(c.text, c.unit, rec), c.want) << "'" << c.text << "' default unit " << c.unit;
    }
}

class ParseLengthTest : public ::testing::Test {
protected:
    void SetUp() override { rec.save.emSize = 12; }
    wml::ProcRecord rec{};
};

TEST_F(ParseLengthTest, WholeNumbersInEachUnit) {
    const LengthCase cases[] = {
        {"40", UNIT_PIXEL, 600},
        {"40px", UNIT_PIXEL, 600},
        {"40PIXELS", UNIT_PIXEL, 600},
        {"40pixels", UNIT_PLAIN, 600},
        {"1in", UNIT_PIXEL, 1440},
        {"1IN", UNIT_PLAIN, 1440},
        {"3pi", UNIT_PIXEL, 360},
        {"2cm", UNIT_PIXEL, 1133},
        {"2Cm", UNIT_PIXEL, 1133},
        {"10mm", UNIT_PIXEL, 566},
        {"2em", UNIT_PIXEL, 480},
        {"5en", UNIT_PIXEL, 5},
        {"7relative", UNIT_PIXEL, 7},
        {"3", UNIT_PLAIN, 3},
        {"3", UNIT_RELATIVE, 3},
        {"3", UNIT_INCH, 4320},
        {"0", UNIT_PIXEL, 0},
        {"007px", UNIT_PLAIN, 105},
        /* Unknown or spaced unit text: the default unit stays. */
        {"40 px", UNIT_PIXEL, 600},
        {"40 px", UNIT_PLAIN, 40},
        {"12pt", UNIT_PIXEL, 180},
        {"1inch", UNIT_PLAIN, 1},
        {"1i", UNIT_PLAIN, 1},
        {"1p", UNIT_PIXEL, 15},
        /* One leading double quote is skipped; the closing one is unit text. */
        {"\"40", UNIT_PIXEL, 600},
        {"\"40px\"", UNIT_PIXEL, 600},
        {"\"2in\"", UNIT_PLAIN, 2},
        {"3", 1, 3},
        {"3", 10, 3},
        {"3", 0xFFFF, 3},
    };
    RunLengths(cases, std::size(cases), &rec);
}

TEST_F(ParseLengthTest, PercentagesComeBackNegated) {
    const LengthCase cases[] = {
        {"50%", UNIT_PIXEL, -50},   {"50%", UNIT_PLAIN, -50}, {"100%px", UNIT_INCH, -100},
        {"\"25%", UNIT_PIXEL, -25}, {"0%", UNIT_PIXEL, 0},
    };
    RunLengths(cases, std::size(cases), &rec);
}

TEST_F(ParseLengthTest, HexAndNonNumbers) {
    const LengthCase cases[] = {
        {"#1A", UNIT_PIXEL, 26},
        {"#1a", UNIT_PLAIN, 26},
        {"ff", UNIT_PIXEL, 255},
        {"auto", UNIT_PIXEL, 10},
        {"\"#FF0000\"", UNIT_PIXEL, 0xFF0000},
        {"#", UNIT_PIXEL, 0},
        {"#ffffff", UNIT_PIXEL, 0xFFFFFF},
        {"Bad", UNIT_PIXEL, 0xBAD},
        {"#7fffffff", UNIT_PLAIN, INT32_MAX},
        {"x40", UNIT_PIXEL, 0},
        {"", UNIT_PIXEL, 0},
        {"\"", UNIT_PIXEL, 0},
        {"\"\"40", UNIT_PIXEL, 0},
        {"-5", UNIT_PIXEL, 0},
        {" 40", UNIT_PIXEL, 0},
        {".5in", UNIT_PIXEL, 0},
        {"g", UNIT_PIXEL, 0},
        {"*", UNIT_PLAIN, 0},
    };
    RunLengths(cases, std::size(cases), &rec);
}

/* Fractions are held in hundredths and rounded once, after the unit, to
** the nearest whole unit with halves going up. */
TEST_F(ParseLengthTest, FractionsRoundAfterTheUnit) {
    const LengthCase cases[] = {
        {"1.5in", UNIT_PIXEL, 2160},
        {"2.25", UNIT_PLAIN, 2},
        {"2.5", UNIT_PLAIN, 3},
        {"2.49", UNIT_PLAIN, 2},
        {"0.5px", UNIT_PLAIN, 8},
        {"0.03px", UNIT_PLAIN, 0},
        {"0.04px", UNIT_PLAIN, 1},
        {"1.5cm", UNIT_PLAIN, 850},
        {"10.5mm", UNIT_PLAIN, 595},
        {"10.00mm", UNIT_PLAIN, 567},
        {"1.25em", UNIT_PLAIN, 300},
        {"2.5en", UNIT_PLAIN, 3},
        {"1.5", UNIT_PIXEL, 23},
        {"5.", UNIT_PLAIN, 5},
        {"5.in", UNIT_PLAIN, 7200},
        {"0.1pi", UNIT_PLAIN, 12},
        {"12.5%", UNIT_PIXEL, -13},
        {"12.49%", UNIT_PIXEL, -12},
        /* Only two fractional digits are read: the third is unit text. */
        {"1.555in", UNIT_PIXEL, 23},
        {"1.555", UNIT_PLAIN, 2},
        {"1.554%", UNIT_PLAIN, 2},
        /* A '*' after the integer leaves the integer. */
        {"3*", UNIT_PLAIN, 3},
        {"3*", UNIT_PIXEL, 45},
        {"\"2*\"", UNIT_PLAIN, 2},
        {"1.5*", UNIT_PLAIN, 2},
    };
    RunLengths(cases, std::size(cases), &rec);
}

TEST_F(ParseLengthTest, EmFollowsTheRecordsEmSize) {
    rec.save.emSize = 10;
    EXPECT_EQ(Parse("2em", UNIT_PLAIN, &rec), 400);
    EXPECT_EQ(Parse("1.5em", UNIT_PLAIN, &rec), 300);
    // The size is read as unsigned: 2 * 65535 * 20 = 2621400. With 2000em the product is
    // 2621400000, above INT32_MAX, so it is held there.
    rec.save.emSize = 0xFFFF;
    EXPECT_EQ(Parse("2em", UNIT_PLAIN, &rec), 2621400);
    EXPECT_EQ(Parse("2000em", UNIT_PLAIN, &rec), INT32_MAX);
}

/* Products past 32 bits are worked out in 64 and the result saturates. */
TEST_F(ParseLengthTest, LargeValuesSaturate) {
    const LengthCase cases[] = {
        {"379cm", UNIT_PLAIN, 214865},
        {"1000cm", UNIT_PLAIN, 566928},
        {"400000mm", UNIT_PLAIN, 22677120},
        {"1491308in", UNIT_PLAIN, 2147483520},
        {"1491309in", UNIT_PLAIN, INT32_MAX},
        {"2147483647", UNIT_PLAIN, INT32_MAX},
        {"2147483646", UNIT_PLAIN, 2147483646},
        {"2147483648", UNIT_PLAIN, INT32_MAX},
        {"99999999999999999999999", UNIT_PIXEL, INT32_MAX},
        {"99999999999999999999%", UNIT_PLAIN, -INT32_MAX},
        {"2147483647.99", UNIT_PLAIN, INT32_MAX},
        {"21474836.47in", UNIT_PLAIN, INT32_MAX},
        {"3000000000px", UNIT_PLAIN, INT32_MAX},
        {"#123456789abcdef", UNIT_PLAIN, INT32_MAX},
        {"1787901cm", UNIT_PLAIN, 1013611138},
    };
    RunLengths(cases, std::size(cases), &rec);
}

TEST(UnitTable, IsSortedForTheBinarySearchAndEachNameBeginsWithALetter) {
    for (int i = 1; i < UNIT_TABLE_SIZE; ++i)
        EXPECT_LT(CompareFolded(kUnitTable[i - 1].name, kUnitTable[i].name), 0) << kUnitTable[i].name;
    /* A unit text is only looked up when it begins with a letter. */
    for (const UnitName& u : kUnitTable) EXPECT_TRUE(u.name[0] >= 'a' && u.name[0] <= 'z') << u.name;
}

/* The align keyword of a tag whose attributes the scanner has just listed. */
class AlignKeywordTest : public ::testing::Test {
protected:
    /* Points the current tag's align attribute at the nth "align=" of the
    ** deck (0 = no align attribute; -1 = align without a value). */
    static uint16_t AlignOf(ProcFixture& fx, const std::string& deck, int nth) {
        fx.rec->attrs.attrCount = 0;
        if (nth != 0) {
            size_t at = std::string::npos;
            for (int i = 0; i < (nth < 0 ? 1 : nth); ++i) at = deck.find("align=", at + 1);
            fx.rec->attrs.attrCount = 2;
            fx.rec->attrs.entries[0] = {ATTRID_ID, 0, 0};
            fx.rec->attrs.entries[1] = {ATTRID_ALIGN, 0, nth < 0 ? 0u : static_cast<uint32_t>(at + 6)};
        }
        return AlignKeyword(fx.rec);
    }
};

TEST_F(AlignKeywordTest, KeywordsIgnoreCaseAndMustMatchWhole) {
    const struct {
        const char* value;
        uint16_t want;
    } cases[] = {
        {"right", ALIGN_RIGHT},
        {"RIGHT", ALIGN_RIGHT},
        {"bleedright", ALIGN_RIGHT},
        {"CENTER", ALIGN_CENTER},
        {"Middle", ALIGN_CENTER},
        {"center", ALIGN_CENTER},
        {"just", ALIGN_JUSTIFY},
        {"Indent", ALIGN_JUSTIFY},
        {"left", ALIGN_LEFT},
        {"top", ALIGN_LEFT},
        {"centre", ALIGN_LEFT},
        {"cent", ALIGN_LEFT},
        {"centerx", ALIGN_LEFT},
        {"justify", ALIGN_LEFT},
        {"", ALIGN_LEFT},
        /* Across the eighth byte, and a blank after the word. */
        {"BleedRight", ALIGN_RIGHT},
        {"bleedrigh", ALIGN_LEFT},
        {"bleedrightx", ALIGN_LEFT},
        {"middle ", ALIGN_LEFT},
        /* Cut at 14 bytes, so no keyword can match. */
        {"bleedrightbleedright", ALIGN_LEFT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const std::string deck = std::string("<p align=\"") + c.value + "\">x</p>";
        ProcFixture fx(deck);
        EXPECT_EQ(AlignOf(fx, deck, 1), c.want);
    }
}

TEST_F(AlignKeywordTest, NoValueGivesZero) {
    // The first tag's align has no '=', so the first match for "align=" lies in the second tag.
    // The last call therefore reads "right", unquoted, from the same record that gave 0 twice.
    const std::string deck = "<p align>x</p><p align=right>";
    ProcFixture fx(deck);
    EXPECT_EQ(AlignOf(fx, deck, 0), 0);
    EXPECT_EQ(AlignOf(fx, deck, -1), 0);
    EXPECT_EQ(AlignOf(fx, deck, 1), ALIGN_RIGHT);
}

} // namespace
