/*
** attribute_tag_test.cpp: start tags with attributes read whole from the
** input buffer, against the word-by-word scan of the same tags.
**
** The whole-tag reader may only take a tag when it leaves everything as
** the general scan would. A tag cut by the end of the input buffer is never
** taken (its end is not there to be seen), so reading each tag once whole
** and once cut at every one of its bytes compares the two routes, and the
** attribute values fetched afterwards compare the two routes of the value
** fetch as well (a value before the buffer's start must be fetched by
** moving the stream back to it).
*/
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/proc_record.h"
#include "input/decoder.h"
#include "markup/attr_values.h"
#include "markup/attribute_tag.h"
#include "markup/token_reader.h"
#include "tests/markup/markup_rig.h"
#include "tests/support/resume_rig.h"

using namespace wml;

namespace {

using namespace std::string_literals;

struct TagCase {
    std::string tag; /* from its '<' */
    bool whole;      /* whether the whole-tag reader takes it */
    /* whether it does in the actions mode, whose names the attribute walk
    ** looks up as well: the same unless a link value is one of them */
    bool wholeWithActions = whole;
};

/* Tags of every form the reader covers, and tags it must leave alone. */
std::vector<TagCase> Cases() {
    std::vector<TagCase> cases = {
        /* the deck's own */
        {"<a href=\"#c75\">", true},
        {"<p align=\"center\">", true},
        {"<card id=\"c0\" title=\"Card 0\">", true},
        {"<table columns=\"2\">", true},
        /* case, quotes, blanks, unquoted and missing values */
        {"<P ALIGN=\"Center\">", true},
        {"<A HREF='x.wml' Title='a \"b\"'>", true},
        {"<p align=left>", true},
        {"<p\talign = \"x\"\r\n>", true},
        {"<td nowrap>", true},
        {"<p nowrap align=right>", true},
        {"<p align=\"\">", true},
        {"<p title=\"it's\">", true},
        {"<p id=\"a\"align=\"b\">", true},
        {"<p align=\"a\tb\">", true},
        {"<p >", true},
        {"<br />", true},
        {"<img src=\"a.gif\" alt=\"x\"/>", true},
        /* repeated, unknown and unrecorded attributes, unknown elements */
        {"<p align=left align=right>", true},
        {"<p foo=\"1\" id=\"2\">", true},
        {"<xyz a=\"1\">", true},
        {"<?xml version=\"1.0\" encoding=\"us-ascii\"?>", true},
        {"<a href=\"ab\" title=t>", true},
        {"<a href=ab title=t>", true},
        {"<a href=\"\">", true},
        /* values a link target reads otherwise than a tag word: the fetch
        ** must not take the tag word's bytes for them */
        {"<a href=\"a>b\" title=\"x>y\">", true},
        {"<a href=\"a<b\">", true},
        {"<a href=\"a\tb\">", true},
        {"<a href='a\"b' title='c\"d'>", true},
        {"<a href='a>b'>", true},
        {"<img src=ab/>", true},
        {"<img src=ab >", true},
        {"<img src=ab\n>", true},
        {"<a href=\"x=1!\">", true},
        /* blanks between '=' and the value, more than a span notes */
        {"<p align=  \"x\" title= \t'y'>", true},
        {"<p align=" + std::string(40, ' ') + "\"x\">", true},
        /* the commonest beginnings, read at once, and near misses of them */
        {"<A hReF=\"#c1\">", true},
        {"<IMG SRC=\"pic.wbmp\" ALT=\"p\">", true},
        {"<CARD ID=\"x\" Title=\"t\">", true},
        {"<Table Columns=\"3\">", true},
        {"<a href=\"#c1\"/>", true},
        {"<a href=\"#c1\" >", true},
        {"<a href=\"#c1\"title=\"t\">", true},
        {"<a href=\"page.wml\">", true},
        {"<a href=\"Label\">", true, false},
        {"<p align=\"c\">", true},
        {"<p align=\"center\" align=\"left\">", true},
        {"<a hrefs=\"#c1\">", true},
        {"<a href =\"#c1\">", true},
        {"<a  href=\"#c1\">", true},
        {"<a\thref=\"#c1\">", true},
        {"<ab href=\"#c1\">", true},
        {"<tablex columns=\"2\">", true},
        {"<a href=\"Title\">", false},
        {"<a href=\"y\">", false},
        {"<a href=\"a?b=1&amp;c=2\">", false},
        {"<img src=\"a\xe9.gif\">", false},
        {"<p align=\"\">\">", true},
        {"<a href=\">\">", false},
        /* the general way: references, bytes that are not themselves */
        {"<p title=\"a&amp;b\">", false},
        {"<a href=\"a&amp;b\">", false},
        {"<p title=\"\xe9t\xe9\">", false},
        {"<p title=\"a\x0e"
         "b\">",
         false},
        /* link values the scan reads on raw or looks up as a name */
        {"<a href=\"x\">", false},
        {"<a href=\"title\" title=\"t\">", false},
        {"<a href=ab/cd>", false},
        {"<a href=/cards/two.wml>", false},
        /* '=' without a value, a stray quote, odd ends */
        {"<p align=>", false},
        {"<p align= >", false},
        {"<p align=\">", false},
        {"<p align=\">\" id=\"x\">", false},
        {"<p align=l/r>", false},
        {"<p align=\"x\"<b>", false},
        {"<p align=\"x\" !>", false},
        {"<p align=\"x\" / >", false},
        {"<p 'x'>", false},
        {"<p align=x=y>", false},
        /* the actions mode's elements and attributes */
        {"<do type=\"accept\" label=\"OK\">", true},
        {"<go href=\"#c2\" method=post/>", true},
        {"<option onpick=\"#x\" value=\"1\">", true},
        {"<anchor title=\"t\">", true},
        {"<card id=\"c\" ontimer=\"#t\" onenterforward=\"#f\" onenterbackward='#b'>", true},
        {"<input name=\"n\" iname=\"i\" ivalue=\"1\" emptyok=\"true\"/>", true},
        {"<setvar name=\"x\" value=\"y\"/>", true},
        {"<go href=\"label\" title=\"t\">", true, false},
        {"<go href=ONPICK>", true, false},
        /* end tags, META, comments */
        {"</p align=\"x\">", false},
        {"<meta http-equiv=\"Content-Type\" content=\"text/html\">", false},
        {"<!-- a b -->", false},
        {"< p align=\"x\">", false},
    };
    /* the attribute list fills up at 17: the scan stops inside the tag,
    ** before what follows, known or not */
    std::string sixteen = "<p";
    for (int i = 0; i < 16; ++i) sixteen += " id=" + std::to_string(i % 10);
    cases.push_back({sixteen + " foo=x>", true});
    cases.push_back({sixteen + " id=7 foo=x>", false});
    cases.push_back({sixteen + " id=7 align=x>", false});
    /* a tag longer than the raw text keeps: the text is cut */
    std::string longTag = "<p";
    for (int i = 0; i < 120; ++i) longTag += " foo=\"value\"";
    cases.push_back({longTag + " align=x>", true});
    /* a word longer than the word buffer */
    cases.push_back({"<p align=\"" + std::string(1100, 'v') + "\">", false});
    return cases;
}

/* Everything the scan of a tag and the fetch of its values leave, with
** positions counted from the tag's '<'. */
struct Scanned {
    std::string token, text, attrs, values, next;
    uint32_t pos;
    uint16_t status;
};

constexpr uint32_t kBufferKb = 4;
constexpr size_t kBufferBytes = kBufferKb * 1024;

/* How a tag is read: with the actions mode or without, and the size of the
** token's text buffer (a tag's raw text is cut to it). */
struct Reading {
    bool actions;
    uint16_t textSize;
};

/* The tag (with text after it) read at offset at of a deck whose bytes
** before are plain text: at = kBufferBytes - n leaves n bytes of it in the
** first buffer. */
Scanned ScanAt(const std::string& tag, size_t at, Reading how) {
    ProcFixture f(std::string(at, 'x') + tag + "z<b>" + std::string(40, 'y'), 1151, kBufferKb);
    f.rec->actionsMode = how.actions ? 1 : 0;
    for (size_t i = 0; i < at; ++i) (void)NextChar(f.rec);
    const uint32_t start = static_cast<uint32_t>(at);
    Scanned s;
    uint8_t text[1024];
    std::memset(text, 0xAB, sizeof text);
    ReadResult r{};
    ReadToken(&r.token, &r.ch, text, how.textSize, f.rec);
    r.text.assign(reinterpret_cast<const char*>(text),
                  strnlen(reinterpret_cast<const char*>(text), how.textSize + size_t{1}));
    s.token = Describe(r);
    s.text = r.text;
    s.pos = Pos(f) - start;
    s.status = f.rec->readStatus;
    for (uint16_t i = 0; i < f.rec->attrs.attrCount; ++i) {
        const AttrPos& a = f.rec->attrs.entries[i];
        s.attrs += std::to_string(a.attrId) + "@" + (a.valuePos == 0 ? "0"s : std::to_string(a.valuePos - start)) + " ";
        /* in full, and cut at a few sizes of the caller's buffer */
        for (const uint16_t size : {uint16_t{1024}, uint16_t{1}, uint16_t{2}, uint16_t{4}}) {
            uint8_t value[1024];
            std::memset(value, 0xAB, sizeof value);
            const uint16_t got = GetAttrValue(a.attrId, value, size, f.rec);
            s.values += std::to_string(got) + ":" + reinterpret_cast<const char*>(value) + "|";
            s.values += std::to_string(f.rec->valuePairCharset) + "," + std::to_string(Pos(f) - start) + "|";
        }
    }
    s.next = Joined(AllTokens(f));
    return s;
}

TEST(AttributeTags, TakenWhereTheyStandWholeInTheBuffer) {
    for (const TagCase& c : Cases()) {
        for (const bool actions : {false, true}) {
            ProcFixture f(c.tag + "z");
            f.rec->actionsMode = actions ? 1 : 0;
            ASSERT_EQ(NextChar(f.rec), '<');
            Token token{0, 0, NO_INDEX, 0, 0};
            uint8_t raw[1024] = {'<', 0};
            uint16_t rawLen = 1;
            f.rec->attrs.attrCount = 0;
            const bool whole = actions ? c.wholeWithActions : c.whole;
            EXPECT_EQ(ReadAttributeTag(&token, raw, &rawLen, 1023, 1023, f.rec), whole)
                << c.tag << " actions " << actions;
            if (!whole) {
                /* given up with nothing changed */
                EXPECT_EQ(Pos(f), 1u) << c.tag;
                EXPECT_EQ(rawLen, 1u) << c.tag;
                EXPECT_EQ(f.rec->attrs.attrCount, 0u) << c.tag;
                EXPECT_EQ(token.elementId, 0u) << c.tag;
            }
        }
    }
}

TEST(AttributeTags, WholeOrCutByTheBufferEndTheSame) {
    /* the raw text in a buffer that holds it all, and in buffers about as
    ** long as a short tag, which cut it */
    const Reading readings[] = {{false, 1023}, {true, 1023}, {false, 33}, {false, 32},
                                {false, 31},   {false, 12},  {false, 1},  {false, 0}};
    for (const TagCase& c : Cases()) {
        for (const Reading how : readings) {
            const Scanned whole = ScanAt(c.tag, 1, how);
            /* n bytes of the tag in the first buffer, up to all of it and
            ** the text after it */
            for (size_t n = 1; n <= c.tag.size() + 1; ++n) {
                const Scanned cut = ScanAt(c.tag, kBufferBytes - n, how);
                const std::string what = c.tag.substr(0, 60) + " cut after " + std::to_string(n) +
                                         (how.actions ? " with actions" : "") + " text " + std::to_string(how.textSize);
                EXPECT_EQ(cut.token, whole.token) << what;
                EXPECT_EQ(cut.text, whole.text) << what;
                EXPECT_EQ(cut.attrs, whole.attrs) << what;
                EXPECT_EQ(cut.pos, whole.pos) << what;
                EXPECT_EQ(cut.status, whole.status) << what;
                EXPECT_EQ(cut.values, whole.values) << what;
                EXPECT_EQ(cut.next, whole.next) << what;
            }
        }
    }
}

/* A deck of the handlers' tags (cards, links with titles, images with
** sizes, aligned paragraphs, tables, and the actions mode's soft keys,
** tasks, anchors, lists, fields and events), with the mode and without,
** read with a buffer that holds all of
** it and with one whose ends fall inside its tags all over: the host sees
** the same calls, read straight or stopped at every break. */
TEST(AttributeTags, DeckReadsTheSameWhereverTheBufferEnds) {
    std::string deck = "<?xml version=\"1.0\"?><wml>";
    for (int i = 0; i < 60; ++i) {
        deck += "<card id=\"c" + std::to_string(i) + "\" title='Card " + std::to_string(i) + "'>";
        deck += std::string(static_cast<size_t>(i * 7 % 53), 'y');
        deck += "<p align=\"center\">t<a href=\"#c" + std::to_string(i + 1) +
                "\" title=\"next\">n</a> "
                "<img src=\"i" +
                std::to_string(i) +
                ".gif\" alt=\"pic\" width=\"10\" height=20 align=right/>"
                "<br/></p><p ALIGN=Right nowrap>u<A HREF='#c0'>top</A></p>"
                "<table columns=\"2\"><tr><td align=\"left\">a</td><td>b</td></tr></table>"
                /* what the actions mode reads */
                "<do type=\"accept\" label=\"Go\"><go href=\"#c" +
                std::to_string((i + 2) % 60) +
                "\" method=\"get\"><postfield name=\"a\" value=\"$(v)\"/></go></do>"
                "<p><anchor title=\"back\">b<prev/></anchor><select name=\"v\" iname=\"k\" ivalue=\"1\">"
                "<option value=\"1\" onpick=\"#c0\">one</option><option value='2'>two</option></select>"
                "<input name=\"q\" emptyok=\"true\" maxlength=\"8\"/></p>"
                "<onevent type=\"onenterforward\"><refresh><setvar name=\"v\" value=\"2\"/></refresh></onevent>"
                "</card>";
    }
    deck += "</wml>";
    for (const bool actions : {false, true}) {
        DriveOptions wide;
        wide.bufferKb = 64;
        wide.actions = actions;
        DriveOptions narrow = wide;
        narrow.bufferKb = 1;
        const Lines straight = StraightCalls(deck, wide);
        ASSERT_GT(straight.size(), 1000u);
        EXPECT_EQ(StraightCalls(deck, narrow), straight) << "actions " << actions;
        EXPECT_EQ(StoppedCalls(deck, narrow), straight) << "actions " << actions;
    }
}

} // namespace
