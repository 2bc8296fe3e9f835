/*
** start_tag_test.cpp: the start-tag handler, one tag at a time: cards and
** their title bookmarks, hyperlinks, images in every size case, paragraphs
** and their alignment, breaks, selects, and the format step.
*/
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/heap.h"
#include "core/stream_buffers.h"
#include "elements/start_tag.h"
#include "tests/elements/element_rig.h"

using namespace wml;

namespace {

// An empty call list: comparing Take() with it proves that the handler told the host nothing.
const Lines kNone;

/* The lines of a tag handled by StartTag in the given mode. */
Lines StartLines(const std::string& deck, uint32_t mode = MODE_WML | MODE_CARD) {
    // The rig's default mode stands for a tag inside an open card. Next() scans the one tag of the
    // deck, StartTag() handles it, and Take() hands over the host calls traced so far and empties
    // the trace.
    ElementRig r(deck, mode);
    Token t = r.Next();
    StartTag(&t, r.rec());
    return r.Take();
}

// Mark ids are input positions: the first tag is 20 bytes long, so its card is 0x14, and each bare
// <card> adds 6, giving 0x1a and 0x20. The title is written between its mark's begin and end and
// closed by a break; a card without a title has the two marks back to back.
TEST(CardStart, FirstCardHasNoSeparatorLaterOnesDo) {
    // The deck starts without MODE_CARD, so the bit checked at the end is one the handler set. The
    // second and third cards open although it is already set.
    ElementRig r("<card title=\"Hello\"><card><card>", MODE_WML);
    for (int i = 0; i < 3; ++i) {
        Token t = r.Next();
        StartTag(&t, r.rec());
    }
    /* The marks name each card by the position just after its start tag. */
    Lines expected = Concat({
        {"SOSetTextColor 0 0x000000", "SOMarkBegin 0xa0010004 0x00000014 card @0=0x6"},
        CharLines("Hello"),
        {"SOEmitBreak 1 0", "SOMarkEnd 0xa0010004 0x00000014"},
        {"SOEmitSpecialChar 4", "SOSetTextColor 0 0x000000", "SOMarkBegin 0xa0010004 0x0000001a card @0=0x6",
         "SOMarkEnd 0xa0010004 0x0000001a"},
        {"SOEmitSpecialChar 4", "SOSetTextColor 0 0x000000", "SOMarkBegin 0xa0010004 0x00000020 card @0=0x6",
         "SOMarkEnd 0xa0010004 0x00000020"},
    });
    EXPECT_EQ(r.Take(), expected);
    // The flag is spent by the first card; while it is set no separator (SOEmitSpecialChar 4)
    // comes before the card.
    EXPECT_EQ(r.rec()->save.firstCard, 0u);
    EXPECT_TRUE(r.Mode() & MODE_CARD);
}

// A card needs neither MODE_WML nor the end of the head: it adds MODE_CARD to whatever bits are
// there.
TEST(CardStart, OpensOutsideWmlAndInsideHeadWithItsOwnTextColor) {
    ElementRig r("<card>", MODE_HEAD);
    // A colour other than the default black shows that the announced text colour is read from the
    // record and is not a constant.
    r.rec()->save.textColor = 0x0000FF;
    // With the flag already cleared, even the only card of this deck counts as a later one and
    // gets the separator.
    r.rec()->save.firstCard = 0;
    Token t = r.Next();
    StartTag(&t, r.rec());
    EXPECT_EQ(r.Take(), (Lines{"SOEmitSpecialChar 4", "SOSetTextColor 0 0x0000ff",
                               "SOMarkBegin 0xa0010004 0x00000006 card @0=0x6", "SOMarkEnd 0xa0010004 0x00000006"}));
    EXPECT_EQ(r.Mode(), uint32_t{MODE_HEAD | MODE_CARD});
    /* The card itself gets no format of its own. */
    EXPECT_EQ(t.formatIndex, NO_INDEX);
}

// The id falls back to 0xffffffff, in the begin and the end mark alike, so that the two still pair
// up.
TEST(CardStart, PositionIsNoneOnceTheInputHasEnded) {
    ElementRig r("<card>", MODE_WML);
    Token t = r.Next();
    // Set after Next(), since the tag must have been scanned before the input is declared over;
    // StartTag() then sees the ended state.
    r.rec()->readStatus = READ_END_OF_INPUT;
    StartTag(&t, r.rec());
    Lines lines = r.Take();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[1], "SOMarkBegin 0xa0010004 0xffffffff card @0=0x6");
    EXPECT_EQ(lines.back(), "SOMarkEnd 0xa0010004 0xffffffff");
}

