/*
** references_test.cpp: named and numeric references, and the entity table.
*/
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "markup/entity_table.h"
#include "markup/references.h"
#include "tests/markup/markup_rig.h"

using namespace wml;

namespace {

/* ---- the table ---- */

TEST(EntityTable, RowsAreInByteOrderAndAllFound) {
    // An assertion that ends the test at once; adding or removing a row means changing this
    // number.
    ASSERT_EQ(ENTITY_COUNT, 315);
    for (int i = 0; i < ENTITY_COUNT; i++) {
        SCOPED_TRACE(EntityTable[i].name);
        // ReadEntityRef gathers at most eight name characters, so a longer name in the table could
        // not be reached from a deck.
        EXPECT_LE(std::strlen(EntityTable[i].name), 8u);
        if (i > 0) {
            // Plain strcmp, because case matters here: "AElig" comes before "Aelig" since 'E'
            // (0x45) is below 'e' (0x65). Requiring strictly less also rules out duplicate names.
            EXPECT_LT(std::strcmp(EntityTable[i - 1].name, EntityTable[i].name), 0);
        }
        // Covers the first and last rows as well, where a wrong search bound would show. A row
        // with code 0 can't prove that it was found, since an unknown name gives 0 too.
        EXPECT_EQ(LookupEntity(EntityTable[i].name), EntityTable[i].code);
    }
    EXPECT_STREQ(EntityTable[0].name, "AElig");
    EXPECT_STREQ(EntityTable[ENTITY_COUNT - 1].name, "zwnj");
}

// A bare name, without '&' or ';', and the code LookupEntity must give for it. A code of 0 means
// that the name yields no character, whether it is known or not.
struct EntityValue {
    const char* name;
    uint16_t code;
};

class EntityValues : public ::testing::TestWithParam<EntityValue> {};

// Asks the table directly, with no input stream, so a failure here is in the table or its lookup
// and not in the reading of references.
TEST_P(EntityValues, Lookup) { EXPECT_EQ(LookupEntity(GetParam().name), GetParam().code) << GetParam().name; }

INSTANTIATE_TEST_SUITE_P(Table, EntityValues,
                         ::testing::Values(
                             /* standard values */
                             EntityValue{"nbsp", 0x00A0}, EntityValue{"eacute", 0x00E9}, EntityValue{"Omega", 0x03A9},
                             EntityValue{"hearts", 0x2665}, EntityValue{"zwnj", 0x200C}, EntityValue{"mdash", 0x2014},
                             EntityValue{"fnof", 0x0192}, EntityValue{"yuml", 0x00FF}, EntityValue{"AElig", 0x00C6},
                             /* the filter's own values for standard names */
                             EntityValue{"Prime", 0x0022}, EntityValue{"and", 0x00B7}, EntityValue{"circ", 0x005E},
                             EntityValue{"emsp", 0x0020}, EntityValue{"ensp", 0x0020}, EntityValue{"image", 0x0069},
                             EntityValue{"lang", 0x003C}, EntityValue{"loz", 0x2662}, EntityValue{"minus", 0x002D},
                             EntityValue{"or", 0x002B}, EntityValue{"prime", 0x0027}, EntityValue{"prop", 0x007E},
                             EntityValue{"rang", 0x003E}, EntityValue{"sdot", 0x00B7}, EntityValue{"sim", 0x007E},
                             EntityValue{"thinsp", 0x0020}, EntityValue{"tilde", 0x007E},
                             /* names beyond the standard set */
                             EntityValue{"Aelig", 0x00C6}, EntityValue{"apos", 0x0027}, EntityValue{"lowbar", 0x0097},
                             EntityValue{"vepsilon", 0x03AD}, EntityValue{"sung", 0x266A},
                             EntityValue{"dellip", 0x22F0}, EntityValue{"Upsi", 0x03A5}, EntityValue{"vtheta", 0x03D1},
                             /* known names that resolve to nothing */
                             EntityValue{"cong", 0}, EntityValue{"cos", 0}, EntityValue{"varrho", 0},
                             EntityValue{"dotfill", 0},
                             /* standard names left out, and case matters */
                             EntityValue{"euro", 0}, EntityValue{"Dagger", 0}, EntityValue{"oelig", 0},
                             EntityValue{"thetasym", 0}, EntityValue{"NBSP", 0}, EntityValue{"Nbsp", 0},
                             EntityValue{"", 0}, EntityValue{"zzzz", 0}, EntityValue{"AAAA", 0}));

/* ---- ReadEntityRef: the input is positioned after the '&' ---- */

struct NamedCase {
    const char* input; /* what follows the '&' */
    // 0 when the name gives no character; the text is still filled in then, as "foo bar" leaves
    // "&foo".
    uint16_t code;
    // Starts with the '&', although that was read before the call, and ends with ';' only if one
    // was consumed: "amp;x" leaves "&amp;", "amp x" leaves "&amp".
    const char* text;
    const char* next; /* the characters read afterwards */
};

// Holds no state; the cases come from the instantiation below, and each one gets its own fixture
// and buffer.
class NamedRefs : public ::testing::TestWithParam<NamedCase> {};

TEST_P(NamedRefs, Reads) {
    const NamedCase& c = GetParam();
    ProcFixture f(c.input);
    uint8_t text[1024];
    // With no zero in the buffer beforehand, the string comparison below depends on the reader
    // writing its own terminator.
    std::memset(text, 0xAB, sizeof text);
    EXPECT_EQ(ReadEntityRef(text, 1023, f.rec), c.code) << c.input;
    EXPECT_STREQ(reinterpret_cast<char*>(text), c.text) << c.input;
    // Must come after the read. Twenty is more than any case leaves unread, so the whole remainder
    // is compared and extra characters would show.
    EXPECT_EQ(Peek(f, 20), c.next) << c.input;
}

// A space right after the '&' is consumed and kept in the text ("& "), while a newline or '<'
// there stays in the input.
INSTANTIATE_TEST_SUITE_P(
    Named, NamedRefs,
    ::testing::Values(
        NamedCase{"amp;x", 0x26, "&amp;", "x"}, NamedCase{"amp x", 0x26, "&amp", " x"},
        NamedCase{"nbsp;", 0xA0, "&nbsp;", ""}, NamedCase{"nbsp x", 0xA0, "&nbsp", " x"},
        NamedCase{"NBSP;", 0, "&NBSP;", ""}, NamedCase{"Aelig;", 0xC6, "&Aelig;", ""},
        NamedCase{"AElig;", 0xC6, "&AElig;", ""}, NamedCase{"cos;", 0, "&cos;", ""},
        NamedCase{"foo bar", 0, "&foo", " bar"}, NamedCase{"foo<b>", 0, "&foo", "<b>"}, NamedCase{"foo", 0, "&foo", ""},
        /* names hold 8 characters: a ninth ends the name */
        NamedCase{"abcdefghij;", 0, "&abcdefgh", "ij;"}, NamedCase{"vepsilon;x", 0x3AD, "&vepsilon;", "x"},
        NamedCase{"vepsilonx;", 0x3AD, "&vepsilon", "x;"}, NamedCase{"vepsilon", 0x3AD, "&vepsilon", ""},
        /* the four short names end as soon as they are complete */
        NamedCase{"lt", 0x3C, "&lt", ""}, NamedCase{"ltx", 0x3C, "&lt", "x"}, NamedCase{"gt;", 0x3E, "&gt;", ""},
        NamedCase{"quot;'", 0x22, "&quot;", "'"}, NamedCase{"quotx", 0x22, "&quot", "x"},
        NamedCase{"ampere;", 0x26, "&amp", "ere;"}, NamedCase{"lta;", 0x3C, "&lt", "a;"},
        /* a space, ';' or the end right away */
        NamedCase{" x", 0, "& ", "x"}, NamedCase{"", 0, "&", ""}, NamedCase{";x", 0, "&;", "x"},
        NamedCase{"\nx", 0, "&", "\nx"}, NamedCase{"<p>", 0, "&", "<p>"}));

// A plain test can share this name because the parameterized suite is registered with its prefix,
// as Named/NamedRefs.
TEST(NamedRefs, TextIsCutAtItsSize) {
    ProcFixture f("abcdefghij;");
    uint8_t text[8];
    std::memset(text, 0xAB, sizeof text);
    // The size counts the '&' but not the final zero: 4 gives "&abc" and a zero in the fifth byte,
    // so a caller's buffer needs one byte more than the size it passes.
    EXPECT_EQ(ReadEntityRef(text, 4, f.rec), 0);
    EXPECT_STREQ(reinterpret_cast<char*>(text), "&abc");
    // Cutting the text doesn't shorten the read: 'a' to 'h' are consumed as the name although only
    // three of them were stored.
    EXPECT_EQ(Peek(f, 5), "ij;"); /* the ninth is still pushed back */
}

TEST(NamedRefs, NameCharactersKeepTheirLowByte) {
    /* Shift-JIS 0x8261 is one character; its low byte 0x61 is an 'a'. */
    ProcFixture f("\x82\x61mp;", 1160);
    uint8_t text[1024];
    // The low byte 'a' followed by "mp" makes the name "amp", hence 0x26.
    EXPECT_EQ(ReadEntityRef(text, 1023, f.rec), 0x26);
}

/* ---- ReadNumericRef: the input is positioned after "&#" ---- */

struct NumericCase {
    const char* input;
    // Only the characters gathered: neither the "&#" nor the closing ';' is in it, unlike the text
    // of a named reference.
    const char* text;
    // A ';' is consumed, and so is a space that comes first (" x" leaves "x"); after digits a
    // space stays, as "12 3" leaves " 3".
    const char* next;
};

class NumericRefs : public ::testing::TestWithParam<NumericCase> {};

TEST_P(NumericRefs, Reads) {
    const NumericCase& c = GetParam();
    ProcFixture f(c.input);
    uint8_t text[1024];
    std::memset(text, 0xAB, sizeof text);
    // No size is passed, so the buffer must have room for 1023 characters and a zero.
    ReadNumericRef(text, f.rec);
    EXPECT_STREQ(reinterpret_cast<char*>(text), c.text) << c.input;
    EXPECT_EQ(Peek(f, 20), c.next) << c.input;
}

// Hex digits are gathered without an 'x' in front as well, so "abc;" is read whole; what it is
// worth is left to NumericRefValue.
INSTANTIATE_TEST_SUITE_P(
    Numeric, NumericRefs,
    ::testing::Values(NumericCase{"65;x", "65", "x"}, NumericCase{"x41;", "x41", ""}, NumericCase{"0x41;", "0x41", ""},
                      NumericCase{"065", "065", ""}, NumericCase{"abc;", "abc", ""}, NumericCase{";x", "", "x"},
                      NumericCase{" x", "", "x"}, NumericCase{"", "", ""}, NumericCase{"12g", "12", "g"},
                      NumericCase{"12&#13;", "12", "&#13;"}, NumericCase{"12 3", "12", " 3"},
                      NumericCase{"g1", "", "g1"}, NumericCase{"XaF9;", "XaF9", ""}));

TEST(NumericRefs, GathersAtMost1023Characters) {
    // Of the 1500 digits 1023 are kept; the other 477 and the ';' must be consumed too, or they
    // would turn up as text before the 'z'.
    std::string digits(1500, '7');
    ProcFixture f(digits + ";z");
    uint8_t text[1024];
    ReadNumericRef(text, f.rec);
    EXPECT_EQ(std::strlen(reinterpret_cast<char*>(text)), 1023u);
    EXPECT_EQ(Peek(f, 5), "z"); /* the rest is read and dropped */
}

/* ---- the read loop's conversion ---- */

struct ValueCase {
    // In the form ReadNumericRef leaves it, with no "&#" or ';'.
    const char* text;
    // The low 16 bits of the number: 65601 is 0x10041 and gives 0x41, which is 65.
    uint16_t value;
};

class NumericValues : public ::testing::TestWithParam<ValueCase> {};

TEST_P(NumericValues, Converts) {
    // One 'x', a "0x", or an 'x' followed by "0x" selects hex; a second 'x' as in "xx41" gives 0.
    // Conversion stops at the first character that is not a digit of the base, so "12ab" gives 12,
    // and a leading zero does not mean octal.
    EXPECT_EQ(NumericRefValue(reinterpret_cast<const uint8_t*>(GetParam().text)), GetParam().value) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Conversion, NumericValues,
    ::testing::Values(ValueCase{"65", 65}, ValueCase{"065", 65}, ValueCase{"x41", 0x41}, ValueCase{"X41", 0x41},
                      ValueCase{"0x41", 0x41}, ValueCase{"0X41", 0x41}, ValueCase{"x0x41", 0x41},
                      ValueCase{"0x0X41", 0x41}, ValueCase{"xx41", 0}, ValueCase{"x", 0}, ValueCase{"0x", 0},
                      ValueCase{"abc", 0}, ValueCase{"12ab", 12}, ValueCase{"x12g4", 0x12}, ValueCase{"65601", 65},
                      ValueCase{"x10041", 0x41}, ValueCase{"xFFFF", 0xFFFF}, ValueCase{"0", 0}, ValueCase{"", 0},
                      ValueCase{"x0000000041", 0x41}, ValueCase{"00000000065", 65},
                      /* beyond 32 bits the conversion saturates */
                      ValueCase{"99999999999", 0xFFFF}, ValueCase{"x123456789", 0xFFFF}));

TEST(NumericValues, VeryLongReferenceDoesNotFail) {
    std::string zeros(1022, '0');
    // An 'x' and 1022 zeros make 1023 characters, the longest text ReadNumericRef can leave. The
    // temporary string lives until the end of the full expression, so its pointer is valid during
    // the call.
    EXPECT_EQ(NumericRefValue(reinterpret_cast<const uint8_t*>(("x" + zeros).c_str())), 0);
    // Leading zeros don't count towards saturation, and the last digit of a full-length text still
    // matters.
    EXPECT_EQ(NumericRefValue(reinterpret_cast<const uint8_t*>((zeros + "1").c_str())), 1);
    std::string nines(1023, '9');
    // A value far beyond 32 bits saturates, and its low 16 bits are 0xFFFF.
    EXPECT_EQ(NumericRefValue(reinterpret_cast<const uint8_t*>(nines.c_str())), 0xFFFF);
}

} // namespace
