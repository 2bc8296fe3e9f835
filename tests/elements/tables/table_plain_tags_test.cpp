/*
** table_plain_tags_test.cpp: the measuring of a table reads "<td>",
** "</td>", "<tr>", "</tr>" and "</table>" straight from the input buffer
** when they stand whole in it, and every other tag with the token reader.
** Both ways must leave the same state behind. The tag names are matched
** in lower case only, so a deck and its copy with the table's tags in
** upper case (the same bytes apart from the case, and so the same
** positions) are read one way and the other: each pair below must give the
** same record, input position, status, attribute list, SaveData and heap
** calls, with the table cut by the end of the input buffer at every byte,
** by the end of the input at every byte, and with each allocation of the
** reading ahead failing in turn; and the same host calls read straight
** and stopped at every break.
*/
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "core/heap.h"
#include "core/record_array.h"
#include "elements/table_prescan.h"
#include "input/input_stream.h"
#include "markup/name_tables.h"
#include "markup/token_reader.h"
#include "tests/elements/tables/table_rig.h"
#include "tests/support/three_ways.h"

using namespace wml;

namespace {

/* The same deck with the table's own tags in upper case. */
std::string UpperTableTags(std::string deck) {
    const char* const tags[][2] = {
        {"<td>", "<TD>"}, {"</td>", "</TD>"}, {"<tr>", "<TR>"}, {"</tr>", "</TR>"}, {"</table>", "</TABLE>"}};
    for (const auto& tag : tags) {
        const std::string from = tag[0], to = tag[1];
        for (size_t at = deck.find(from); at != std::string::npos; at = deck.find(from, at + to.size()))
            deck.replace(at, from.size(), to);
    }
    return deck;
}

uint64_t Fnv(const void* data, size_t n) {
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<const uint8_t*>(data)[i]) * 1099511628211ull;
    return h;
}

struct AheadCase {
    const char* name;
    std::string body; /* the table's content, after <table columns=2> */
    int16_t fileType = 1151;
    uint32_t parseMode = 0; /* bits set before measuring */
    uint16_t status = 0;    /* ReadStatus before measuring */
    bool sameText = true;   /* false: the upper case changes the text */
};

/* Everything the measuring of the deck's first table leaves that anyone
** may look at later, as text; the nth allocation from the measuring's
** start fails when failNth is not 0. */
std::string MeasuringLeaves(const std::string& deck, const AheadCase& c, uint32_t bufferKb, unsigned long failNth) {
    ProcFixture f(deck, c.fileType, bufferKb);
    if (!ReadToTable(f)) return "no table";
    f.rec->save.parseMode |= MODE_TABLE | c.parseMode;
    f.rec->readStatus = c.status;
    const unsigned long callsBefore = HeapCallCount();
    const long liveBefore = HeapLiveBlocks();
    HeapFailNth(failNth);
    const uint16_t index = TablePrescan(f.rec);
    HeapFailNth(0);

    std::ostringstream out;
    out << "index " << index << " pos " << StreamPos(f.stream) << " status " << f.rec->readStatus << " attrs "
        << f.rec->attrs.attrCount << " heap calls " << HeapCallCount() - callsBefore << " live "
        << HeapLiveBlocks() - liveBefore << " save " << Fnv(&f.rec->save, sizeof f.rec->save);
    if (index < f.rec->tableStore.count) {
        const auto* t = static_cast<const TableRecord*>(RecordArrayAt(&f.rec->tableStore, index));
        out << " table " << t->startPos << " " << t->columnCount << " " << t->cellEdgeWidth << " " << t->rowMetric
            << " " << t->tableFlags << " widths";
        for (uint32_t w : t->columnWidth) out << " " << w;
    }
    return out.str();
}

/* Each stopping point of a read stopped at every break: the saved state
** and the seek record a host keeps, byte for byte. */
std::vector<std::string> StoppingPoints(const std::string& deck, const DriveOptions& options) {
    std::vector<StopPoint> stops;
    (void)StoppedCalls(deck, options, &stops);
    std::vector<std::string> out;
    for (const StopPoint& p : stops)
        out.emplace_back(std::string(reinterpret_cast<const char*>(&p.seek), sizeof p.seek) +
                         std::string(reinterpret_cast<const char*>(p.save), sizeof p.save));
    return out;
}

const std::string kBefore = "<wml><card><p>";
const std::string kTableStart = "</p><table columns=2>";
const std::string kAfter = "</table><p>z</p></card></wml>";