// Starting from mode 0 shows that <head> does not replace the bit <wml> set: the bits add up.
// Neither tag calls the host or asks for a format.
TEST(StructureStart, HeadAndWmlOnlySetTheirBitsWherever) {
    ElementRig r("<wml><head>", 0);
    Token wml = r.Next();
    StartTag(&wml, r.rec());
    EXPECT_EQ(r.Mode(), uint32_t{MODE_WML});
    Token head = r.Next();
    StartTag(&head, r.rec());
    EXPECT_EQ(r.Mode(), uint32_t{MODE_WML | MODE_HEAD});
    EXPECT_EQ(r.Take(), kNone);
    EXPECT_EQ(wml.formatIndex, NO_INDEX);
    EXPECT_EQ(head.formatIndex, NO_INDEX);
}

// The handler must leave all it could touch as it was: host calls, mode, format index and
// paragraph alignment.
TEST(StartOutsideCards, ElementsOutsideACardOrInsideHeadDoNothing) {
    const char* decks[] = {"<img src=\"a.gif\" width=\"4\" height=\"4\">",
                           "<a href=\"x.wml\">",
                           "<p align=\"center\">",
                           "<br/>",
                           "<select>",
                           "<b>"};
    // The last mode has MODE_CARD set as well, so it shows that MODE_HEAD wins: content in the
    // head is dropped even with a card open.
    const uint32_t modes[] = {0, MODE_WML, MODE_WML | MODE_HEAD | MODE_CARD};
    for (uint32_t mode : modes) {
        for (const char* deck : decks) {
            ElementRig r(deck, mode);
            // Pretends that text has been shown, so a handler that wrongly ended the paragraph
            // would emit a break and be caught.
            r.rec()->save.lastChar = 'x';
            Token t = r.Next();
            StartTag(&t, r.rec());
            EXPECT_EQ(r.Take(), kNone) << deck << " in mode " << mode;
            EXPECT_EQ(r.Mode(), mode) << deck;
            EXPECT_EQ(t.formatIndex, NO_INDEX) << deck;
            EXPECT_EQ(r.rec()->save.paraAlign, ALIGN_LEFT) << deck;
        }
    }
}

// The target's string id travels in the object information (1 here), the title's id in word 8 of
// the mark, with word 0 set to 1 to say that there is a title. Both strings are therefore turned
// into ids before the mark opens, and colour and underline come only after it.
TEST(LinkStart, OpensARangeWithTargetTitleColorAndUnderline) {
    ElementRig r("<a href=\"x.wml\" title=\"Go\">");
    Token t = r.Next();
    StartTag(&t, r.rec());
    EXPECT_EQ(r.Take(), (Lines{
                            "SOStringToId \"x.wml\" 0x00030100 5 -> 1",
                            "SOStringToId \"Go\" 0x00030100 2 -> 2",
                            "SOObjectInfoBegin",
                            "SOObjectInfoAdd 128 0x00000001 0",
                            "SOObjectInfoEnd",
                            "SOMarkBegin 0x8003000c 0x00000001 link @0=0x1 @8=0x2 info=ok",
                            "SOSetTextColor 0 0xff0000",
                            "SOSetProperty 8 4 1 0",
                        }));
    EXPECT_TRUE(r.Mode() & MODE_ANCHOR);
    // The counter is raised before it is used, so the first link's mark id is 1.
    EXPECT_EQ(r.rec()->save.linkCounter, 1u);
}

