// Widths, wrapping and table columns of the text layout.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "wmlhost/text/text_layout.h"

namespace {

const Alignment L = Alignment::LEFT, C = Alignment::CENTER, R = Alignment::RIGHT;

struct ParagraphCase {
    const char* what;
    std::u32string text;
    size_t width;
    Alignment alignment;
    std::vector<std::u32string> lines;
};

/* Each paragraph laid out, wrapping or (wrap false) as a nowrap paragraph. */
void ExpectParagraphs(const std::vector<ParagraphCase>& cases, bool wrap) {
    for (const auto& c : cases) EXPECT_EQ(LayoutParagraph(c.text, c.width, c.alignment, wrap), c.lines) << c.what;
}

TEST(TextLayout, DisplayWidths) {
    const struct {
        std::u32string text;
        size_t width;
    } cases[] = {
        {U"abc", 3},         {U"日本語", 6}, {U"한국어", 6}, {U"ｱｲ", 2}, // half-width kana are narrow
        {U"ＡＢ", 4},                                                    // full-width Latin is wide
        {U"e\u0301", 1},                                                 // a combining accent takes no column
        {U"a\u200Bb", 2},                                                // nor does a zero width space
        {U"🚀✅", 4},                                                      // emoji take two, as the terminal draws them
        {U"☺", 1},                                                       // an older symbol only one
        {U"\U000E0001x", 1},                                             // a tag character none
        {U"a\tb", 9},                                                    // a tab runs to the next stop of eight
        {U"\u0378", 1},                                                  // unassigned: one, as a terminal shows a box
    };
    for (const auto& c : cases) EXPECT_EQ(TextWidth(c.text), c.width) << c.width;
}

TEST(TextLayout, ParagraphsWrapAtSpacesAndAlign) {
    ExpectParagraphs(
        {
            {"fits", U"one two three", 13, L, {U"one two three"}},
            {"wraps", U"one two three", 12, L, {U"one two", U"three"}},
            {"spaces inside a line stay", U"a  b   c d", 6, L, {U"a  b", U"c d"}},
            {"the indent stays", U"  one two", 7, L, {U"  one", U"two"}},
            {"a long word stands whole",
             U"go http://example.com/long now",
             10,
             L,
             {U"go", U"http://example.com/long", U"now"}},
            {"wide characters count two", U"日本語 テキスト です", 10, L, {U"日本語", U"テキスト", U"です"}},
            {"and fill the line exactly", U"日本語 です", 11, L, {U"日本語 です"}},
            {"emoji count two", U"🚀🚀 ✅ go", 6, L, {U"🚀🚀", U"✅ go"}},
            {"combining marks count none", U"cafe\u0301 cafe\u0301", 9, L, {U"cafe\u0301 cafe\u0301"}},
            {"a line feed breaks", U"a\nb c", 10, L, {U"a", U"b c"}},
            {"tabs kept where the line fits", U"a\tb", 9, L, {U"a\tb"}},
            {"tabs are blanks where it breaks", U"a\tbcdefgh", 8, L, {U"a", U"bcdefgh"}},
            {"or where a tab stop would pass it", U"a\tb", 8, L, {U"a b"}},
            {"centred", U"ab", 7, C, {U"  ab"}},
            {"centred, odd room to the right", U"abc", 6, C, {U" abc"}},
            {"centred lines each", U"one two three", 9, C, {U" one two", U"  three"}},
            {"centred wide characters", U"日本", 8, C, {U"  日本"}},
            {"centred loses its outer spaces", U"  ab  ", 6, C, {U"  ab"}},
            {"right", U"one two three", 9, R, {U"  one two", U"    three"}},
            {"right, a word too long", U"abcdefghij", 6, R, {U"abcdefghij"}},
            {"right emoji", U"✅", 4, R, {U"  ✅"}},
            {"width 0: as it is", U"  one  two   ", 0, C, {U"  one  two   "}},
            {"width 0 still breaks at line feeds", U"a\nb", 0, L, {U"a", U"b"}},
            {"empty", U"", 10, L, {U""}},
            {"only spaces", U"   ", 2, R, {U""}},
        },
        true);
}

TEST(TextLayout, NowrapLinesAreAlignedWhenTheyFitAndOtherwiseWhole) {
    ExpectParagraphs(
        {
            {"too wide: one line", U"one two three", 7, L, {U"one two three"}},
            {"too wide, centred: flush left", U"one two three", 7, C, {U"one two three"}},
            {"fits: aligned as ever", U"ab", 6, R, {U"    ab"}},
            {"fits, centred", U"ab cd", 9, C, {U"  ab cd"}},
            {"each piece of its own", U"a b c d e\nf", 5, R, {U"a b c d e", U"    f"}},
            {"the indent of a piece too wide stays", U"  one two three", 7, L, {U"  one two three"}},
            {"its tabs are blanks", U"one\ttwo three", 7, L, {U"one two three"}},
            {"wide characters", U"日本語 テキスト", 8, L, {U"日本語 テキスト"}},
            {"width 0 as ever", U"a b", 0, C, {U"a b"}},
            {"empty", U"", 4, L, {U""}},
        },
        false);
}

/* The short way for printable ASCII against the way every character is
** measured: the same lines, place for place, on a paragraph laid out in
** every alignment, wrapping and not, in widths around its words. */
void ExpectSameAsMeasured(const std::u32string& text, size_t width) {
    std::vector<LaidLine> fast, measured;
    for (Alignment a : {L, C, R})
        for (bool wrap : {true, false}) {
            LayoutParagraph(text, width, a, fast, wrap);
            LayoutParagraphMeasured(text, width, a, measured, wrap);
            ASSERT_EQ(fast.size(), measured.size()) << "width " << width << " wrap " << wrap;
            for (size_t k = 0; k < fast.size(); ++k) {
                const LaidLine &f = fast[k], &m = measured[k];
                EXPECT_TRUE(f.start == m.start && f.length == m.length && f.pad == m.pad && f.blankTabs == m.blankTabs)
                    << "line " << k << " width " << width << " wrap " << wrap << ": {" << f.start << "," << f.length
                    << "," << f.pad << "," << f.blankTabs << "} against {" << m.start << "," << m.length << "," << m.pad
                    << "," << m.blankTabs << "}";
            }
        }
}

TEST(TextLayout, PrintableAsciiTakesTheShortWayToTheSameLines) {
    const std::u32string cases[] = {
        U"",
        U" ",
        U"   ",
        U"a",
        U"one two three",
        U"  indented words here",
        U"trailing blanks   ",
        U"a  b   c    d",
        U"http://example.com/a/long/address then more",
        U"ab cd ef gh ij kl mn",
        U"~!@#$%^&*() {}|:<>? `-=[]\\;',./",
        // Just outside printable ASCII: each must take the measured way.
        U"one\ttwo three four",
        U"one two\nthree four",
        U"del\x7F here and there",
        U"\x1F control here",
        U"wide \u65E5\u672C\u8A9E here",
        U"cafe\u0301 cafe\u0301 cafe\u0301",
        U"\u00A0no break space here",
    };
    for (const auto& text : cases)
        for (size_t width = 1; width <= text.size() + 2; ++width) ExpectSameAsMeasured(text, width);

    // Paragraphs of words and runs of blanks at random, in random widths.
    std::mt19937 rng(24);
    for (int round = 0; round < 3000; ++round) {
        std::u32string text;
        size_t pieces = rng() % 12, blankFirst = rng() % 2;
        for (size_t k = 0; k < pieces; ++k) {
            bool blank = (k + blankFirst) % 2 == 0;
            text.append(1 + rng() % (blank ? 3 : 9), blank ? U' ' : static_cast<char32_t>(U'a' + k));
        }
        ExpectSameAsMeasured(text, 1 + rng() % 24);
    }
}

TEST(TextLayout, WrappingAtSpacesAndCuttingLongWords) {
    EXPECT_EQ(WrapText(U"one two three", 7), (std::vector<std::u32string>{U"one two", U"three"}));
    EXPECT_EQ(WrapText(U"  padded  ", 20), (std::vector<std::u32string>{U"padded"}));
    EXPECT_EQ(WrapText(U"abcdefgh", 3), (std::vector<std::u32string>{U"abc", U"def", U"gh"}));
    EXPECT_EQ(WrapText(U"a\nb c", 10), (std::vector<std::u32string>{U"a", U"b c"}));
    EXPECT_EQ(WrapText(U"日本語です", 4), (std::vector<std::u32string>{U"日本", U"語で", U"す"}));
    EXPECT_EQ(WrapText(U"", 5), (std::vector<std::u32string>{U""}));
    EXPECT_EQ(WrapText(U"ab", 0), (std::vector<std::u32string>{U"a", U"b"}));
}

TEST(TextLayout, ColumnsKeepTheMeasuredProportions) {
    // Just wide enough for the content, in the proportions of the measures.
    EXPECT_EQ(ColumnWidths({1500, 1500}, {1, 1}, 78), (std::vector<size_t>{1, 1}));
    EXPECT_EQ(ColumnWidths({3000, 1000}, {1, 4}, 78), (std::vector<size_t>{12, 4}));
    EXPECT_EQ(ColumnWidths({1000, 2000, 1000}, {5, 3, 2}, 78), (std::vector<size_t>{5, 10, 5}));
    // An unmeasured column takes its content's width.
    EXPECT_EQ(ColumnWidths({1000, 0}, {3, 7}, 78), (std::vector<size_t>{3, 7}));
    EXPECT_EQ(ColumnWidths({}, {3, 7}, 78), (std::vector<size_t>{3, 7}));
    // Too wide for the line but all content fits: the line is shared in
    // proportion, and no column gets less than its content (here an image
    // the measure did not see).
    EXPECT_EQ(ColumnWidths({1215, 14}, {17, 12}, 78), (std::vector<size_t>{64, 12}));
    EXPECT_EQ(ColumnWidths({1000, 1000}, {40, 18}, 60), (std::vector<size_t>{40, 18}));
    // Content that cannot fit: no column wider than its content, and the
    // room it leaves goes to the others.
    EXPECT_EQ(ColumnWidths({1000, 1000}, {40, 20}, 60), (std::vector<size_t>{38, 20}));
    EXPECT_EQ(ColumnWidths({1000, 3000}, {100, 10}, 42), (std::vector<size_t>{30, 10}));
    EXPECT_EQ(ColumnWidths({1000, 1000, 2000}, {100, 100, 100}, 44), (std::vector<size_t>{10, 10, 20}));
    // Each keeps up to half an even share even when its measure is tiny.
    EXPECT_EQ(ColumnWidths({100, 9900}, {30, 100}, 42), (std::vector<size_t>{10, 30}));
    EXPECT_EQ(ColumnWidths({1, 1, 1}, {50, 50, 50}, 5), (std::vector<size_t>{1, 1, 1}));
    // Nothing measured: shared by content.
    EXPECT_EQ(ColumnWidths({}, {90, 30}, 42), (std::vector<size_t>{30, 10}));
}

TEST(TextLayout, TablesAreAlignedColumns) {
    std::vector<std::vector<std::u32string>> rows = {
        {U"1:1", U"one two three"},
        {U"2:1 long", U""},
        {U"", U"  "}, // empty rows are left out
        {U"日本", U"x"},
    };
    // Measured 1:2; the first column's content needs 8, so the second is 16.
    std::u32string t = LayoutTable(rows, {1000, 2000}, 78);
    EXPECT_EQ(t, U"1:1       one two three\n"
                 U"2:1 long\n"
                 U"日本      x\n");
    // Squeezed into 12 columns: widths 3 and 7, and the cells wrap.
    EXPECT_EQ(LayoutTable(rows, {1000, 2000}, 12), U"1:1  one two\n"
                                                   U"     three\n"
                                                   U"2:1\n"
                                                   U"lon\n"
                                                   U"g\n"
                                                   U"日   x\n"
                                                   U"本\n");
    EXPECT_EQ(LayoutTable({}, {}, 78), U"");
}

} // namespace