std::string Deck(const AheadCase& c, size_t pad) {
    return kBefore + std::string(pad, 'x') + kTableStart + c.body + kAfter;
}

const AheadCase kCases[] = {
    {"plain rows", "<tr><td>ab cd</td><td>e</td></tr><tr><td>fgh</td><td> i  j </td></tr>"},
    {"references in cells", "<tr><td>a&amp;b&#x41;</td><td>&lt;x&#65;</td></tr>"},
    {"more cells than columns", "<tr><td>a</td><td>bb</td><td>cccc</td><td>d</td></tr><tr><td>e</td></tr>"},
    {"other tags in a cell", "<tr><td>a<br/>bc <b>de</b></td><td align=\"right\">f<img width=\"40\"/></td></tr>"},
    {"a table inside a cell", "<tr><td>a<table columns=1><tr><td>inner</td></tr></table>bc</td><td>d</td></tr>"},
    {"no end tags", "<tr><td>ab<td>c<tr><td>def"},
    {"cells outside rows", "<td>a</td><td>b</td>"},
    {"Shift-JIS text", "<tr><td>\x88\x9f\x88\xa0 a</td><td>\x82\xa0</td></tr>", 1160},
    {"an escape to JIS X 0208 and back in a cell", "<tr><td>ab\x1b$B0!\x1b(B</td><td>c</td></tr>"},
    {"an escape to JIS X 0208 left open", "<tr><td>ab\x1b$B0!</td><td>c</td></tr>", 1151, 0, 0, false},
    {"preformatted text", "<tr><td>a b</td><td>c</td></tr>", 1151, MODE_PRE},
    {"a stop requested", "<tr><td>a b</td><td>c</td></tr>", 1151, 0, READ_STOP_REQUESTED},
    /* Stacks the output's straight way for rows and cells steps aside for. */
    {"a format left open in a cell", "<tr><td><b>a</td><td>b</b>c</td></tr><tr><td><i>d</td></tr>"},
    {"a row left open after its cell", "<tr><td>a</td><tr><td>b</td></tr><tr><td>c</td>"},
    {"a row ended with its cell open", "<tr><td>a</tr><tr><td>b<td>c</tr>"},
    {"end tags with nothing open", "</td></tr><tr></td><td>a</td></td></tr></tr>"},
    {"formats and breaks between cells and rows",
     "<tr><td>a</td>b<br/><i>c</i><td>d</td></tr><b>e</b><br/><tr><td>f</td></tr>"},
    {"empty rows and cells", "<tr></tr><tr><td></td></tr><td></td><tr><td/><td>x</td></tr>"},
    {"a cell's paragraph and link",
     "<tr><td><p>a</p>b</td><td><a href=\"#c\">l</a></td></tr><tr><td><pre>p q</pre></td></tr>"},
    {"a stack filled up in a cell",
     [] {
         std::string s = "<tr><td>";
         for (int i = 0; i < 38; ++i) s += "<b>";
         s += "<table columns=1><tr><td>x</td></tr><tr><td>y</td></tr></table>z";
         for (int i = 0; i < 38; ++i) s += "</b>";
         return s + "</td><td>w</td></tr>";
     }()},
};

TEST(TablePlainTags, TableCutByTheInputBufferAtEveryByte) {
    const uint32_t bufferKb = 1;
    for (const AheadCase& c : kCases) {
        const size_t table = kTableStart.size() + c.body.size() + kAfter.size();
        /* From the whole table in the first buffer to its start tag in the
        ** second one. */
        const size_t first = 1024 - kBefore.size() - table - 2;
        for (size_t pad = first; pad < 1024 - kBefore.size() + 2; ++pad) {
            const std::string deck = Deck(c, pad);
            EXPECT_EQ(MeasuringLeaves(deck, c, bufferKb, 0), MeasuringLeaves(UpperTableTags(deck), c, bufferKb, 0))
                << c.name << ", " << pad << " bytes of text before the table";
        }
    }
}

TEST(TablePlainTags, InputEndingAtEveryByteOfTheTable) {
    for (const AheadCase& c : kCases) {
        const std::string deck = Deck(c, 3);
        const std::string upper = UpperTableTags(deck);
        const size_t start = kBefore.size() + 3 + kTableStart.size();
        for (size_t end = start; end <= deck.size(); ++end) {
            EXPECT_EQ(MeasuringLeaves(deck.substr(0, end), c, 2, 0), MeasuringLeaves(upper.substr(0, end), c, 2, 0))
                << c.name << ", input ending after " << end << " of " << deck.size() << " bytes";
        }
    }
}