// Without a title, word 0 is missing from the trace and word 8 holds 0xffffffff in place of a
// string id.
TEST(LinkStart, WithoutTitleTheRecordSaysSo) {
    ElementRig r("<a href=\"x.wml\">");
    r.rec()->save.linkColor = 0x00AA00;
    // 41 is raised to 42, which is the 0x2a in the mark below.
    r.rec()->save.linkCounter = 41;
    Token t = r.Next();
    StartTag(&t, r.rec());
    Lines lines = r.Take();
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[4], "SOMarkBegin 0x8003000c 0x0000002a link @8=0xffffffff info=ok");
    EXPECT_EQ(lines[5], "SOSetTextColor 0 0x00aa00");
}

// While MODE_ANCHOR is set, a further <a> neither converts its target nor uses up a link number,
// so the outer link's mark stays the only open one.
TEST(LinkStart, NestedLinkIsIgnored) {
    ElementRig r("<a href=\"one\"><a href=\"two\">");
    Token outer = r.Next();
    StartTag(&outer, r.rec());
    // Drops the outer link's calls, so that the next Take() holds those of the inner tag alone.
    r.Take();
    Token inner = r.Next();
    StartTag(&inner, r.rec());
    EXPECT_EQ(r.Take(), kNone);
    EXPECT_EQ(r.rec()->save.linkCounter, 1u);
}

// An href without a value counts as no href. A title alone opens nothing, and it is not even
// turned into a string id.
TEST(LinkStart, WithoutHrefNothingHappens) {
    for (const char* deck : {"<a title=\"t\">", "<a href>"}) {
        ElementRig r(deck);
        Token t = r.Next();
        StartTag(&t, r.rec());
        EXPECT_EQ(r.Take(), kNone) << deck;
        EXPECT_FALSE(r.Mode() & MODE_ANCHOR) << deck;
        EXPECT_EQ(r.rec()->save.linkCounter, 0u) << deck;
    }
}

// 0xFFFF plus one gives 0, and the link is opened with mark id 0 like any other.
TEST(LinkStart, CounterWrapsAtSixteenBits) {
    ElementRig r("<a href=\"x\">");
    r.rec()->save.linkCounter = 0xFFFF;
    Token t = r.Next();
    StartTag(&t, r.rec());
    EXPECT_EQ(r.rec()->save.linkCounter, 0u);
    Lines lines = r.Take();
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[4], "SOMarkBegin 0x8003000c 0x00000000 link @8=0xffffffff info=ok");
}

// Words of the graphic record for its four edges, which stand 20 bytes apart (68, 88, 108, 128).
// The trace names the byte offset of each word.
const char kPlainEdges[] = "@68=0x1 @88=0x1 @108=0x1 @128=0x1";
// The same four edges inside a link: two words each, again 20 bytes apart, the second being the
// link colour.
const char kLinkEdges[] = "@60=0x1e @64=0xff0000 @80=0x1e @84=0xff0000 @100=0x1e @104=0xff0000 @120=0x1e @124=0xff0000";

