// Double-byte characters in attribute values are kept whole: a value stores
// each as its two bytes, lead first, which the host reads back in the
// charset in force when it gets the value, and a card title emits each as
// the one code it is in text. A character read inside an ISO 2022 escape
// is told the host under the charset it was read in. Each case is read
// straight, cut by the input buffer at every byte and stopped at every
// break.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "markup/attr_values.h"
#include "markup/name_tables.h"
#include "tests/markup/markup_rig.h"
#include "tests/support/three_ways.h"

using namespace wml;

namespace {

struct PairCase {
    const char* name;
    int16_t fileType;
    std::string body; /* inside a card */
    Lines want;       /* lines the straight read holds, in order */
};

TEST(ValuePairs, TitlesAndAltTextsKeepTheirCharacters) {
    const PairCase cases[] = {
        {"a Shift-JIS card title",
         1160,
         "</card><card title=\"\x93\x56\x8b\x43\">",
         {"SOEmitChar 0x9356", "SOEmitChar 0x8b43", "SOEmitBreak 1 0"}},
        {"a Shift-JIS alt text, as bytes",
         1160,
         "<img src=\"i\" alt=\"a\x93\x56\"/>",
         {"SOStringToId \"a\\u0093V\" 0x00030100 3 -> 2"}},
        {"half-width katakana stay single",
         1160,
         "</card><card title=\"\xb1\x93\x56\">",
         {"SOEmitChar 0x00b1", "SOEmitChar 0x9356"}},
        {"an EUC-JP title, handed on as Shift-JIS",
         1161,
         "</card><card title=\"\xc5\xb7\">",
         {"SOEmitChar 0x9356", "SOEmitBreak 1 0"}},
        {"a GB2312 link title",
         1156,
         "<a href=\"x\" title=\"\xca\xe4\xc8\xeb\">t</a>",
         {"SOStringToId \"\\u00ca\\u00e4\\u00c8\\u00eb\" 0x00030100 4 -> 2"}},
        {"a Big5 title", 1154, "</card><card title=\"\xa4\x4a\">", {"SOEmitChar 0xa44a"}},
        {"an ISO-2022-JP title: the pairs under the charset they were read in",
         1159,
         "</card><card title=\"a\x1b$BE7\x1b(Bb\">",
         {"SOSetCharset 0x13a40000", "SOEmitChar 0x0061", "SOEmitChar 0x9356", "SOEmitChar 0x0062",
          "SOSetCharset 0x0f0c0000", "SOEmitBreak 1 0"}},
        {"an ISO-2022-JP alt text",
         1159,
         "<img src=\"i\" alt=\"\x1b$BE7\x1b(B\"/>",
         {"SOSetCharset 0x13a40000", "SOStringToId \"\\u0093V\" 0x00030100 2 -> 2", "SOSetCharset 0x0f0c0000"}},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.name);
        DriveOptions options;
        options.fileType = c.fileType;
        const ThreeWays r = ReadThreeWays("<wml><card>", c.body, "</card></wml>", options);
        EXPECT_EQ(r.mismatch, "");
        EXPECT_TRUE(HasInOrder(r.straight, c.want)) << Joined(r.straight);
    }
}

TEST(ValuePairs, AValueCutAtItsLimitNeverKeepsHalfACharacter) {
    struct Cut {
        uint16_t bufSize;
        const char* value;
    };
    const Cut cuts[] = {{2, "a"}, {3, "a"}, {4, "a\x82\xa0"}, {5, "a\x82\xa0"}, {6, "a\x82\xa0\x82\xa0"}};
    for (const Cut& c : cuts) {
        ProcFixture f("<p title=\"a\x82\xa0\x82\xa0\">rest", 1160);
        ReadOne(f);
        uint8_t buf[16];
        std::memset(buf, 0xAB, sizeof buf);
        EXPECT_EQ(GetAttrValue(ATTRID_TITLE, buf, c.bufSize, f.rec), 1);
        EXPECT_STREQ(reinterpret_cast<char*>(buf), c.value) << "size " << c.bufSize;
        EXPECT_EQ(Peek(f, 4), "rest");
    }
}

} // namespace
