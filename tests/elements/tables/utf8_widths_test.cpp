// In the UTF-8 mode a table's columns are measured by characters: the
// bytes that continue a sequence (0x80-0xBF) add no width, so a character
// of two, three or four bytes is as wide as any one character outside
// ASCII. Each case is read straight, cut by the input buffer at every byte
// and stopped at every break.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/three_ways.h"

namespace {

/* The row and cell descriptions of a one-row table of two cells. */
Lines Widths(const std::string& first, const std::string& second, bool utf8) {
    DriveOptions options;
    options.utf8 = utf8;
    const ThreeWays r = ReadThreeWays("<wml><card>",
                                      "<table columns=2><tr><td>" + first + "</td><td>" + second + "</td></tr></table>",
                                      "</card></wml>", options);
    EXPECT_EQ(r.mismatch, "") << first;
    Lines w = Starting(r.straight, "SOTableRowDescribe");
    for (const std::string& l : Starting(r.straight, "SOTableCellDescribe")) w.push_back(l);
    return w;
}

TEST(Utf8Widths, ACharacterIsOneWidthWhateverItsBytes) {
    /* Two characters outside ASCII, read as single bytes: the width to match. */
    const Lines latin = Widths("x\xe9\xe9", "\xe9", false);
    struct Case {
        const char* name;
        std::string first, second;
    };
    const Case cases[] = {
        {"two-byte Cyrillic", "x\xd0\xb4\xd0\xb4", "\xd0\xb4"},
        {"three-byte CJK", "x\xe4\xb8\xad\xe4\xb8\xad", "\xe4\xb8\xad"},
        {"four-byte emoji", "x\xf0\x9f\x99\x82\xf0\x9f\x99\x82", "\xf0\x9f\x99\x82"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Widths(c.first, c.second, true), latin);
        /* Without the mode the same bytes are each a character, wider. */
        EXPECT_NE(Widths(c.first, c.second, false), latin);
    }
}

} // namespace