// A size is used only if both width and height come out nonzero. Otherwise the size words are left
// out together and byte 140 gets the 4 instead, even when one of the two was good.
TEST(ImageStart, SizeCases) {
    struct Case {
        const char* attrs;
        const char* sizes; /* the record words from byte 20 to 56 */
        const char* flag;  /* byte 140 */
    };
    // Pixels count 15 units each, so height 20 is 300 (0x12c) and width 40 is 600 (0x258); the
    // height comes first in each pair. In inches, 1 is 1440 (0x5a0) and 2 is 2880 (0xb40). In the
    // last case "auto" reads as hex a, thus 10, and it is the height "x", read as 0, that makes
    // the size unusable.
    const Case cases[] = {
        {"width=\"40\" height=\"20\"", "@20=0x12c @24=0x258 @52=0x12c @56=0x258 ", ""},
        {"width=\"40px\" height=\"20PIXELS\"", "@20=0x12c @24=0x258 @52=0x12c @56=0x258 ", ""},
        {"width=\"2in\" height=\"1in\"", "@20=0x5a0 @24=0xb40 @52=0x5a0 @56=0xb40 ", ""},
        {"width=\"40\"", "", "@140=0x4 "},
        {"height=\"20\"", "", "@140=0x4 "},
        {"", "", "@140=0x4 "},
        {"width=\"0\" height=\"20\"", "", "@140=0x4 "},
        {"width=\"auto\" height=\"x\"", "", "@140=0x4 "},
    };
    for (const Case& c : cases) {
        std::string deck = std::string("<img src=\"a.gif\" ") + c.attrs + ">";
        // Word 8 is not the source's id, which goes into the object information. Words 164 and 168
        // are 0xffffffff here; 168 is where the id of an alt text would stand.
        std::string graphic = std::string("SOEmitGraphic @0=0xc4 @8=0x1 ") + c.sizes + kPlainEdges + " " + c.flag +
                              "@164=0xffffffff @168=0xffffffff info=ok";
        EXPECT_EQ(StartLines(deck), (Lines{"SOStringToId \"a.gif\" 0x00030100 5 -> 1", "SOObjectInfoBegin",
                                           "SOObjectInfoAdd 128 0x00000001 0", "SOObjectInfoEnd", graphic}))
            << deck;
    }
}

// The alt text sets word 4 and puts its string id, 2, into word 168. The alignment is announced as
// a paragraph property after both strings and before the object information.
TEST(ImageStart, AltTextAndAlignment) {
    ElementRig r("<img src=\"logo.png\" alt=\"Logo\" align=\"right\">");
    // Differs from the image's own "right", so a handler that stored the image's alignment in the
    // record would be noticed below.
    r.rec()->save.paraAlign = ALIGN_CENTER;
    Token t = r.Next();
    StartTag(&t, r.rec());
    EXPECT_EQ(r.Take(), (Lines{
                            "SOStringToId \"logo.png\" 0x00030100 8 -> 1",
                            "SOStringToId \"Logo\" 0x00030100 4 -> 2",
                            "SOSetProperty 12 2 0 0",
                            "SOSetProperty 20 0 0 2",
                            "SOObjectInfoBegin",
                            "SOObjectInfoAdd 128 0x00000001 0",
                            "SOObjectInfoEnd",
                            std::string("SOEmitGraphic @0=0xc4 @4=0x4 @8=0x1 ") + kPlainEdges +
                                " @140=0x4 @164=0xffffffff @168=0x2 info=ok",
                        }));
    /* The image aligns its own paragraph only. */
    EXPECT_EQ(r.rec()->save.paraAlign, ALIGN_CENTER);
    /* The image is shown content: a paragraph is now open. */
    EXPECT_EQ(r.rec()->save.lastChar, 1u);
}

// The link's target has taken string id 1, so the image source gets 2. One pixel each way is 15
// units, the 0xf in the size words.
TEST(ImageStart, InsideALinkTheEdgesTakeTheLinkColor) {
    ElementRig r("<a href=\"go\"><img src=\"a.gif\" width=\"1\" height=\"1\">");
    Token a = r.Next();
    StartTag(&a, r.rec());
    r.Take();
    Token img = r.Next();
    StartTag(&img, r.rec());
    Lines lines = r.Take();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "SOStringToId \"a.gif\" 0x00030100 5 -> 2");
    EXPECT_EQ(lines[4], std::string("SOEmitGraphic @0=0xc4 @8=0x1 @20=0xf @24=0xf @52=0xf @56=0xf ") + kLinkEdges +
                            " @164=0xffffffff @168=0xffffffff info=ok");
}

// The source is checked before anything else takes effect: the alignment is not announced, the alt
// text gets no id and no paragraph is opened.
TEST(ImageStart, WithoutSrcNothingAtAll) {
    ElementRig r("<img alt=\"x\" align=\"center\" width=\"3\" height=\"3\">");
    Token t = r.Next();
    StartTag(&t, r.rec());
    EXPECT_EQ(r.Take(), kNone);
    EXPECT_EQ(r.rec()->save.lastChar, 0u);
}