TEST(TablePlainTags, EachAllocationOfTheReadingAheadFailingInTurn) {
    for (const AheadCase& c : kCases) {
        const std::string deck = Deck(c, 3);
        const std::string upper = UpperTableTags(deck);
        /* The measuring's buffer, the store's growth and a word buffer for
        ** each tag: fewer than 40 in every case. */
        for (unsigned long nth = 1; nth <= 40; ++nth) {
            EXPECT_EQ(MeasuringLeaves(deck, c, 2, nth), MeasuringLeaves(upper, c, 2, nth))
                << c.name << ", allocation " << nth << " failing";
        }
    }
}

TEST(TablePlainTags, HostCallsStraightAndStoppedAtEveryBreak) {
    for (const AheadCase& c : kCases) {
        /* Pre and a pending stop are states of a read, not of a deck; and
        ** where JIS X 0208 holds, the tags' bytes are text. */
        if (c.parseMode != 0 || c.status != 0 || !c.sameText) continue;
        const std::string deck = Deck(c, 3);
        const std::string upper = UpperTableTags(deck);
        DriveOptions options;
        options.fileType = c.fileType;
        const Lines straight = StraightCalls(deck, options);
        EXPECT_NE(std::find(straight.begin(), straight.end(), "SOTableBegin"), straight.end()) << c.name;
        EXPECT_EQ(straight, StraightCalls(upper, options)) << c.name;
        EXPECT_EQ(StoppedCalls(deck, options), StoppedCalls(upper, options)) << c.name;
        EXPECT_EQ(StoppingPoints(deck, options), StoppingPoints(upper, options)) << c.name;
    }
}

/* The output's straight way for rows and cells in the places around a
** table: each deck against its copy with the table's tags in capitals,
** which the general path alone reads, read straight, with the buffer cut
** at every byte and stopped and resumed at every stopping point. */
TEST(TablePlainTags, RowsAndCellsInEveryPlace) {
    struct Place {
        const char* what;
        const char* body; /* inside <wml>...</wml> */
        bool actions = false;
    };
    const Place places[] = {
        {"in a card",
         "<card><p><table columns=2><tr><td>a b</td><td>c</td></tr><tr><td>d</td></tr></table>e</p></card>"},
        {"two tables in turn",
         "<card><p><table columns=1><tr><td>a</td></tr></table><table columns=2><tr><td>b</td><td>c</td></tr>"
         "</table></p></card>"},
        {"in a template", "<template><p><table columns=2><tr><td>t</td><td>u</td></tr></table></p></template>"
                          "<card><p>c</p></card>"},
        {"in the head", "<head><table columns=1><tr><td>h</td></tr></table></head><card><p>c</p></card>"},
        {"outside any card", "<card><p>x</p></card><table columns=1><tr><td>o</td></tr></table><card>y</card>"},
        {"in a link", "<card><p><a href=\"#c2\"><table columns=1><tr><td>l</td></tr></table></a></p></card>"
                      "<card id=\"c2\"/>"},
        {"preformatted around and inside",
         "<card><pre><table columns=1><tr><td>a</td></tr></table></pre><p><table columns=1><tr><td><pre>b"
         "</td></tr></pre></td></tr></table></p></card>"},
        {"the actions mode",
         "<card><do type=\"accept\"><go href=\"#c\"/></do><p><table columns=2><tr><td>a</td><td>$(v)"
         "</td></tr></table></p></card>",
         true},
    };
    for (const Place& p : places) {
        const std::string body = p.body;
        const std::string upper = UpperTableTags(body);
        ASSERT_NE(upper, body) << p.what;
        DriveOptions o;
        o.actions = p.actions;
        const ThreeWays plain = ReadThreeWays("<wml>", body, "</wml>", o);
        const ThreeWays general = ReadThreeWays("<wml>", upper, "</wml>", o);
        EXPECT_EQ(plain.mismatch, "") << p.what;
        EXPECT_EQ(general.mismatch, "") << p.what;
        EXPECT_EQ(plain.straight, general.straight) << p.what;
        EXPECT_EQ(StoppingPoints("<wml>" + body + "</wml>", o), StoppingPoints("<wml>" + upper + "</wml>", o))
            << p.what;
    }
}

} // namespace
