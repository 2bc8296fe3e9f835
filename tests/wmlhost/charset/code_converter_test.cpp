// Turning the filter's character codes into Unicode: every charset the
// filter can announce has an encoding here, codes of each family convert,
// UTF-16 surrogates pair up, and whatever cannot be mapped is one U+FFFD.
#include <gtest/gtest.h>

#include <iconv.h>

#include <set>
#include <string>
#include <vector>

#include "core/charset.h"
#include "markup/name_tables.h"
#include "wmlhost/charset/code_converter.h"

using namespace wml;

namespace {

std::u32string Convert(uint32_t charset, std::initializer_list<uint16_t> codes) {
    CodeConverter c;
    c.SetCharset(charset);
    std::u32string out;
    for (uint16_t code : codes) c.Convert(code, out);
    c.Flush(out);
    return out;
}

TEST(CodeConverter, EveryCharsetTheFilterAnnouncesHasAnEncoding) {
    // The charset codes that reach the filter's announcements: the file
    // types', every declared name's, and the escape sequences'.
    std::set<uint16_t> codes = {0x9000, 0x8001, 0x2005, 0x2004, 0x401B, 0x2006, 0x2007,
                                0x2008, 0x2009, 0x800A, 0x800B, 0x0000, 0x9002, 0x4003};
    for (const NameCode& n : CharsetNameTable) codes.insert(n.code);
    // glibc has no Mac Turkish or Mac Greek: their ASCII half still reads.
    const std::set<uint32_t> missing = {0x80030100u, 0x80060100u};
    for (uint16_t code : codes) {
        uint32_t host = HostCharsetOf(code);
        if (host == HOST_UNICODE) continue;
        const char* name = IconvNameOf(host);
        if (missing.count(host) != 0) {
            EXPECT_EQ(name, nullptr) << std::hex << host;
            EXPECT_EQ(Convert(host, {'A', 0xC1}), U"A\uFFFD") << std::hex << host;
            continue;
        }
        ASSERT_NE(name, nullptr) << "charset code " << std::hex << code << " host id " << host;
        iconv_t cd = iconv_open("UTF-32LE", name);
        EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1)) << name;
        if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
        EXPECT_EQ(Convert(host, {'W', 'm', 'l'}), U"Wml") << name;
    }
}

TEST(CodeConverter, CodesOfEachFamily) {
    struct Case {
        uint32_t charset;
        std::vector<uint16_t> codes;
        std::u32string want;
    };
    const Case cases[] = {
        {0x13A40000u, {0x82A0, 0x889F, 'a', 0xB1}, U"あ亜aｱ"}, // Shift-JIS, with a half-width kana
        {0x13B60000u, {0xA4A4, 0xA4E5}, U"中文"},              // Big5
        {0x13A80000u, {0xD6D0, 0xCEC4}, U"中文"},              // GB 2312
        {0x13B50000u, {0xC7D1, 0xB1B9}, U"한국"},              // EUC-KR
        {0x14E20100u, {0x8A, 0xE8}, U"Šč"},                    // windows-1250
        {0x14E30100u, {0xCF, 0xF0}, U"Пр"},                    // windows-1251
        {0x000A0101u, {0xF0, 0xD2}, U"Пр"},                    // KOI8-R
        {0x00080101u, {0xE9}, U"é"},                           // ISO-8859-1
        {0x00080105u, {0xBF}, U"П"},                           // ISO-8859-5
        {0x14E50100u, {0xE1}, U"α"},                           // windows-1253
        {0x14E90100u, {0xE0}, U"ą"},                           // windows-1257
        {0x80000100u, {0x8E}, U"é"},                           // Mac Roman
        {0x80070100u, {0x87}, U"á"},                           // Mac Central European
        {0x0F0C0000u, {'J', 0xB1}, U"J\uFFFD"},                // ISO-2022-JP base: ASCII only
        {0x15510000u, {'K', 0xB1}, U"K\uFFFD"},                // ISO-2022-KR base: ASCII only
        {HOST_UNICODE, {0x41, 0xE9, 0x263A, 0x201C}, U"Aé☺“"},
    };
    for (const Case& c : cases) {
        CodeConverter conv;
        conv.SetCharset(c.charset);
        std::u32string out;
        for (uint16_t code : c.codes) conv.Convert(code, out);
        EXPECT_EQ(out, c.want) << std::hex << c.charset;
    }
}

TEST(CodeConverter, UnmappableCodesBecomeOneReplacementEach) {
    EXPECT_EQ(Convert(0x13A40000u, {0x82, 'x'}), U"\uFFFDx");   // a lead byte alone
    EXPECT_EQ(Convert(0x13A40000u, {0x8240, 'x'}), U"\uFFFDx"); // no such pair
    EXPECT_EQ(Convert(0x13B50000u, {0xFFFF, 0xB0A1}), U"\uFFFD가");
    EXPECT_EQ(Convert(0x80050100u, {'A', 0xE9}), U"A\uFFFD"); // an identifier with no encoding
    EXPECT_EQ(Convert(0x12345678u, {'z'}), U"z");
}

TEST(CodeConverter, Utf16SurrogatesPairAcrossCharsetChanges) {
    EXPECT_EQ(Convert(HOST_UNICODE, {0xD83D, 0xDE00}), U"\U0001F600");
    EXPECT_EQ(Convert(HOST_UNICODE, {0xD83D, 'a'}), U"\uFFFDa");
    EXPECT_EQ(Convert(HOST_UNICODE, {0xDE00, 'a'}), U"\uFFFDa");
    EXPECT_EQ(Convert(HOST_UNICODE, {0xD83D}), U"\uFFFD"); // flushed at the end
    // The filter announces Unicode around each reference it shows in
    // another charset; a pair split by those announcements still pairs.
    CodeConverter c;
    std::u32string out;
    c.SetCharset(HOST_UNICODE);
    c.Convert(0xD83D, out);
    c.SetCharset(0x14E30100u);
    c.SetCharset(HOST_UNICODE);
    c.Convert(0xDE00, out);
    c.SetCharset(0x14E30100u);
    c.Convert(0xCF, out);
    EXPECT_EQ(out, U"\U0001F600П");
    // A high half followed by a code of another charset is unpaired.
    out.clear();
    c.SetCharset(HOST_UNICODE);
    c.Convert(0xD83D, out);
    c.SetCharset(0x14E30100u);
    c.Convert(0xCF, out);
    EXPECT_EQ(out, U"\uFFFDП");
}

TEST(CodeConverter, Utf8Encoding) {
    EXPECT_EQ(ToUtf8(U"a\u00e9\u4e2d\U0001F600"), "a\xc3\xa9\xe4\xb8\xad\xf0\x9f\x98\x80");
    EXPECT_EQ(ToUtf8(std::u32string{0xD800, 0x110000}), "\xef\xbf\xbd\xef\xbf\xbd");
}

} // namespace