class OutOfMemory : public ::testing::Test {
protected:
    // The armed failure lives in the heap, not in the fixture, so it is disarmed here even if a
    // test ended early; otherwise it could strike a later test.
    void TearDown() override { HeapFailNth(0); }
};

TEST_F(OutOfMemory, HostStringIdFailsCleanly) {
    ElementRig r("<wml/>");
    ReleaseStreamBuffers(r.rec()); /* the string is the document's first need */
    // Counted after the buffers are released and before the failure is armed, so the comparison
    // below covers the blocks of this one call.
    long live = HeapLiveBlocks();
    HeapFailNth(1);
    const uint8_t text[] = "abc";
    // A failed conversion gives the same value as "no string", marks the record, and never reaches
    // the host.
    EXPECT_EQ(HostStringId(text, r.rec()), 0xFFFFFFFFu);
    EXPECT_TRUE(r.rec()->readStatus & READ_OUT_OF_MEMORY);
    EXPECT_EQ(HeapLiveBlocks(), live);
    EXPECT_EQ(r.Take(), kNone);
}

// The link loses its target and with it the whole object information (info=none), but the mark,
// colour and underline still come and MODE_ANCHOR is set.
TEST_F(OutOfMemory, LinkStillOpensWithoutObjectInformation) {
    ElementRig r("<a href=\"x.wml\" title=\"T\">");
    Token t = r.Next();
    // Released after Next(), so the tag is scanned with memory at hand and the first allocation to
    // fail is one made by StartTag().
    ReleaseStreamBuffers(r.rec()); /* the link's string is the document's first need */
    HeapFailNth(1);
    StartTag(&t, r.rec());
    EXPECT_TRUE(r.rec()->readStatus & READ_OUT_OF_MEMORY);
    /* Once memory has run out the tag words read empty, so the title
    ** found is the empty string. */
    EXPECT_EQ(r.Take(), (Lines{
                            "SOStringToId \"\" 0x00030100 0 -> 1",
                            "SOMarkBegin 0x8003000c 0x00000001 link @0=0x1 @8=0x1 info=none",
                            "SOSetTextColor 0 0xff0000",
                            "SOSetProperty 8 4 1 0",
                        }));
    EXPECT_TRUE(r.Mode() & MODE_ANCHOR);
}

// Unlike the link, the image still sends its object information, with 0xffffffff where the
// source's id would stand.
TEST_F(OutOfMemory, ImageStillEmittedWithNoSourceId) {
    ElementRig r("<img src=\"a.gif\" width=\"2\" height=\"2\">");
    Token t = r.Next();
    ReleaseStreamBuffers(r.rec()); /* the source's string is the document's first need */
    HeapFailNth(1);
    StartTag(&t, r.rec());
    EXPECT_TRUE(r.rec()->readStatus & READ_OUT_OF_MEMORY);
    EXPECT_EQ(r.Take(), (Lines{
                            "SOObjectInfoBegin",
                            "SOObjectInfoAdd 128 0xffffffff 0",
                            "SOObjectInfoEnd",
                            /* and the size words read empty too */
                            std::string("SOEmitGraphic @0=0xc4 @8=0x1 ") + kPlainEdges +
                                " @140=0x4 @164=0xffffffff @168=0xffffffff info=ok",
                        }));
}

// Each byte becomes the 16-bit character of the same value: 0xE9 turns into U+00E9 with no charset
// applied. The length leaves out the closing zero, an empty string is still sent, and asking again
// for the same text calls the host again and gets the same id.
TEST(HostStringIdTest, WidensBytesWithoutConversion) {
    ElementRig r("<wml/>");
    const uint8_t text[] = {'a', 0xE9, '/', 0x7F, 0};
    EXPECT_EQ(HostStringId(text, r.rec()), 1u);
    const uint8_t empty[] = {0};
    EXPECT_EQ(HostStringId(empty, r.rec()), 2u);
    EXPECT_EQ(HostStringId(text, r.rec()), 1u);
    EXPECT_EQ(r.Take(),
              (Lines{"SOStringToId \"a\\u00e9/\\u007f\" 0x00030100 4 -> 1", "SOStringToId \"\" 0x00030100 0 -> 2",
                     "SOStringToId \"a\\u00e9/\\u007f\" 0x00030100 4 -> 1"}));
}

