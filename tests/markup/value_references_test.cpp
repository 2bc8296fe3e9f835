// References in attribute values other than link targets (titles and alt
// texts here): numeric ones are decoded as in text, and a reference whose
// character the value's charset can carry as the host reads the value back
// becomes that character; any other stays exactly as the deck wrote it.
// Each case is read straight, cut by the input buffer at every byte and
// stopped at every break.
#include <gtest/gtest.h>

#include <string>

#include "tests/markup/markup_rig.h"
#include "tests/support/three_ways.h"

namespace {

struct RefCase {
    const char* name;
    int16_t fileType;
    bool utf8;
    std::string body; /* inside a card */
    Lines want;       /* lines the straight read holds, in order */
};

std::string Alt(const std::string& text) { return "SOStringToId \"" + text + "\""; }

/* The lines that start with any of the wanted ones' beginnings: an alt
** line is matched on its text, the rest whole. */
bool Holds(const Lines& lines, const Lines& want) {
    Lines cut;
    for (const std::string& l : lines) {
        const size_t end = l.rfind("\" ");
        cut.push_back(l.rfind("SOStringToId ", 0) == 0 && end != std::string::npos ? l.substr(0, end + 1) : l);
    }
    return HasInOrder(cut, want);
}

TEST(ValueReferences, HeldWhereTheCharsetCarriesThemElseAsWritten) {
    const RefCase cases[] = {
        {"numeric and named Latin-1 in the plain type",
         1151,
         false,
         "<img src=\"i\" alt=\"Caf&#233; &#xE9;&eacute;&#65;\"/>",
         {Alt("Caf\\u00e9 \\u00e9\\u00e9A")}},
        {"beyond Latin-1 in the plain type: as written, never the low byte",
         1151,
         false,
         "<img src=\"i\" alt=\"a&hellip;b&#8230;c&mdash;&#x2014;\"/>",
         {Alt("a&hellip;b&#8230;c&mdash;&#x2014;")}},
        {"controls and numbers of nothing stay as written",
         1151,
         false,
         "<img src=\"i\" alt=\"&#10;x&#;y&#0;&#x85;\"/>",
         {Alt("&#10;x&#;y&#0;&#x85;")}},
        {"a decoded '>' or '/' is a character of the value, not the tag's end",
         1151,
         false,
         "<img src=\"i\" alt=&#62;/>x",
         {Alt(">"), "SOEmitChar 0x0078"}},
        {"windows-1251 carries ASCII only",
         1157,
         false,
         "<img src=\"i\" alt=\"&#1076;&#233;&#65;&amp;\"/>",
         {Alt("&#1076;&#233;A&")}},
        {"Shift-JIS carries ASCII only",
         1160,
         false,
         "<img src=\"i\" alt=\"&#36755;&#233;&#x41;\"/>",
         {Alt("&#36755;&#233;A")}},
        {"the UTF-8 mode carries every character",
         1151,
         true,
         "<img src=\"i\" alt=\"&#1076;&hellip;&#233;&#x1F600;\"/>",
         {Alt("\\u0434\\u2026\\u00e9\\uf600")}},
        {"a card title in the plain type",
         1151,
         false,
         "</card><card title=\"A&#233;&#8230;\">",
         {"SOEmitChar 0x0041", "SOEmitChar 0x00e9", "SOEmitChar 0x0026", "SOEmitChar 0x0023", "SOEmitChar 0x0038"}},
    };
    for (const RefCase& c : cases) {
        SCOPED_TRACE(c.name);
        DriveOptions options;
        options.fileType = c.fileType;
        options.utf8 = c.utf8;
        const ThreeWays r = ReadThreeWays("<wml><card>", c.body, "</card></wml>", options);
        EXPECT_EQ(r.mismatch, "");
        EXPECT_TRUE(Holds(r.straight, c.want)) << Joined(r.straight);
    }
}

} // namespace
