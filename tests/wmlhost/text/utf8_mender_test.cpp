// The UTF-8 mender on the characters the filter makes of UTF-8 bytes under
// its plain type (made here with the filter's own table for the bytes
// 0x80-0x9F): every code point comes back, a sequence cut short by a
// dropped byte becomes U+FFFD once the text reads as UTF-8, Latin-1 and
// ill-formed bytes stay as they are, and attribute values cut to eight bits
// are mended as far as they can be told apart from Latin-1.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/decoder.h"
#include "wmlhost/text/code_converter.h"
#include "wmlhost/text/utf8_mender.h"

namespace {

bool Dropped(uint8_t b) { return b >= 0x80 && b <= 0x9F && C1Table[b - 0x80] == 0; }

/* The characters the filter hands on for bytes under its plain type: one
** per byte, 0x80-0x9F through its table, nothing for a byte without value;
** an attribute value keeps the low eight bits of each. */
std::u32string FromFilter(const std::string& bytes, ByteForm form) {
    std::u32string out;
    for (char ch : bytes) {
        uint8_t b = static_cast<uint8_t>(ch);
        char32_t c = b >= 0x80 && b <= 0x9F ? char32_t{C1Table[b - 0x80]} : char32_t{b};
        if (c == 0) continue;
        out += form == ByteForm::VALUE ? (c & 0xFFu) : c;
    }
    return out;
}

std::u32string Mend(Utf8Mender& m, const std::u32string& chars, ByteForm form = ByteForm::TEXT) {
    std::u32string out;
    for (char32_t c : chars) m.Add(c, form, out);
    m.Flush(out);
    return out;
}

/* Bytes through the filter and back through a mender, as UTF-8. */
std::string RoundTrip(Utf8Mender& m, const std::string& bytes, ByteForm form = ByteForm::TEXT) {
    return ToUtf8(Mend(m, FromFilter(bytes, form), form));
}

std::string Utf8Of(char32_t c) { return ToUtf8(std::u32string(1, c)); }

/* text between an 'a' and a 'b'. */
std::string Framed(const std::string& text) {
    std::string s(1, 'a');
    s.append(text);
    s.push_back('b');
    return s;
}

/* A mender that has already seen a little UTF-8 text. */
Utf8Mender Primed() {
    Utf8Mender m;
    Mend(m, FromFilter("Дом и вода", ByteForm::TEXT));
    return m;
}

TEST(Utf8Mender, TextComesBackWhole) {
    const struct {
        const char* text;
    } kCases[] = {
        {"Дельта Delta"},             // Д is 0xD0 0x94, whose 0x94 arrives as U+201D
        {"Съешь же ещё булок"},       // 0x8A 0x88 0x8C 0x89 0x91 0x83 all through the table
        {"中文 테스트"},              // three-byte sequences
        {"smile 🙂, monkey 🙈!"},     // four-byte sequences beyond the BMP
        {"ф Δ № 的 ™"},               // 0x84 or 0x94 after each, taken the likelier way
        {"«Ελληνικά» и עברית"},       // Greek and Hebrew
    };
    for (const auto& c : kCases) {
        Utf8Mender m;
        EXPECT_EQ(RoundTrip(m, c.text), c.text);
    }
}

TEST(Utf8Mender, EveryCodePointComesBackOrBreaksWhereAByteWasDropped) {
    for (char32_t cp = 0x80; cp <= 0x10FFFF; cp += cp < 0x10000 ? 1 : 37) {
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        std::string enc = Utf8Of(cp);
        bool dropped = false, quote = false;
        for (size_t k = 1; k < enc.size(); ++k) {
            uint8_t b = static_cast<uint8_t>(enc[k]);
            dropped = dropped || Dropped(b);
            quote = quote || b == 0x84 || b == 0x94;
        }
        Utf8Mender m = Primed();
        std::string got = RoundTrip(m, Framed(enc));
        std::u32string left = FromFilter(enc, ByteForm::TEXT);
        if (left.size() == 1 && enc.size() > 2) {
            // Only the lead of a longer sequence is left: it may as well be
            // a reference, and stays.
            ASSERT_EQ(got, Framed(ToUtf8(left))) << std::hex << static_cast<uint32_t>(cp);
        } else if (dropped) {
            ASSERT_EQ(got, Framed("\xEF\xBF\xBD")) << std::hex << static_cast<uint32_t>(cp);
        } else if (!quote) {
            ASSERT_EQ(got, Framed(enc)) << std::hex << static_cast<uint32_t>(cp);
        } else {
            // 0x84 and 0x94 arrive alike: the character or its twin with the
            // other byte, never anything else.
            ASSERT_EQ(got.size(), enc.size() + 2) << std::hex << static_cast<uint32_t>(cp);
            for (size_t k = 0; k < enc.size(); ++k) {
                uint8_t want = static_cast<uint8_t>(enc[k]), have = static_cast<uint8_t>(got[k + 1]);
                bool same = want == have || ((want == 0x84 || want == 0x94) && (have == 0x84 || have == 0x94));
                ASSERT_TRUE(same) << std::hex << static_cast<uint32_t>(cp);
            }
        }
    }
}

TEST(Utf8Mender, AByteDroppedMidWordLeavesOneReplacementForItsCharacter) {
    // с and р are 0xD1 0x81 and 0xD1 0x80, whose second bytes the filter drops.
    Utf8Mender m;
    EXPECT_EQ(RoundTrip(m, "сыр и хлеб"), "\xEF\xBF\xBDы\xEF\xBF\xBD и хлеб");
    // Three- and four-byte sequences: 日本語 loses 語 (0xE8 0xAA 0x9E), the
    // grinning face its last byte 0x80.
    EXPECT_EQ(RoundTrip(m, "日本語 😀."), "日本\xEF\xBF\xBD \xEF\xBF\xBD.");
}

TEST(Utf8Mender, ALoneBrokenPieceWaitsForTheDeckToReadAsUtf8) {
    // А (0xD0 0x90) alone: nothing yet says the text is UTF-8.
    Utf8Mender m;
    EXPECT_EQ(RoundTrip(m, "А"), "\u00D0");
    EXPECT_EQ(RoundTrip(m, "Привет"), "П\xEF\xBF\xBDивет");
    EXPECT_EQ(RoundTrip(m, "А"), "\xEF\xBF\xBD");

    // A deck whose high bytes are mostly no UTF-8 keeps them.
    Utf8Mender latin;
    for (const char* word : {"\xF6", "\xFC", "\xF8", "\xBF"}) RoundTrip(latin, word);
    EXPECT_EQ(RoundTrip(latin, "\xD1\x85 \xD1\x85"), "х х"); // well-formed is well-formed
    EXPECT_EQ(RoundTrip(latin, "\xD0"), "\u00D0");

    // So does one with many pieces that only look broken.
    Utf8Mender accents;
    for (int k = 0; k < 8; ++k) RoundTrip(accents, "caf\xE9");
    RoundTrip(accents, "\xD1\x85");
    RoundTrip(accents, "\xD1\x85");
    EXPECT_EQ(RoundTrip(accents, "caf\xE9"), "caf\u00E9");
}

TEST(Utf8Mender, Latin1AndIllFormedBytesStayAsTheyAre) {
    // A Latin-1 deck, run after run, with the table's punctuation.
    const char* kLatin1[] = {
        "Sm\xF8rbr\xF8" "d p\xE5 \xE9n gang, \xABtr\xE8s\xBB \xF7 2",
        "l\x92\xE9t\xE9 \x93" "chaud\x94\x85 \x80\x9E",
        "Caf\xE9 cr\xE8me \xE0 la fran\xE7" "aise",
    };
    Utf8Mender latin;
    for (const char* bytes : kLatin1) {
        std::u32string chars = FromFilter(bytes, ByteForm::TEXT);
        EXPECT_EQ(ToUtf8(Mend(latin, chars)), ToUtf8(chars)) << bytes;
    }
    // Ill-formed bytes, even in a deck that reads as UTF-8.
    const char* kIllFormed[] = {
        "\xC1\xBF \xE0\x9F\xBF \xED\xA0\xB0 \xF4\xA0\xA0\xA0 \xF5\xA1\xA1\xA1", // overlong, surrogate, too large
        "\xE0x \xE0",                                                       // 0xE0 cannot lose its second byte
        "\xA0\xA9\xBB",                                                     // followers with nothing to follow
    };
    for (const char* bytes : kIllFormed) {
        Utf8Mender m = Primed();
        std::u32string chars = FromFilter(bytes, ByteForm::TEXT);
        EXPECT_EQ(ToUtf8(Mend(m, chars)), ToUtf8(chars)) << bytes;
    }
    // 0xE0 with a second byte that fits is a sequence short of its third.
    Utf8Mender m = Primed();
    EXPECT_EQ(RoundTrip(m, "\xE0\xA5"), "\xEF\xBF\xBD");
}

TEST(Utf8Mender, CharactersThatStandForNoByteEndTheRun) {
    Utf8Mender m;
    std::u32string chars = FromFilter("\xD0", ByteForm::TEXT);
    chars += U'\u0414'; // a reference to Д itself, not a byte
    chars += FromFilter("\xBF", ByteForm::TEXT);
    EXPECT_EQ(ToUtf8(Mend(m, chars)), "\u00D0\u0414\u00BF");
    // A character from the other form ends the run too.
    std::u32string out;
    m.Add(0xD0, ByteForm::TEXT, out);
    m.Add(0xBF, ByteForm::VALUE, out);
    m.Flush(out);
    EXPECT_EQ(ToUtf8(out), "\u00D0\u00BF");
}

TEST(Utf8Mender, ValuesCutToEightBits) {
    const struct {
        const char* bytes;
        const char* text;
    } kCases[] = {
        {"📖 My Diary", "📖 My Diary"}, // 0xF0 0x9F 0x93 0x96 arrive as F0 'x' 1C 13
        {"Дом у дуба", "Дом у дуба"},   // 0x94 as 0x1D, 0x83 (U+0192) as 0x92
        {"Иван", "Иван"},               // 0x98 (U+02DC) as 0xDC
        {"输入", "输入"},               // 0x85 (U+2026) as '&', kept since 输 reads as UTF-8
        // A plain character in last place is never taken for a byte, since
        // a dropped byte followed by it looks the same: с (0x81 dropped)
        // before a space stays broken, not ц (0x86, whose U+2020 is cut to
        // a space); П's 0x9F came out as 'x' and is lost the same way.
        {"тест с и", "те\xEF\xBF\xBDт \xEF\xBF\xBD и"},
        {"Привет", "\xEF\xBF\xBDx\xEF\xBF\xBDивет"},
    };
    for (const auto& c : kCases) {
        Utf8Mender m;
        EXPECT_EQ(RoundTrip(m, c.bytes, ByteForm::VALUE), c.text) << c.bytes;
    }
    // Latin-1 titles stay: "é “" is no guess worth taking, nor is a lone Ü.
    for (const char* latin : {"Caf\xE9 \x93" "Bon\x94", "\xDC" "ber", "\xC9" "x", "\xF0x"}) {
        Utf8Mender m;
        std::u32string chars = FromFilter(latin, ByteForm::VALUE);
        EXPECT_EQ(ToUtf8(Mend(m, chars, ByteForm::VALUE)), ToUtf8(chars)) << latin;
    }
}

TEST(Utf8Mender, EmojiInValuesComeBackWhereNoByteIsLost) {
    for (char32_t cp = 0x1F300; cp <= 0x1FAFF; ++cp) {
        std::string enc = Utf8Of(cp);
        bool dropped = false;
        for (char b : enc) dropped = dropped || Dropped(static_cast<uint8_t>(b));
        std::u32string chars = FromFilter(enc, ByteForm::VALUE);
        // Whether its last byte survives as a byte, not as a plain character.
        bool lastReal = !chars.empty() && (chars.back() >= 0x80 || chars.back() < 0x20);
        if (dropped || !lastReal) continue;
        Utf8Mender m;
        std::string got = ToUtf8(Mend(m, chars, ByteForm::VALUE));
        // 0x84 and 0x94 arrive alike, and so do 0x95 and 0x99 cut to '"'.
        ASSERT_EQ(got.size(), enc.size()) << std::hex << static_cast<uint32_t>(cp);
        for (size_t k = 0; k < enc.size(); ++k) {
            unsigned want = static_cast<uint8_t>(enc[k]), have = static_cast<uint8_t>(got[k]);
            bool same = want == have || (want == 0x84 && have == 0x94) || (want == 0x94 && have == 0x84) ||
                        (want == 0x95 && have == 0x99) || (want == 0x99 && have == 0x95);
            ASSERT_TRUE(same) << std::hex << static_cast<uint32_t>(cp);
        }
    }
}

TEST(Utf8Mender, MendValueReadsTheDeckButDoesNotCountItself) {
    Utf8Mender m;
    std::u32string value = FromFilter("\xD0", ByteForm::VALUE);
    EXPECT_EQ(ToUtf8(m.MendValue(value)), "\u00D0");
    RoundTrip(m, "Дом и вода");
    EXPECT_EQ(ToUtf8(m.MendValue(value)), "\xEF\xBF\xBD");
    // Values shown again and again change nothing of what follows.
    Utf8Mender fresh;
    for (int k = 0; k < 5; ++k) fresh.MendValue(FromFilter("Дом", ByteForm::VALUE));
    EXPECT_EQ(RoundTrip(fresh, "А"), "\u00D0");
}

} // namespace
