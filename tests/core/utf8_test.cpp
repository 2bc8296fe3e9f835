/*
** utf8_test.cpp: which byte sequences are well-formed UTF-8, and the
** widening of a string to UTF-16 that keeps every other byte as it is.
*/
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/utf8.h"

using namespace wml;

namespace {

// Returns just the units written before the terminator; max counts units and leaves the terminator
// out.
std::vector<uint16_t> Widen(const std::string& bytes, size_t max = 64) {
    // One slot more than max leaves room for the terminator, and the nonzero filler makes the
    // check below fail unless a zero was really written at out[n].
    std::vector<uint16_t> out(max + 1, 0xAAAA);
    // No length is passed, so the zero that ends c_str() is what marks the end of the input.
    size_t n = WidenUtf8(reinterpret_cast<const uint8_t*>(bytes.c_str()), out.data(), max);
    EXPECT_EQ(out[n], 0) << "terminated";
    out.resize(n);
    return out;
}

// An ill-formed byte becomes one unit of the same value, and reading resumes at the next byte: in
// C3 C3 A9 the first C3 stays 0xC3, then C3 A9 gives 0x00E9.
TEST(Utf8, WellFormedSequencesAndEveryKindOfIllFormedInput) {
    const struct {
        const char* what;
        // A hex escape swallows any hex digits after it, so a literal 'b' or 'c' behind one must
        // start a new string piece.
        std::string in;
        std::vector<uint16_t> out;
    } cases[] = {
        {"ASCII", "Ab~", {'A', 'b', '~'}},
        {"two bytes, lowest and highest", "\xC2\x80\xDF\xBF", {0x0080, 0x07FF}},
        {"Cyrillic", "\xD0\x9F\xD1\x80", {0x041F, 0x0440}},
        {"three bytes", "\xE0\xA0\x80\xE3\x81\x82\xEF\xBF\xBD", {0x0800, 0x3042, 0xFFFD}},
        {"last before the surrogates, first after", "\xED\x9F\xBF\xEE\x80\x80", {0xD7FF, 0xE000}},
        {"four bytes as a surrogate pair", "\xF0\x9F\x98\x80", {0xD83D, 0xDE00}},
        {"the highest code point", "\xF4\x8F\xBF\xBF", {0xDBFF, 0xDFFF}},
        {"lone continuation bytes", "\x80\xBF", {0x80, 0xBF}},
        {"overlong two bytes", "\xC0\xAF\xC1\xBF", {0xC0, 0xAF, 0xC1, 0xBF}},
        {"overlong three bytes", "\xE0\x9F\xBF", {0xE0, 0x9F, 0xBF}},
        {"overlong four bytes", "\xF0\x8F\xBF\xBF", {0xF0, 0x8F, 0xBF, 0xBF}},
        {"a surrogate", "\xED\xA0\x80", {0xED, 0xA0, 0x80}},
        {"above U+10FFFF", "\xF4\x90\x80\x80", {0xF4, 0x90, 0x80, 0x80}},
        {"lead bytes that lead nothing", "\xF5\x80\xFF", {0xF5, 0x80, 0xFF}},
        {"cut off by the end", "a\xE3\x81", {'a', 0xE3, 0x81}},
        {"cut off by the next character",
         "\xE3\x81"
         "b\xF0\x9F\x98"
         "c",
         {0xE3, 0x81, 'b', 0xF0, 0x9F, 0x98, 'c'}},
        {"a good sequence right after a bad lead", "\xC3\xC3\xA9", {0xC3, 0x00E9}},
    };
    for (const auto& c : cases) EXPECT_EQ(Widen(c.in), c.out) << c.what;
}

TEST(Utf8, TheLimitNeverSplitsAPair) {
    const std::string smiles = "\xF0\x9F\x98\x80\xF0\x9F\x98\x80";
    // The first pair takes two of the three units; the second needs two, so the last stays unused.
    EXPECT_EQ(Widen(smiles, 3), (std::vector<uint16_t>{0xD83D, 0xDE00}));
    EXPECT_EQ(Widen(smiles, 1), (std::vector<uint16_t>{}));
    EXPECT_EQ(Widen("abc", 2), (std::vector<uint16_t>{'a', 'b'}));
}

} // namespace