// Several keywords share one code, and a missing align attribute gives left. The property is
// announced even for left.
TEST(ParagraphStart, EveryAlignKeyword) {
    struct Case {
        const char* deck;
        uint16_t code;
        const char* property;
    };
    const Case cases[] = {
        {"<p>", ALIGN_LEFT, "SOSetProperty 12 1 0 0"},
        {"<p align=\"left\">", ALIGN_LEFT, "SOSetProperty 12 1 0 0"},
        {"<p align=\"top\">", ALIGN_LEFT, "SOSetProperty 12 1 0 0"},
        {"<p align=\"center\">", ALIGN_CENTER, "SOSetProperty 12 3 0 0"},
        {"<p align=\"Middle\">", ALIGN_CENTER, "SOSetProperty 12 3 0 0"},
        {"<p align=\"RIGHT\">", ALIGN_RIGHT, "SOSetProperty 12 2 0 0"},
        {"<p align=\"bleedright\">", ALIGN_RIGHT, "SOSetProperty 12 2 0 0"},
        {"<p align=\"just\">", ALIGN_JUSTIFY, "SOSetProperty 12 4 0 0"},
        {"<p align=\"indent\">", ALIGN_JUSTIFY, "SOSetProperty 12 4 0 0"},
    };
    for (const Case& c : cases) {
        ElementRig r(c.deck);
        // Cleared so that a nonzero code found afterwards can only be the one this tag stored.
        r.rec()->save.paraAlign = 0;
        Token t = r.Next();
        StartTag(&t, r.rec());
        EXPECT_EQ(r.Take(), (Lines{c.property, "SOSetProperty 20 0 0 2"})) << c.deck;
        EXPECT_EQ(r.rec()->save.paraAlign, c.code) << c.deck;
        EXPECT_EQ(r.TopFormatRecord()->paraFlags & ALIGN_MASK, ALIGN_LEFT) << "the bottom entry keeps its alignment";
    }
}

// The break must come before the properties, so that the old paragraph ends before the new
// alignment is announced.
TEST(ParagraphStart, EndsAnOpenParagraphAndSpreadsTheAlignment) {
    ElementRig r("<p align=\"center\">");
    r.Open(EL_B);
    // Discards whatever opening the bold element announced.
    r.Take();
    // A nonzero last character means the paragraph has content; without it, as in the test above,
    // no break is emitted.
    r.rec()->save.lastChar = 'x';
    Token t = r.Next();
    StartTag(&t, r.rec());
    EXPECT_EQ(r.Take(), (Lines{"SOEmitBreak 1 0", "SOSetProperty 12 3 0 0", "SOSetProperty 20 0 0 2"}));
    /* The open bold element now carries the centred alignment. */
    const FormatRecord* top = r.TopFormatRecord();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->paraFlags & ALIGN_MASK, ALIGN_CENTER);
    EXPECT_TRUE(top->attrs & ATTR_BOLD);
}

// Nothing has been shown before either tag, where a <p> would emit no break, yet each <br> does.
// Both spellings, closed and open, are treated alike.
TEST(BreakStart, AlwaysABreak) {
    ElementRig r("<br/><br>");
    for (int i = 0; i < 2; ++i) {
        Token t = r.Next();
        StartTag(&t, r.rec());
    }
    EXPECT_EQ(r.Take(), (Lines{"SOEmitBreak 1 0", "SOEmitBreak 1 0"}));
    EXPECT_EQ(r.rec()->save.lastChar, 0u);
}

