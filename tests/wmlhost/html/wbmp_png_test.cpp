// WBMP read from small files of our own, and written back as PNG: every
// picture that reads is decoded again with libpng and compared pixel by
// pixel with the picture it was drawn from; every file that does not read
// says why, whatever is missing from it.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/wmlhost/html/wbmp_fixtures.h"
#include "wmlhost/html/png_writer.h"
#include "wmlhost/html/wbmp.h"

#if WML_HAVE_PNG
#  include <png.h>
#endif

namespace {

// Tests the WBMP reader and the PNG writer against pictures given as functions of x and y, so the
// expected pixels depend on neither. FileOf turns a Drawn into file bytes; ReadWbmp must give back
// the same size and pixels, and WriteBilevelPng followed by DecodePng must give them once more.
// Malformed files and an inconsistent bitmap have to fail with a message. The writer tests depend
// on WML_HAVE_PNG: without libpng, a single test checks that the writer refuses.
struct Drawn {
    const char* what;
    uint32_t width, height;
    std::function<bool(uint32_t x, uint32_t y)> white;
};

const std::vector<Drawn>& Pictures() {
    // The sizes matter more than the patterns: widths 1, 9 and 13 leave unused bits at the end of
    // each row, and 200 does not fit in seven bits, so the header holds it as 0x81 0x48 (1 * 128 +
    // 72).
    static const std::vector<Drawn> kPictures = {
        {"all black", 16, 4, [](uint32_t, uint32_t) { return false; }},
        {"all white", 16, 4, [](uint32_t, uint32_t) { return true; }},
        {"one pixel", 1, 1, [](uint32_t, uint32_t) { return true; }},
        {"odd width 9, a checkerboard", 9, 3, [](uint32_t x, uint32_t y) { return (x + y) % 2 == 0; }},
        {"odd width 13, a diagonal", 13, 13, [](uint32_t x, uint32_t y) { return x == y; }},
        {"a column", 1, 7, [](uint32_t, uint32_t y) { return y % 3 == 0; }},
        {"width 200 (a two-byte number)", 200, 2, [](uint32_t x, uint32_t) { return x % 7 == 0; }},
    };
    return kPictures;
}

std::string FileOf(const Drawn& d, std::string padding = std::string()) {
    return WbmpFile(d.width, d.height, d.white) + padding;
}

TEST(Wbmp, ReadsWhatWasDrawn) {
    for (const Drawn& d : Pictures()) {
        // Bytes after the last row are not part of the picture.
        for (const std::string& tail : {std::string(), std::string("\x01\xFF", 2)}) {
            Bilevel image;
            std::string error;
            ASSERT_TRUE(ReadWbmp(FileOf(d, tail), &image, &error)) << d.what << ": " << error;
            EXPECT_EQ(image.width, d.width) << d.what;
            EXPECT_EQ(image.height, d.height) << d.what;
            // Must hold before the loops below, which index rows without a check of their own.
            ASSERT_EQ(image.rows.size(), image.RowBytes() * d.height) << d.what;
            for (uint32_t y = 0; y < d.height; ++y)
                for (uint32_t x = 0; x < d.width; ++x) {
                    uint8_t byte = static_cast<uint8_t>(image.rows[y * image.RowBytes() + x / 8]);
                    // The leftmost pixel is the top bit: x = 9 is in the row's second byte, at
                    // shift 7 - 1 = 6. A set bit is white.
                    bool white = ((byte >> (7 - x % 8)) & 1u) != 0;
                    EXPECT_EQ(white, d.white(x, y)) << d.what << " at " << x << "," << y;
                }
        }
    }
}

TEST(Wbmp, RefusesWhatIsNoTypeZeroPicture) {
    // Four header bytes (two zeros, 13 and 3) and 3 rows of 2 bytes make 10. The cases below cut
    // this to 9 bytes for a short last row, and to 4 for a header with no rows.
    std::string good = WbmpFile(13, 3, [](uint32_t x, uint32_t) { return x % 2 == 0; }); /* 2 bytes a row */
    struct Bad {
        const char* what;
        std::string bytes;
        // Only a part of the message, so each case pins the reason for the refusal and not the
        // full wording.
        const char* says;
    };
    // Lengths are given explicitly where the bytes hold a zero, as a plain literal would end
    // there. The case over the limit also fixes kWbmpSideMax at 16384 through its "16385x1". The
    // huge one is within the limit but has 1 byte where 16384 rows of 2048 are needed.
    const Bad kBad[] = {
        {"empty", "", "no header"},
        {"only the type", std::string(1, '\0'), "truncated"},
        {"no height", std::string("\0\0\x0D", 3), "truncated"},
        {"a width that never ends", std::string("\0\0\x81\x81\x81\x81\x81", 7), "truncated"},
        {"the last row short", good.substr(0, good.size() - 1), "truncated"},
        {"no rows at all", good.substr(0, 4), "(0 bytes of the 6 its 13x3 pixels need)"},
        {"type 1", std::string("\x01\0\x08\x01\xFF", 5), "type 1"},
        {"extension headers", std::string("\0\x80\x08\x01\xFF", 5), "extension"},
        {"width 0", std::string("\0\0\0\x01", 4), "0x1 pixels"},
        {"height 0", std::string("\0\0\x01\0", 4), "1x0 pixels"},
        {"a side over the limit", WbmpHeader(kWbmpSideMax + 1, 1), "16385x1"},
        {"huge sides, few bytes", WbmpHeader(kWbmpSideMax, kWbmpSideMax) + "\xFF", "truncated"},
    };
    for (const Bad& b : kBad) {
        Bilevel image;
        std::string error;
        EXPECT_FALSE(ReadWbmp(b.bytes, &image, &error)) << b.what;
        EXPECT_NE(error.find(b.says), std::string::npos) << b.what << ": " << error;
    }
}

#if WML_HAVE_PNG

TEST(PngWriter, DecodesBackToTheSamePixels) {
    ASSERT_TRUE(PngWriterAvailable());
    for (const Drawn& d : Pictures()) {
        Bilevel image;
        std::string error, png;
        ASSERT_TRUE(ReadWbmp(FileOf(d), &image, &error)) << d.what << ": " << error;
        ASSERT_TRUE(WriteBilevelPng(image, &png, &error)) << d.what << ": " << error;
        // Decoding goes through libpng and not our own code, so a mistake in the writer can't
        // cancel itself out.
        DecodedPng back = DecodePng(png);
        ASSERT_TRUE(back.ok) << d.what << ": " << back.error;
        EXPECT_EQ(back.width, d.width) << d.what;
        EXPECT_EQ(back.height, d.height) << d.what;
        // The pixels come back as a byte each whatever the file holds, so the depth is checked
        // separately, from the file's own header.
        EXPECT_EQ(back.bitDepth, 1) << d.what; /* stays one bit a pixel */
        // Widened to size_t before multiplying, so the product is not worked out in 32 bits.
        ASSERT_EQ(back.grey.size(), size_t{d.width} * d.height) << d.what;
        for (uint32_t y = 0; y < d.height; ++y)
            for (uint32_t x = 0; x < d.width; ++x)
                EXPECT_EQ(back.grey[y * d.width + x], d.white(x, y) ? 255 : 0) << d.what << " at " << x << "," << y;
    }
}

TEST(PngWriter, RefusesAnInconsistentBitmap) {
    Bilevel image;
    image.width = 9;
    image.height = 2;
    // A width of 9 takes 2 bytes a row, and there are 2 rows.
    image.rows = std::string(3, '\0'); /* 4 bytes are needed */
    // Filled beforehand to show that a refused write leaves the caller's string alone.
    std::string png = "kept", error;
    EXPECT_FALSE(WriteBilevelPng(image, &png, &error));
    EXPECT_EQ(png, "kept");
    EXPECT_FALSE(error.empty());
}

#else

// The refusal must name the missing library, so that it can't be taken for a complaint about the
// empty image.
TEST(PngWriter, ThisBuildHasNone) {
    Bilevel image;
    std::string png, error;
    EXPECT_FALSE(PngWriterAvailable());
    EXPECT_FALSE(WriteBilevelPng(image, &png, &error));
    EXPECT_NE(error.find("without libpng"), std::string::npos) << error;
}

#endif

} // namespace
