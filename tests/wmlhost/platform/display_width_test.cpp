// Display widths: the C library's wcwidth, and the table made from it for
// systems without one, which must still agree with it on every code point.
#include <gtest/gtest.h>

#include <locale.h>
#include <wchar.h>

#include <string>

#include "wmlhost/platform/platform.h"
#include "wmlhost/platform/width_table.h"

namespace {

TEST(DisplayWidth, TheTableIsWhatWcwidthSays) {
    locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    if (utf8 == static_cast<locale_t>(0)) GTEST_SKIP() << "no C.UTF-8 locale: wcwidth cannot say";
    freelocale(utf8);
    // One failure per stretch that disagrees, not one per code point: a
    // newer glibc moves whole blocks (then run tools/gen_width_table.py).
    std::string differ;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        unsigned table = platform::TableWidth(c), library = platform::DisplayWidth(c);
        if (table != library && differ.size() < 400) differ += std::to_string(c) + " ";
    }
    EXPECT_EQ(differ, "") << "code points (decimal) where the table and wcwidth differ";
    // Past Unicode the table's one column.
    EXPECT_EQ(platform::DisplayWidth(0x110000), 1u);
}

TEST(DisplayWidth, TheWidthsTextNeeds) {
    const struct {
        char32_t c;
        unsigned width;
    } cases[] = {
        {U'a', 1},   {U'~', 1},   {0x00E9, 1}, {0x0301, 0},  {0x200B, 0}, {0x4E2D, 2}, {0xAC00, 2},
        {0xFF21, 2}, {0xFF71, 1}, {0x3000, 2}, {0x1F680, 2}, {0x2705, 2}, {0x263A, 1}, {0x20000, 2},
        {0x0378, 1}, {0xD800, 1}, {0xFE0F, 0}, {0x1100, 2},  {0x1160, 0}, {0x0410, 1}, {0x05D0, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::DisplayWidth(c.c), c.width) << std::hex << static_cast<uint32_t>(c.c);
        EXPECT_EQ(platform::TableWidth(c.c), c.width) << std::hex << static_cast<uint32_t>(c.c);
    }
}

} // namespace