// The stray <option> has no effect although text has been shown, because MODE_SELECT is not set
// yet.
TEST(SelectStart, OptionsStartParagraphsOnlyInsideASelect) {
    ElementRig r("<option><select><option><option>");
    r.rec()->save.lastChar = 'x';
    Token opt = r.Next();
    StartTag(&opt, r.rec());
    EXPECT_EQ(r.Take(), kNone);

    Token sel = r.Next();
    StartTag(&sel, r.rec());
    EXPECT_TRUE(r.Mode() & MODE_SELECT);
    Token first = r.Next();
    StartTag(&first, r.rec());
    // This covers the calls of both the <select> and its first <option>: the two together end the
    // open paragraph once.
    EXPECT_EQ(r.Take(), (Lines{"SOEmitBreak 1 0"}));
    /* Nothing shown since: no empty paragraph. */
    Token second = r.Next();
    StartTag(&second, r.rec());
    EXPECT_EQ(r.Take(), kNone);
}

// The handler only works out the format and leaves its index and class in the token; entering it
// on the stack is a separate step.
TEST(FormatStep, CharacterElementsTakeTheirClass) {
    struct Case {
        const char* deck;
        uint8_t cls;
    };
    const Case cases[] = {{"<b>", 6}, {"<strong>", 6}, {"<i>", 7},    {"<em>", 7},
                          {"<u>", 8}, {"<small>", 9},  {"<pre>", 14}, {"<big>", 15}};
    for (const Case& c : cases) {
        ElementRig r(c.deck);
        Token t = r.Next();
        StartTag(&t, r.rec());
        EXPECT_EQ(t.formatClass, c.cls) << c.deck;
        // The expected record is built as the handler should build it: the default format with the
        // row of the element's class merged into it.
        FormatRecord expected = r.rec()->defaultFormat;
        MergeFormat(&kFormatClassTable[c.cls], &expected);
        const FormatRecord* got = FormatAt(t.formatIndex, r.rec());
        ASSERT_NE(got, nullptr) << c.deck;
        EXPECT_EQ(got->attrs, expected.attrs) << c.deck;
        EXPECT_EQ(got->pointSize, expected.pointSize) << c.deck;
        EXPECT_EQ(got->paraFlags, expected.paraFlags) << c.deck;
        EXPECT_EQ(r.Take(), kNone) << "the push announces the format, not the handler";
    }
}

// The new format starts from the entry on top of the stack, so <i> inside an open <b> carries both
// attributes.
TEST(FormatStep, NestedFormatsMergeIntoTheTop) {
    ElementRig r("<i>");
    r.Open(EL_B);
    Token t = r.Next();
    StartTag(&t, r.rec());
    const FormatRecord* got = FormatAt(t.formatIndex, r.rec());
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->attrs & (ATTR_BOLD | ATTR_ITALIC), ATTR_BOLD | ATTR_ITALIC);
}

// Known elements without a case and the unknown <zzz> end alike: format class 0, no index, no host
// call and the mode untouched.
TEST(FormatStep, ElementsWithoutACaseGetNoFormat) {
    /* center has a format class in the element table that is never used. */
    for (const char* deck : {"<center>", "<input name=\"x\">", "<text>", "<title>", "<lang>", "<zzz>"}) {
        ElementRig r(deck);
        Token t = r.Next();
        StartTag(&t, r.rec());
        EXPECT_EQ(t.formatIndex, NO_INDEX) << deck;
        EXPECT_EQ(t.formatClass, 0) << deck;
        EXPECT_EQ(r.Take(), kNone) << deck;
        EXPECT_EQ(r.Mode(), uint32_t{MODE_WML | MODE_CARD}) << deck;
    }
}

TEST(FormatStep, ElementIdsBeyondTheTableAreUnknown) {
    ElementRig r("<wml/>");
    // Built by hand, as the scanner is not needed to produce an id past the end of the element
    // table; the handler must check the id before using it as an index.
    Token t{200, TOKEN_START, NO_INDEX, 0, 0};
    StartTag(&t, r.rec());
    EXPECT_EQ(t.formatIndex, NO_INDEX);
    EXPECT_EQ(r.Take(), kNone);
}

} // namespace
