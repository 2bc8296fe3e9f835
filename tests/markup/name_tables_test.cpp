/*
** name_tables_test.cpp: element, attribute and charset names.
*/
#include <gtest/gtest.h>

#include <cstring>

#include <cctype>
#include <string>
#include <vector>

#include "core/charset.h"
#include "core/text_utils.h"
#include "markup/name_tables.h"

using namespace wml;

namespace {

std::string Upper(const char* s) {
    std::string u(s);
    for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

TEST(NameTables, EveryRowIsFoundInAnyCase) {
    for (int i = 0; i < ELEMENT_COUNT; i++) {
        const ElementInfo& e = ElementTable[i];
        EXPECT_EQ(e.id, i);
        EXPECT_EQ(&ElementById(e.id), &e);
        if (i > 0) {
            EXPECT_LT(CompareFolded(ElementTable[i - 1].name, e.name), 0) << e.name;
        }
        EXPECT_EQ(LookupElement(e.name), e.id) << e.name;
        EXPECT_EQ(LookupElement(Upper(e.name).c_str()), e.id) << e.name;
        /* By bytes and length, as the tag scanner finds a name in its buffer:
        ** the bytes after the length are not part of it. */
        const std::string upper = Upper(e.name) + "Xy>";
        const auto* bytes = reinterpret_cast<const uint8_t*>(upper.data());
        EXPECT_EQ(LookupElementBytes(bytes, static_cast<uint32_t>(std::strlen(e.name))), e.id) << e.name;
        EXPECT_EQ(LookupElementBytes(bytes, static_cast<uint32_t>(std::strlen(e.name)) + 1), 0) << e.name;
    }
    for (int i = 0; i < ATTRIBUTE_COUNT; i++) {
        const NameCode& a = AttributeTable[i];
        EXPECT_EQ(a.code, i + 1);
        if (i > 0) {
            EXPECT_LT(CompareFolded(AttributeTable[i - 1].name, a.name), 0) << a.name;
        }
        EXPECT_EQ(LookupAttribute(a.name), a.code) << a.name;
        EXPECT_EQ(LookupAttribute(Upper(a.name).c_str()), a.code) << a.name;
        const std::string upper = Upper(a.name) + "Xy=";
        const auto* bytes = reinterpret_cast<const uint8_t*>(upper.data());
        EXPECT_EQ(LookupAttributeBytes(bytes, static_cast<uint32_t>(std::strlen(a.name))), a.code) << a.name;
        EXPECT_EQ(LookupAttributeBytes(bytes, static_cast<uint32_t>(std::strlen(a.name)) + 1), 0) << a.name;
    }
    for (int i = 0; i < CHARSET_NAME_COUNT; i++) {
        const NameCode& c = CharsetNameTable[i];
        if (i > 0) {
            EXPECT_LT(CompareFolded(CharsetNameTable[i - 1].name, c.name), 0) << c.name;
        }
        EXPECT_EQ(LookupCharsetName(c.name), c.code) << c.name;
        EXPECT_EQ(LookupCharsetName(Upper(c.name).c_str()), c.code) << c.name;
    }
}

TEST(NameTables, ElementRows) {
    struct Row {
        const char* name;
        uint8_t id, flags, formatClass;
    };
    const Row rows[] = {{"a", 1, 0x01, 0},      {"b", 2, 0x10, 6},     {"big", 3, 0x10, 15},   {"br", 4, 0x04, 0},
                        {"center", 6, 0x01, 2}, {"head", 8, 0x02, 0},  {"i", 9, 0x10, 7},      {"option", 14, 0x02, 0},
                        {"p", 15, 0x04, 0},     {"pre", 16, 0x10, 14}, {"small", 18, 0x10, 9}, {"td", 21, 0x08, 5},
                        {"tr", 24, 0x08, 0},    {"u", 25, 0x10, 8},    {"wml", 26, 0x01, 0}};
    for (const Row& r : rows) {
        const ElementInfo& e = ElementById(LookupElement(r.name));
        EXPECT_EQ(e.id, r.id) << r.name;
        EXPECT_EQ(e.flags, r.flags) << r.name;
        EXPECT_EQ(e.formatClass, r.formatClass) << r.name;
    }
    EXPECT_EQ(ElementById(27).id, 0);
    EXPECT_EQ(ElementById(255).id, 0);
}

TEST(NameTables, UnknownNames) {
    EXPECT_EQ(LookupElement(""), 0);
    EXPECT_EQ(LookupElement("xyz"), 0);
    EXPECT_EQ(LookupElement("!"), 0);
    EXPECT_EQ(LookupElement("?xml"), 0);
    EXPECT_EQ(LookupElement("tabl"), 0);
    EXPECT_EQ(LookupElement("tables"), 0);
    /* Names are looked up as packed words: a name that shares a table
    ** name's first eight or sixteen bytes, or runs past them, is not it. */
    EXPECT_EQ(LookupElement("optionsX"), 0);
    EXPECT_EQ(LookupElement("strongerx"), 0);
    EXPECT_EQ(LookupElement("table\x80"), 0);
    const uint8_t nine[] = {'s', 't', 'r', 'o', 'n', 'g', 'e', 'r', 's'};
    EXPECT_EQ(LookupElementBytes(nine, 9), 0);
    const uint8_t cut[] = {'b', 'i', 'g', 0, 'x', 'y'};
    EXPECT_EQ(LookupElementBytes(cut, 6), EL_BIG); /* a zero ends the name */
    EXPECT_EQ(LookupAttribute("http-equivalent"), 0);
    EXPECT_EQ(LookupAttribute("http-equiv-and-more-than-sixteen"), 0);
    EXPECT_EQ(LookupAttribute("HTTP-EQUIV"), 12);
    EXPECT_EQ(LookupAttribute("encoding"), 0);
    EXPECT_EQ(LookupAttribute(""), 0);
    EXPECT_EQ(LookupAttribute("XML:LANG"), 38);
    EXPECT_EQ(LookupCharsetName("utf-8"), CHARSET_UNKNOWN_NAME);
    EXPECT_EQ(LookupCharsetName(""), CHARSET_UNKNOWN_NAME);
    EXPECT_EQ(LookupCharsetName("unicode-1-1-utf-8"), CHARSET_UNKNOWN_NAME);
    EXPECT_EQ(LookupCharsetName("ISO-8859-2"), 0x800D);
    EXPECT_EQ(LookupCharsetName("Shift_JIS"), 0x2005);
    EXPECT_EQ(LookupCharsetName("iso-8859-2 "), CHARSET_UNKNOWN_NAME); /* whole name only */
}

/* The attribute lookups hash the name: words near the table's names (each
** name cut short, run on by a byte, or with one byte changed) must find
** what a plain search of the table finds, by C string and by bytes. */
TEST(NameTables, AttributeLookupsAgreeWithASearchOfTheTable) {
    auto search = [](const std::string& w) -> uint16_t {
        for (const NameCode& a : AttributeTable)
            if (CompareFolded(a.name, w.c_str()) == 0) return a.code;
        return 0;
    };
    std::vector<std::string> words;
    for (const NameCode& a : AttributeTable) {
        const std::string name = a.name;
        for (size_t n = 0; n <= name.size(); ++n) words.push_back(name.substr(0, n));
        for (char c : std::string("aZ-:9#")) {
            words.push_back(name + c);
            for (size_t i = 0; i < name.size(); ++i) {
                std::string changed = name;
                changed[i] = c;
                words.push_back(changed);
            }
        }
    }
    for (const std::string& w : words) {
        const uint16_t want = search(w);
        EXPECT_EQ(LookupAttribute(w.c_str()), want) << w;
        EXPECT_EQ(LookupAttributeBytes(reinterpret_cast<const uint8_t*>(w.data()), static_cast<uint32_t>(w.size())),
                  want)
            << w;
    }
}

TEST(NameTables, CompareFoldsOnlyAsciiLetters) {
    EXPECT_EQ(CompareFolded("META", "meta"), 0);
    EXPECT_LT(CompareFolded("a", "b"), 0);
    EXPECT_GT(CompareFolded("B", "a"), 0);
    EXPECT_LT(CompareFolded("ab", "abc"), 0);
    EXPECT_GT(CompareFolded("abc", "ab"), 0);
    /* 'A' folds to 'a' (0x61), which sorts after '_' (0x5F) */
    EXPECT_GT(CompareFolded("A", "_"), 0);
    /* bytes above 0x7F are unsigned and not folded */
    EXPECT_GT(CompareFolded("\xC9", "z"), 0);
    EXPECT_NE(CompareFolded("\xC9", "\xE9"), 0);
}

} // namespace
