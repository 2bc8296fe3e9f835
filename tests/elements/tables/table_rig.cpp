/*
** table_rig.cpp: expected host calls for tables, and trace cutting.
*/
#include "tests/elements/tables/table_rig.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "filter/entry_points.h"
#include "markup/name_tables.h"
#include "markup/token_reader.h"

using namespace wml;

std::string Hex(uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%x", v);
    return buf;
}

Lines Chars(const std::string& text) {
    Lines out;
    // Reading each char as unsigned keeps a byte such as 0x88 at 0x0088; where char is signed it
    // would widen to a negative int and print as 0xffffff88.
    for (unsigned char c : text) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "SOEmitChar 0x%04x", c);
        out.push_back(buf);
    }
    return out;
}

std::string Row(uint32_t columns, uint32_t align) {
    std::string s = "SOTableRowDescribe @12=0x1 @16=0xf @20=" + Hex(align);
    // A count of zero leaves the @24 field out altogether, so Row(0) ends with the alignment while
    // Row(2) ends in @24=0x2. Cell treats a width of zero the same way.
    if (columns != 0) s += " @24=" + Hex(columns);
    return s;
}

std::string Cell(uint32_t width) {
    std::string s = "SOTableCellDescribe @0=0x80";
    if (width != 0) s += " @16=" + Hex(width);
    return s + " @24=0xd @28=0xff @32=0xffffff @36=0xffffff @48=0xf @68=0xf @88=0xf @108=0xf";
}

Lines TableBegin(bool paragraphOpen) {
    Lines out;
    if (paragraphOpen) out.push_back(kPara);
    out.push_back(kPara);
    // Property 20 is not set here, so LeftAlign, which adds it, cannot replace this line.
    out.push_back("SOSetProperty 12 1 0 0");
    out.push_back("SOTableBegin");
    return out;
}

Lines LeftAlign() { return {"SOSetProperty 12 1 0 0", "SOSetProperty 20 0 0 2"}; }

Lines TableEnd() { return Join({{"SOTableEnd", kPara}, LeftAlign()}); }

Lines Join(std::initializer_list<Lines> parts) {
    Lines out;
    for (const Lines& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

Lines CardBody(const std::string& deck) {
    const Lines head = {"= VwStreamRead",
                        "SOSetCharHeight 24",
                        "SOSetProperty 88 540 0 0",
                        "SOSelectFontByIndex 1",
                        "SOSetCharset 0x14b00000",
                        "SOSetTextColor 0 0x000000",
                        "SOMarkBegin 0xa0010004 0x0000000b card @0=0x6",
                        "SOMarkEnd 0xa0010004 0x0000000b"};
    Lines all = SplitLines(TraceDeck(&VwGetRtns, deck));
    // Skips the opening calls. With no read in the trace the index reaches the end, got stays
    // empty and the size check reports it.
    size_t read = 0;
    while (read < all.size() && all[read] != "= VwStreamRead") ++read;
    Lines got(all.begin() + static_cast<long>(read), all.end());
    EXPECT_GE(got.size(), head.size() + 2) << deck;
    // EXPECT_GE records a failure and goes on, so this return keeps the indexing below in range:
    // eight head lines and two closing ones need ten.
    if (got.size() < head.size() + 2) return {};
    EXPECT_EQ(Lines(got.begin(), got.begin() + static_cast<long>(head.size())), head) << deck;
    EXPECT_EQ(got[got.size() - 2], kDocEnd) << deck;
    EXPECT_EQ(got.back(), "= VwStreamClose") << deck;
    return Lines(got.begin() + static_cast<long>(head.size()), got.end() - 2);
}

bool ReadToTable(ProcFixture& f) {
    uint8_t text[SCRATCH_SIZE];
    // The bound ends the loop should tokens keep coming without a table or a status.
    for (int guard = 0; guard < 100000; ++guard) {
        Token t;
        uint16_t ch = 0;
        ReadToken(&t, &ch, text, TEXT_SIZE, f.rec);
        if (f.rec->readStatus != 0) return false;
        // Of these four flags only TOKEN_START may be set: a character or reference is passed over
        // whatever its elementId, and flags outside the mask are ignored.
        if ((t.flags & (TOKEN_CHAR | TOKEN_ENTITY | TOKEN_NUMREF | TOKEN_START)) == TOKEN_START &&
            t.elementId == EL_TABLE)
            return true;
    }
    return false;
}
