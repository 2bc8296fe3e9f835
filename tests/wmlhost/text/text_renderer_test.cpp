// The text renderer driven by call sequences made here, the way the filter
// makes them: cards and titles, paragraphs, tabs, hyperlinks with their
// targets, images, tables, style markers, charsets, and calls that do not
// carry the renderer's user words.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/host_call.h"
#include "filter/entry_points.h"
#include "wmlhost/text/text_renderer.h"

using namespace wml;

namespace {

/* A record with the renderer's routines; helpers make the filter's usual
** call groups. */
struct Rendered {
    // Each Rendered has a record and a renderer of its own. The constructor body joins the two
    // once both members exist, and the destructor body frees the record while text is still alive.
    wml::ProcRecord* rec = RecordOf(VwAllocProc());
    TextRenderer text;
    explicit Rendered(TextOptions o = {}) : text(o) { text.Install(&VwSetSoRtn, &VwSetUser, rec); }
    ~Rendered() { VwFreeProc(rec); }

    // Sends one code per UTF-16 unit, so a character beyond the BMP would go out as two codes.
    // What a code means depends on the charset last set.
    void Chars(const std::u16string& s) {
        for (char16_t c : s) CallHost<WML_RTN_EMIT_CHAR>(rec, static_cast<uint16_t>(c));
    }
    // The break's first number is its kind: 1 ends a paragraph here, 2 ends the document in End(),
    // and the table test uses 20 after a cell and 19 after a row.
    void Para() { CallHost<WML_RTN_EMIT_BREAK>(rec, 1u, 0u); }
    void Charset(uint32_t id) { CallHost<WML_RTN_SET_CHARSET>(rec, id); }
    // A title is ordinary characters sent between the card's begin and end marks and closed by a
    // paragraph break. Only an untitled card that is not the first goes without that break. Cards
    // after the first are preceded by the special character 4.
    void Card(const std::u16string& title, bool first = false) {
        if (!first) CallHost<WML_RTN_EMIT_SPECIAL_CHAR>(rec, 4u);
        WmlCardMarkRecord card = {6};
        CallHost<WML_RTN_MARK_BEGIN>(rec, WML_MARK_CARD, 0x40u, static_cast<void*>(&card));
        Chars(title);
        if (!title.empty() || first) Para();
        CallHost<WML_RTN_MARK_END>(rec, WML_MARK_CARD, 0x40u);
    }
    // The length passed leaves out the terminator that z adds. The characters are plain codes, so
    // an id made after Charset() stands for text in that charset.
    uint32_t Id(const std::u16string& s) {
        std::u16string z = s + u'\0';
        uint32_t id = 0;
        CallHost<WML_RTN_STRING_TO_ID>(rec, reinterpret_cast<const uint16_t*>(z.c_str()), 0x30100u,
                                       static_cast<uint16_t>(s.size()), &id);
        return id;
    }
    // The target has to be in link.objectInfo before the mark begins, since the mark call hands
    // over the filled record. The string's id is fetched first, outside the object info group.
    void LinkBegin(const std::u16string& target) {
        WmlLinkMarkRecord link;
        std::memset(&link, 0, sizeof link);
        link.titleId = 0xFFFFFFFFu;
        uint32_t id = Id(target);
        CallHost<WML_RTN_OBJECT_INFO_BEGIN>(rec, &link.objectInfo);
        CallHost<WML_RTN_OBJECT_INFO_ADD>(rec, 128u, id, 0u);
        CallHost<WML_RTN_OBJECT_INFO_END>(rec);
        CallHost<WML_RTN_MARK_BEGIN>(rec, WML_MARK_HYPERLINK, 1u, static_cast<void*>(&link));
        CallHost<WML_RTN_SET_TEXT_COLOR>(rec, 0u, 0xFF0000u);
        // The same property call as Underline(true), but inside the link's mark, which is how the
        // style test can expect no underline marker for it.
        CallHost<WML_RTN_SET_PROPERTY>(rec, 8u, 4u, 1u, 0u);
    }
    // Underline goes off before the mark ends, so both underline changes fall inside the link.
    void LinkEnd() {
        CallHost<WML_RTN_SET_TEXT_COLOR>(rec, 0u, 0u);
        CallHost<WML_RTN_SET_PROPERTY>(rec, 8u, 4u, 0u, 0u);
        CallHost<WML_RTN_MARK_END>(rec, WML_MARK_HYPERLINK, 1u);
    }
    // With alt text the record carries both strings and the renderer is expected to show the alt
    // text. All ones stands for a string that is not there, in altId as in the source.
    void Image(const std::u16string& src, const std::u16string& alt) {
        WmlGraphicRecord g;
        std::memset(&g, 0, sizeof g);
        g.size = 196;
        g.altId = 0xFFFFFFFFu;
        if (!alt.empty()) {
            g.altFlag = 4;
            g.altId = Id(alt);
        }
        uint32_t source = src.empty() ? 0xFFFFFFFFu : Id(src);
        CallHost<WML_RTN_OBJECT_INFO_BEGIN>(rec, &g.objectInfo);
        CallHost<WML_RTN_OBJECT_INFO_ADD>(rec, 128u, source, 0u);
        CallHost<WML_RTN_OBJECT_INFO_END>(rec);
        CallHost<WML_RTN_EMIT_GRAPHIC>(rec, static_cast<const WmlGraphicRecord*>(&g));
    }
    void Bold(bool on) { CallHost<WML_RTN_SET_PROPERTY>(rec, 8u, 2u, on ? 1u : 0u, 0u); }
    void Italic(bool on) { CallHost<WML_RTN_SET_PROPERTY>(rec, 8u, 3u, on ? 1u : 0u, 0u); }
    void Underline(bool on) { CallHost<WML_RTN_SET_PROPERTY>(rec, 8u, 4u, on ? 1u : 0u, 0u); }
    void End() { CallHost<WML_RTN_EMIT_BREAK>(rec, 2u, 0u); }
    std::string Text() { return text.Text(); }
};

TEST(TextRenderer, CardsTitlesAndParagraphs) {
    Rendered r;
    r.Card(u"Welcome", true);
    // The blank before the paragraph break is expected to vanish: the output line is "Hello" with
    // nothing after it.
    r.Chars(u"Hello ");
    r.Para();
    r.Chars(u"second line");
    r.Para();
    r.Para(); // an empty paragraph: one blank line
    r.Para(); // never two
    r.Chars(u"after");
    r.Card(u""); // no title: no heading
    r.Chars(u"untitled card");
    // The heading's underline follows display width, not character count: these two characters
    // take two columns each, so four signs are expected.
    r.Card(u"日本");
    r.Chars(u"x\ty"); // a tab character code stays a tab
    CallHost<WML_RTN_EMIT_SPECIAL_CHAR>(r.rec, 1u);
    r.Chars(u"z");
    r.End();
    EXPECT_EQ(r.Text(), "Welcome\n"
                        "=======\n"
                        "Hello\n"
                        "second line\n"
                        "\n"
                        "after\n"
                        "\n"
                        "untitled card\n"
                        "\n"
                        "日本\n"
                        "====\n"
                        "x\ty\tz\n");
}

TEST(TextRenderer, HyperlinksShowTheirTargets) {
    Rendered r;
    r.Card(u"Links", true);
    r.Chars(u"Go ");
    r.LinkBegin(u"#next");
    r.Chars(u"on");
    r.LinkEnd();
    r.Chars(u" or ");
    r.LinkBegin(u"http://example.com/a?b");
    // The blank at the end of the link text is not doubled: one blank stands before the target,
    // just as one is put in after "on", which has none.
    r.Chars(u"away ");
    r.LinkEnd();
    r.Para();
    // A link without text shows its target alone, with no blank before it at the start of a line.
    r.LinkBegin(u"#empty");
    r.LinkEnd();
    // A link without object information has no target to show.
    WmlLinkMarkRecord bare;
    std::memset(&bare, 0, sizeof bare);
    CallHost<WML_RTN_MARK_BEGIN>(r.rec, WML_MARK_HYPERLINK, 9u, static_cast<void*>(&bare));
    r.Chars(u" bare");
    CallHost<WML_RTN_MARK_END>(r.rec, WML_MARK_HYPERLINK, 9u);
    r.End();
    EXPECT_EQ(r.Text(), "Links\n"
                        "=====\n"
                        "Go on <#next> or away <http://example.com/a?b>\n"
                        "<#empty> bare\n");
}

TEST(TextRenderer, ImagesShowAltTextOrSource) {
    Rendered r;
    r.Card(u"Pics", true);
    r.Chars(u"logo:");
    r.Image(u"logo.wbmp", u"Our logo");
    r.Para();
    r.Image(u"pic.wbmp", u"");
    // With neither alt text nor source the bare "[image]" is left, set off from the image before
    // it by one blank.
    r.Image(u"", u"");
    r.End();
    EXPECT_EQ(r.Text(), "Pics\n"
                        "====\n"
                        "logo: [image: Our logo]\n"
                        "[image: pic.wbmp] [image]\n");
}

TEST(TextRenderer, StringsAreReadInTheCharsetOfTheirTime) {
    Rendered r;
    r.Charset(0x14E30100u); // windows-1251: the alt text's bytes are Cyrillic
    r.Image(u"a.wbmp", std::u16string{0xCF, 0xF0, 0xE8});
    r.Charset(HOST_UNICODE);
    // Under the Unicode set a code is the character itself, so 0xCF is Ï here, where windows-1251
    // made it П.
    r.Image(u"b.wbmp", std::u16string{0xCF, 0xF0, 0xE9});
    r.End();
    EXPECT_EQ(r.Text(), "[image: При] [image: Ïðé]\n");
}

TEST(TextRenderer, TablesLineUpWithTheMeasuredWidths) {
    Rendered r;
    r.Card(u"T", true);
    r.Chars(u"before");
    r.Para();
    r.Para();
    CallHost<WML_RTN_TABLE_BEGIN>(r.rec);
    // The row's text and cell breaks go out first, and its column count and widths follow just
    // before the row break. The renderer therefore has to hold the cells until the measures
    // arrive.
    auto row = [&](std::initializer_list<std::u16string> cells, uint32_t columns,
                   std::initializer_list<uint32_t> widths) {
        bool firstCell = true;
        for (const std::u16string& c : cells) {
            if (!firstCell) CallHost<WML_RTN_EMIT_BREAK>(r.rec, 20u, 0u);
            firstCell = false;
            r.Chars(c);
        }
        // Fills the row up to one cell break per column. Three cells in three columns have sent 2
        // breaks and get 1 more; two cells have sent 1 and get 2 more.
        for (size_t k = cells.size(); k <= columns; ++k) CallHost<WML_RTN_EMIT_BREAK>(r.rec, 20u, 0u);
        WmlRowRecord rr;
        std::memset(&rr, 0, sizeof rr);
        rr.columnCount = columns;
        CallHost<WML_RTN_TABLE_ROW_DESCRIBE>(r.rec, static_cast<const WmlRowRecord*>(&rr));
        for (uint32_t w : widths) {
            WmlCellRecord cr;
            std::memset(&cr, 0, sizeof cr);
            cr.width = w;
            CallHost<WML_RTN_TABLE_CELL_DESCRIBE>(r.rec, static_cast<const WmlCellRecord*>(&cr));
        }
        CallHost<WML_RTN_EMIT_BREAK>(r.rec, 19u, 0u);
    };
    // Two blanks part the columns in the expected text. With widths 6 and 3, Qty starts at offset
    // 6 + 2 = 8 and Note at 8 + 3 + 2 = 13.
    row({u"Name", u"Qty", u"Note"}, 3, {1440, 720, 2880});
    // The empty third cell must leave no blanks at the end of the line.
    row({u"apple", u"12"}, 3, {1440, 720, 2880}); // a short row
    row({u"kiwi", u"3", u"ripe"}, 3, {1440, 720, 2880});
    CallHost<WML_RTN_TABLE_END>(r.rec);
    r.Para();
    r.Chars(u"after");
    r.End();
    // Natural widths 5, 3, 4 in measures 2:1:4: the widest need is the
    // second column's (3 per 720), so the columns are 6, 3 and 12 wide.
    EXPECT_EQ(r.Text(), "T\n"
                        "=\n"
                        "before\n"
                        "\n"
                        "Name    Qty  Note\n"
                        "apple   12\n"
                        "kiwi    3    ripe\n"
                        "\n"
                        "after\n");
}

TEST(TextRenderer, StyleMarkersWrapTheirText) {
    TextOptions o;
    o.style = true;
    Rendered r(o);
    r.Card(u"S", true);
    r.Chars(u"a ");
    r.Bold(true);
    r.Chars(u"bold ");
    r.Italic(true);
    r.Chars(u"both");
    r.Bold(false);
    r.Chars(u" italic");
    r.Italic(false);
    r.Chars(u" plain ");
    r.Underline(true);
    r.Chars(u"under");
    r.Para(); // markers close at the line's end and reopen after it
    r.Chars(u"still");
    r.Underline(false);
    r.Para();
    r.LinkBegin(u"#x"); // a link's own underline is not marked
    r.Chars(u"link");
    r.LinkEnd();
    r.End();
    EXPECT_EQ(r.Text(), "S\n"
                        "=\n"
                        "a *bold /both/* /italic/ plain _under_\n"
                        "_still_\n"
                        "link <#x>\n");
    // The same calls without the option: plain text.
    Rendered plain;
    plain.Bold(true);
    plain.Chars(u"b");
    plain.Bold(false);
    plain.End();
    EXPECT_EQ(plain.Text(), "b\n");
}

TEST(TextRenderer, CharsetsApplyToTheCodesThatFollow) {
    Rendered r;
    r.Charset(0x14E30100u); // windows-1251
    r.Chars(std::u16string{0xCF, 0xF0});
    r.Charset(HOST_UNICODE); // a reference shown in Unicode, as the filter does
    r.Chars(u"\u263A");
    r.Charset(0x14E30100u);
    r.Chars(std::u16string{0xE8});
    r.Charset(0x13A40000u); // Shift-JIS pairs, and a bad one
    // Each code carries both bytes of a pair, the lead byte in the high half. 0x82A0 is あ, while
    // 0x8240 has no character and becomes a single U+FFFD.
    r.Chars(std::u16string{0x82A0, 0x8240});
    r.End();
    EXPECT_EQ(r.Text(), "Пр☺иあ\xef\xbf\xbd\n");
}

TEST(TextRenderer, ReannouncementsAtTheStartOfAReadChangeNothing) {
    TextOptions o;
    o.style = true;
    Rendered r(o);
    r.Bold(true);
    r.Chars(u"one");
    r.Para();
    // What a resumed read announces first: the format in force and the charset.
    CallHost<WML_RTN_SET_CHAR_HEIGHT>(r.rec, 24u);
    // Bold is still on from the first line, so this repeat must not count as a change: the second
    // line gets one marker on either side, not more.
    r.Bold(true);
    CallHost<WML_RTN_SET_PROPERTY>(r.rec, 88u, 540u, 0u, 0u);
    CallHost<WML_RTN_SELECT_FONT_BY_INDEX>(r.rec, 1u);
    r.Charset(HOST_UNICODE);
    r.Chars(u"two");
    r.Bold(false);
    r.End();
    EXPECT_EQ(r.Text(), "*one*\n*two*\n");
}

TEST(TextRenderer, CallsWithoutTheRenderersUserWordsAreIgnored) {
    Rendered r;
    r.Chars(u"ok");
    // The routines are fetched from the record and called directly, so that the test can choose
    // the user words itself.
    auto emitChar = reinterpret_cast<SOEmitCharFn>(r.rec->routines[RoutineSlotOf(WML_RTN_EMIT_CHAR)]);
    emitChar('X', 0, 0);
    // The renderer's address with a wrong tag. The break below has the right tag and no address,
    // so each half is shown not to be enough by itself.
    emitChar('Y', reinterpret_cast<uintptr_t>(&r.text), 1);
    auto emitBreak = reinterpret_cast<SOEmitBreakFn>(r.rec->routines[RoutineSlotOf(WML_RTN_EMIT_BREAK)]);
    EXPECT_EQ(emitBreak(2, 0, 0, TextRenderer::kTag), 0u);
    // Break kind 2 would have finished the document had it been accepted; End() then sends the
    // same kind with the proper words, and it takes effect.
    EXPECT_FALSE(r.text.Finished());
    r.End();
    EXPECT_TRUE(r.text.Finished());
    EXPECT_EQ(r.Text(), "ok\n");
}

TEST(TextRenderer, ControlCodesAreBlanksAndNothingIsLeftOpen) {
    Rendered r;
    // The control code becomes a blank at the end of the title and is dropped there, so the
    // underline has five signs, not six.
    r.Card(u"Title\x01", true);
    // The literal is split because a hex escape takes in every hex digit after it: unsplit, the b
    // and the c would become part of the escapes.
    r.Chars(u"a\x0d"
            u"b\x7f"
            u"c");
    // The table's start ends the line "a b c" by itself. The cell gets neither a cell break nor a
    // row break, yet its text must still come out.
    CallHost<WML_RTN_TABLE_BEGIN>(r.rec); // a table the document never ends
    r.Chars(u"cell");
    // No end of document either: Text() finishes what is open.
    EXPECT_EQ(r.Text(), "Title\n=====\na b c\ncell\n");
}

} // namespace
