/*
** deck_trace_test.cpp: whole decks through the host sequence, compared
** with the calls the host must receive for cards, hyperlinks, images,
** paragraphs, formats, a full element stack, head, and a deck without a
** wml element. Each expected trace is worked out by hand from the tags.
*/
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "filter/entry_points.h"
#include "tests/elements/element_rig.h"
#include "wmlhost/trace/trace_deck.h"

namespace {

/* What one read starts with on an empty stack (plain WML): the default
** format in full, then the encoding. */
const Lines kReadStart = {"SOSetCharHeight 24", "SOSetProperty 88 540 0 0", "SOSelectFontByIndex 1",
                          "SOSetCharset 0x14b00000"};
// Read appends this once after the body. In the trace of a stopped read it stands after the last
// read alone, since a read cut short by the host does not end the document.
const Lines kDocumentEnd = {"SOEmitBreak 2 0"};

/* The lines of the deck's single read, from after its marker to the
** document's close. */
Lines ReadLines(const std::string& deck) {
    std::string text = TraceDeck(&VwGetRtns, deck);
    Lines all;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        all.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    // Lines before the read marker (what the host calls first) are dropped, the marker itself is
    // not copied, and the close marker ends the copy. A second read would not restart the list:
    // its lines would be appended and the count below would fail the test.
    Lines out;
    bool inRead = false;
    int reads = 0;
    for (const std::string& l : all) {
        if (l == "= VwStreamRead") {
            inRead = true;
            ++reads;
            continue;
        }
        if (l == "= VwStreamClose") break;
        if (inRead) out.push_back(l);
    }
    // The expected lists hold one kReadStart and one kDocumentEnd, so they fit a deck that is read
    // in one go. The whole trace is printed on failure, and as this is an EXPECT the lines are
    // still returned and compared.
    EXPECT_EQ(reads, 1) << text;
    return out;
}

// Joins the parts of an expected trace in order between the fixed start and end of a read, so a
// test lists just what its own tags cause. A part may be a helper's result or a braced list of
// lines.
Lines Read(std::initializer_list<Lines> body) {
    Lines out = kReadStart;
    for (const Lines& p : body) out.insert(out.end(), p.begin(), p.end());
    out.insert(out.end(), kDocumentEnd.begin(), kDocumentEnd.end());
    return out;
}

Lines CardMarks(const char* pos) {
    std::string p = pos;
    return {"SOSetTextColor 0 0x000000", "SOMarkBegin 0xa0010004 " + p + " card @0=0x6", "SOMarkEnd 0xa0010004 " + p};
}

// What a paragraph without an align attribute sends. The value 1 after property 12 is the one that
// align="left" and an unknown keyword give too.
const Lines kLeft = {"SOSetProperty 12 1 0 0", "SOSetProperty 20 0 0 2"};
// Stands between two paragraphs, after a card's title and for a br. The first paragraph of a card
// has none before it unless something has already opened a paragraph.
const Lines kBreak = {"SOEmitBreak 1 0"};
// Undoes the colour and the property that LinkStart switches on. The SOMarkEnd line that follows
// is left to each test, because it carries the link's own mark id.
const Lines kLinkEnd = {"SOSetTextColor 0 0x000000", "SOSetProperty 8 4 0 0"};

Lines LinkStart(const char* target, unsigned targetId, const char* markId) {
    char id[16];
    std::snprintf(id, sizeof id, "0x%08x", targetId);
    return {std::string("SOStringToId \"") + target + "\" 0x00030100 " + std::to_string(std::strlen(target)) + " -> " +
                std::to_string(targetId),
            "SOObjectInfoBegin",
            std::string("SOObjectInfoAdd 128 ") + id + " 0",
            "SOObjectInfoEnd",
            std::string("SOMarkBegin 0x8003000c ") + markId + " link @8=0xffffffff info=ok",
            "SOSetTextColor 0 0xff0000",
            "SOSetProperty 8 4 1 0"};
}

TEST(DeckTrace, CardSeparatorsAndTitleBookmarks) {
    const std::string deck = "<wml><card title=\"One\"><p>A</p></card><card><p>B</p></card>"
                             "<card title=\"Three\"></card></wml>";
    EXPECT_EQ(ReadLines(deck), Read({{"SOSetTextColor 0 0x000000", "SOMarkBegin 0xa0010004 0x00000017 card @0=0x6"},
                                     CharLines("One"),
                                     kBreak,
                                     {"SOMarkEnd 0xa0010004 0x00000017"},
                                     kLeft,
                                     CharLines("A"),
                                     {"SOEmitSpecialChar 4"},
                                     CardMarks("0x0000002c"),
                                     /* the letter A is still the open paragraph */
                                     kBreak,
                                     kLeft,
                                     CharLines("B"),
                                     {"SOEmitSpecialChar 4", "SOSetTextColor 0 0x000000",
                                      "SOMarkBegin 0xa0010004 0x0000004f card @0=0x6"},
                                     CharLines("Three"),
                                     kBreak,
                                     {"SOMarkEnd 0xa0010004 0x0000004f"}}));
}

TEST(DeckTrace, HyperlinkNestingRefusedAndClosedOnce) {
    const std::string deck = "<wml><card><a href=\"a\"><a href=\"b\">x</a>y</a></card></wml>";
    // The inner link leaves no line at all, and its target "b" is not even registered as a string.
    // The first end tag closes the outer link, so y is plain text, and the second end tag has
    // nothing left to close.
    EXPECT_EQ(ReadLines(deck), Read({CardMarks("0x0000000b"),
                                     LinkStart("a", 1, "0x00000001"),
                                     CharLines("x"),
                                     kLinkEnd,
                                     {"SOMarkEnd 0x8003000c 0x00000001"},
                                     CharLines("y")}));
}

TEST(DeckTrace, HyperlinkWithoutHrefAndWithTitle) {
    const std::string deck = "<wml><card><a title=\"t\">x</a><a href=\"n.wml\" title=\"Next\">y</a></card></wml>";
    EXPECT_EQ(ReadLines(deck),
              Read({CardMarks("0x0000000b"),
                    CharLines("x"),
                    {"SOStringToId \"n.wml\" 0x00030100 5 -> 1", "SOStringToId \"Next\" 0x00030100 4 -> 2",
                     "SOObjectInfoBegin", "SOObjectInfoAdd 128 0x00000001 0", "SOObjectInfoEnd",
                     "SOMarkBegin 0x8003000c 0x00000001 link @0=0x1 @8=0x2 info=ok", "SOSetTextColor 0 0xff0000",
                     "SOSetProperty 8 4 1 0"},
                    CharLines("y"),
                    kLinkEnd,
                    {"SOMarkEnd 0x8003000c 0x00000001"}}));
}

TEST(DeckTrace, HyperlinkClosedByTheCardsEnd) {
    const std::string deck = "<wml><card><a href=\"a\">x</card><card><a href=\"b\">y</a></card></wml>";
    EXPECT_EQ(ReadLines(deck), Read({CardMarks("0x0000000b"),
                                     LinkStart("a", 1, "0x00000001"),
                                     CharLines("x"),
                                     kLinkEnd,
                                     {"SOMarkEnd 0x8003000c 0x00000001"},
                                     {"SOEmitSpecialChar 4"},
                                     CardMarks("0x00000025"),
                                     LinkStart("b", 2, "0x00000002"),
                                     CharLines("y"),
                                     kLinkEnd,
                                     {"SOMarkEnd 0x8003000c 0x00000002"}}));
}

TEST(DeckTrace, DeckWithoutWmlNeverClosesCardsOrLinks) {
    /* Without wml no end tag counts: the link stays open, the second card
    ** still gets its separator (and opens in the link's colour, since the
    ** link runs on into it), and the text after the first card's end is
    ** still inside a card. */
    const std::string deck = "<card><a href=\"a\">x</a></card>y<card>z</card>";
    EXPECT_EQ(ReadLines(deck),
              Read({CardMarks("0x00000006"),
                    LinkStart("a", 1, "0x00000001"),
                    CharLines("xy"),
                    {"SOEmitSpecialChar 4", "SOSetTextColor 0 0xff0000",
                     "SOMarkBegin 0xa0010004 0x00000025 card @0=0x6", "SOMarkEnd 0xa0010004 0x00000025"},
                    CharLines("z")}));
}

// Four fields 20 bytes apart, at 68, 88, 108 and 128, that are 1 for an image outside a link.
// Inside a link the expected line has instead a width of 0x1e and the link's colour 0xff0000 at
// four places with the same spacing, from 60 and 64 on.
const char kPlainEdges[] = "@68=0x1 @88=0x1 @108=0x1 @128=0x1";

TEST(DeckTrace, ImagesEverySizeCaseAndInsideALink) {
    const std::string deck =
        "<wml><card><img src=\"i.gif\" width=\"40\" height=\"20\"/><img src=\"j.gif\" width=\"40\"/>"
        "<img src=\"k.gif\" height=\"20\"/><img src=\"l.gif\"/>"
        "<a href=\"m\"><img src=\"i.gif\" alt=\"A\" width=\"1\" height=\"1\"/></a><p>t</p></card></wml>";
    // Fits the names used here only: the string length 5 is fixed in the text, and the id is
    // written behind seven zeros, so it must be a single digit.
    auto image = [](const char* src, unsigned id) {
        return Lines{std::string("SOStringToId \"") + src + "\" 0x00030100 5 -> " + std::to_string(id),
                     "SOObjectInfoBegin", "SOObjectInfoAdd 128 0x0000000" + std::to_string(id) + " 0",
                     "SOObjectInfoEnd"};
    };
    // One dimension alone counts as no size: images with just a width, just a height or neither
    // share this line, which has no size fields and has 4 at @140.
    const std::string unsized = std::string("SOEmitGraphic @0=0xc4 @8=0x1 ") + kPlainEdges +
                                " @140=0x4 @164=0xffffffff @168=0xffffffff info=ok";
    // Sizes are the attribute times 15: height 20 gives 300 (0x12c) at @20 and @52, width 40 gives
    // 600 (0x258) at @24 and @56, and 1 gives 0xf. The second use of "i.gif" gets string 1 again,
    // since an equal string keeps its id, while the new alt text "A" gets 6 and shows at @168,
    // which is 0xffffffff without alt.
    EXPECT_EQ(ReadLines(deck),
              Read({CardMarks("0x0000000b"),
                    image("i.gif", 1),
                    {std::string("SOEmitGraphic @0=0xc4 @8=0x1 @20=0x12c @24=0x258 @52=0x12c @56=0x258 ") +
                     kPlainEdges + " @164=0xffffffff @168=0xffffffff info=ok"},
                    image("j.gif", 2),
                    {unsized},
                    image("k.gif", 3),
                    {unsized},
                    image("l.gif", 4),
                    {unsized},
                    LinkStart("m", 5, "0x00000001"),
                    {"SOStringToId \"i.gif\" 0x00030100 5 -> 1", "SOStringToId \"A\" 0x00030100 1 -> 6",
                     "SOObjectInfoBegin", "SOObjectInfoAdd 128 0x00000001 0", "SOObjectInfoEnd",
                     "SOEmitGraphic @0=0xc4 @4=0x4 @8=0x1 @20=0xf @24=0xf @52=0xf @56=0xf @60=0x1e "
                     "@64=0xff0000 @80=0x1e @84=0xff0000 @100=0x1e @104=0xff0000 @120=0x1e @124=0xff0000 "
                     "@164=0xffffffff @168=0x6 info=ok"},
                    kLinkEnd,
                    {"SOMarkEnd 0x8003000c 0x00000001"},
                    /* the images left a paragraph open */
                    kBreak,
                    kLeft,
                    CharLines("t")}));
}

TEST(DeckTrace, ParagraphsWithEveryAlignKeyword) {
    const std::string deck =
        "<wml><card><p>a</p><p align=\"center\">b</p><p align=\"RIGHT\">c</p><p align=\"just\">d</p>"
        "<p align=\"bleedright\">e</p><p align=\"middle\">f</p><p align=\"indent\">g</p>"
        "<p align=\"bogus\">h</p><p align=\"left\"></p><p>i</p></card></wml>";
    auto align = [](const char* value) {
        return Lines{std::string("SOSetProperty 12 ") + value + " 0 0", "SOSetProperty 20 0 0 2"};
    };
    EXPECT_EQ(ReadLines(deck),
              Read({CardMarks("0x0000000b"), align("1"), CharLines("a"), kBreak, align("3"), CharLines("b"), kBreak,
                    align("2"), CharLines("c"), kBreak, align("4"), CharLines("d"), kBreak, align("2"), CharLines("e"),
                    kBreak, align("3"), CharLines("f"), kBreak, align("4"), CharLines("g"), kBreak, align("1"),
                    CharLines("h"),
                    /* an empty paragraph ends none */
                    kBreak, align("1"), align("1"), CharLines("i")}));
}

TEST(DeckTrace, FormatsNestAndMisnestedEndsCloseBoth) {
    const std::string deck = "<wml><card><b>x<i>y</b>z</i>w<u>v</u></card></wml>";
    EXPECT_EQ(ReadLines(deck), Read({CardMarks("0x0000000b"),
                                     {"SOSetProperty 8 2 1 0"},
                                     CharLines("x"),
                                     {"SOSetProperty 8 3 1 0"},
                                     CharLines("y"),
                                     /* the b's end closes the i first */
                                     {"SOSetProperty 8 3 0 0", "SOSetProperty 8 2 0 0"},
                                     CharLines("zw"),
                                     {"SOSetProperty 8 4 1 0"},
                                     CharLines("v"),
                                     {"SOSetProperty 8 4 0 0"}}));
}

TEST(DeckTrace, FormatEndsOnTopNestedOutsideCardsAndInHead) {
    const Lines kBoldOn = {"SOSetProperty 8 2 1 0"}, kBoldOff = {"SOSetProperty 8 2 0 0"};
    /* a b inside a b: the end closes both, the one on top and the one
    ** below it, and the second end finds nothing */
    EXPECT_EQ(ReadLines("<wml><card><b><b>x</b>y</b>z</card></wml>"),
              Read({CardMarks("0x0000000b"), kBoldOn, CharLines("x"), kBoldOff, CharLines("yz")}));
    /* only the nearest b is closed when something else lies between */
    EXPECT_EQ(ReadLines("<wml><card><b><i><b>x</b>y</i>z</b>w</card></wml>"), Read({CardMarks("0x0000000b"),
                                                                                    kBoldOn,
                                                                                    {"SOSetProperty 8 3 1 0"},
                                                                                    CharLines("xy"),
                                                                                    {"SOSetProperty 8 3 0 0"},
                                                                                    CharLines("z"),
                                                                                    kBoldOff,
                                                                                    CharLines("w")}));
    /* outside a card a format opens and closes without a word to the host */
    EXPECT_EQ(ReadLines("<wml><b><i>x</i></b><card><i>y</i></card></wml>"),
              Read({CardMarks("0x0000001a"), {"SOSetProperty 8 3 1 0"}, CharLines("y"), {"SOSetProperty 8 3 0 0"}}));
    /* a head that cannot close (its end is not on top) keeps the card's
    ** formats from acting */
    EXPECT_EQ(ReadLines("<wml><head><b></head><card><b>x</b></card></wml>"),
              Read({CardMarks("0x0000001b"), CharLines("x")}));
}

TEST(DeckTrace, FullElementStackRefusesTheNextElement) {
    /* Bottom entry, wml, card and 37 bold elements fill the 40 entries. */
    std::string deck = "<wml><card>";
    for (int i = 0; i < 37; ++i) deck += "<b>";
    deck += "<i>x</i></b>y<u>z</u></card></wml>";
    EXPECT_EQ(ReadLines(deck), Read({CardMarks("0x0000000b"),
                                     {"SOSetProperty 8 2 1 0"},
                                     /* no italic: the i was not pushed, its end finds nothing */
                                     CharLines("xy"),
                                     /* the top b was popped, so the u has room again */
                                     {"SOSetProperty 8 4 1 0"},
                                     CharLines("z"),
                                     {"SOSetProperty 8 4 0 0"},
                                     /* the card's end closes the 36 bold elements left */
                                     {"SOSetProperty 8 2 0 0"}}));
}

TEST(DeckTrace, HeadContentReachesNothing) {
    const std::string deck =
        "<wml><head><p align=\"center\"><b>hid</b><a href=\"x\">den</a><br/><img src=\"i.gif\"/></head>"
        "<card>k</card></wml>";
    // Text, paragraph, format, link, break and image in the head all stay silent, but their bytes
    // still count for the position: the card's tag ends at byte 94, or 0x5e.
    EXPECT_EQ(ReadLines(deck), Read({CardMarks("0x0000005e"), CharLines("k")}));
}

TEST(DeckTrace, OpenElementsAreClosedAtTheEndOfTheInput) {
    const std::string deck = "<wml><card><a href=\"a\"><b>x";
    EXPECT_EQ(ReadLines(deck), Read({CardMarks("0x0000000b"),
                                     LinkStart("a", 1, "0x00000001"),
                                     {"SOSetProperty 8 2 1 0"},
                                     CharLines("x"),
                                     {"SOSetProperty 8 2 0 0"},
                                     kLinkEnd,
                                     {"SOMarkEnd 0x8003000c 0x00000001"}}));
}

TEST(DeckTrace, LinkOpenAcrossAStopClosesWithItsCountedId) {
    /* The host stops the read at the br's break; the next read goes on
    ** inside the same card and hyperlink, and shows the link's colour and
    ** underline again between the format and the charset. */
    const std::string deck = "<wml><card><a href=\"a\">x<br/>y</a></card></wml>";
    DriveOptions options;
    options.stopEvery = 1;
    std::string text = TraceDeck(&VwGetRtns, deck, options);
    size_t first = text.find("= VwStreamRead\n");
    ASSERT_NE(first, std::string::npos);
    std::string reads = text.substr(first, text.find("= VwStreamClose") - first);
    std::string expected = "= VwStreamRead\n";
    for (const Lines& part : {kReadStart, CardMarks("0x0000000b"), LinkStart("a", 1, "0x00000001"), CharLines("x"),
                              kBreak, Lines{"= VwStreamRead"},
                              Lines{"SOSetCharHeight 24", "SOSetProperty 88 540 0 0", "SOSelectFontByIndex 1",
                                    "SOSetTextColor 0 0xff0000", "SOSetProperty 8 4 1 0", "SOSetCharset 0x14b00000"},
                              CharLines("y"), kLinkEnd, Lines{"SOMarkEnd 0x8003000c 0x00000001"}, kDocumentEnd})
        for (const std::string& l : part) expected += l + "\n";
    EXPECT_EQ(reads, expected);
}

} // namespace
