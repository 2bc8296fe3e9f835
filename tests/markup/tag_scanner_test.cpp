/*
** tag_scanner_test.cpp: tags, their attributes, the META encoding
** declaration, and the words a tag is read in.
*/
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/charset.h"
#include "input/decoder.h"
#include "markup/name_tables.h"
#include "markup/tag_scanner.h"
#include "markup/token_reader.h"
#include "tests/markup/markup_rig.h"

using namespace wml;

namespace {

/* ---- ReadTagWord ---- */

struct WordCase {
    const char* input;
    const char* word;
    uint16_t result;
    const char* next;
};

class TagWords : public ::testing::TestWithParam<WordCase> {};

TEST_P(TagWords, Reads) {
    const WordCase& c = GetParam();
    ProcFixture f(c.input);
    uint8_t word[1024];
    std::memset(word, 0xAB, sizeof word);
    EXPECT_EQ(ReadTagWord(word, 1023, nullptr, nullptr, 0, f.rec), c.result) << c.input;
    EXPECT_STREQ(reinterpret_cast<char*>(word), c.word) << c.input;
    EXPECT_EQ(Peek(f, 20), c.next) << c.input;
}

INSTANTIATE_TEST_SUITE_P(
    Words, TagWords,
    ::testing::Values(
        WordCase{"  abc def", "abc", 0, " def"}, WordCase{"\r\n\tab>", "ab", 0, ">"}, WordCase{"a>", "a", 'a', ">"},
        /* a delimiter alone is the word, consumed */
        WordCase{"=x", "=", '=', "x"}, WordCase{">", ">", '>', ""}, WordCase{" /x", "/", '/', "x"},
        WordCase{"!b", "!", '!', "b"}, WordCase{"a!b", "a", 'a', "!b"}, WordCase{"ab<c", "ab", 0, "<c"},
        WordCase{"a=b", "a", 'a', "=b"},
        /* quotes: what was gathered before an opening quote is dropped */
        WordCase{"'a b'c", "a b", 0, "c"}, WordCase{"x'a b'", "a b", 0, ""}, WordCase{"\"a'b\"", "a'b", 0, ""},
        WordCase{"'a\"b'", "a\"b", 0, ""}, WordCase{"'a/b>c'd", "a/b>c", 0, "d"}, WordCase{"''x", "", 0, "x"},
        /* a double quote right before '>' is kept and ends the word */
        WordCase{"\">", "\"", '"', ">"}, WordCase{"ab\">", "ab\"", 0, ">"},
        /* references, also inside quotes; numeric ones stay as '#' and digits */
        WordCase{"a&amp;b ", "a&b", 0, " "}, WordCase{"&amp; ", "&", '&', " "}, WordCase{"\"a&lt;b\"", "a<b", 0, ""},
        WordCase{"a&foo;b ", "a&foo;b", 0, " "}, WordCase{"a&#65;b ", "aAb", 0, " "},
        WordCase{"&mdash; ", "&mdash;", 0, " "}, WordCase{"&amp ", "&", '&', " "},
        /* the end of the input discards the word being read */
        WordCase{"abc", "", 0, ""}, WordCase{"\"abc", "", 0, ""}, WordCase{"", "", 0, ""}, WordCase{"   ", "", 0, ""}));

TEST(TagWords, LongWordKeepsItsFirstCharacters) {
    ProcFixture f(std::string(1100, 'a') + " z");
    uint8_t word[1024];
    EXPECT_EQ(ReadTagWord(word, 1023, nullptr, nullptr, 0, f.rec), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(word)), std::string(1023, 'a'));
    EXPECT_EQ(Peek(f, 5), " z");
}

TEST(TagWords, WordMaxCuts) {
    struct Cut {
        const char* input;
        uint16_t max;
        const char* word;
    };
    const Cut cuts[] = {{"abcdef ", 3, "abc"}, {"\"abc\" ", 3, "abc"}, {"ab&amp;c ", 3, "ab&"},
                        {"ab&lt;c ", 2, "ab"}, {"abc ", 0, ""},        {"a ", 1, "a"}};
    for (const Cut& c : cuts) {
        ProcFixture f(c.input);
        uint8_t word[16];
        std::memset(word, 0xAB, sizeof word);
        ReadTagWord(word, c.max, nullptr, nullptr, 0, f.rec);
        EXPECT_STREQ(reinterpret_cast<char*>(word), c.word) << c.input << " max " << c.max;
        EXPECT_EQ(word[c.max + 1], 0xAB) << c.input; /* nothing written past wordMax + 1 */
        EXPECT_EQ(Peek(f, 5), " ") << c.input;
    }
}

TEST(TagWords, RawTextGetsWhatWasReadExceptAPushedBackDelimiter) {
    ProcFixture f("  ab cd");
    uint8_t word[1024], raw[8];
    std::memset(raw, 0xAB, sizeof raw);
    raw[0] = '<';
    uint16_t rawLen = 1;
    ReadTagWord(word, 1023, raw, &rawLen, 7, f.rec);
    EXPECT_STREQ(reinterpret_cast<char*>(raw), "<  ab");
    ReadTagWord(word, 1023, raw, &rawLen, 7, f.rec);
    EXPECT_EQ(rawLen, 7); /* cut at rawMax */
    EXPECT_STREQ(reinterpret_cast<char*>(raw), "<  ab c");
}

TEST(TagWords, NothingReadAfterAFailure) {
    ProcFixture f("abc ");
    f.rec->readStatus = READ_OUT_OF_MEMORY;
    uint8_t word[8];
    EXPECT_EQ(ReadTagWord(word, 7, nullptr, nullptr, 0, f.rec), 0);
    EXPECT_EQ(word[0], 0);
    EXPECT_EQ(Pos(f), 0u);
}

/* Words that stand whole in the input buffer are read straight from it;
** the same words cut by the end of the buffer are read character by
** character, refilling on the way. Both must leave the same word, result,
** raw text and input position, for both kinds of word, whatever the limits
** on the word and the raw text. */
struct WordRead {
    std::string word;
    uint16_t result;
    std::string raw;
    uint16_t rawLen;
    uint32_t pos;
    uint16_t status;
};

WordRead ReadWordAt(const std::string& input, size_t at, bool linkValue, uint16_t max, uint16_t rawMax) {
    ProcFixture f(std::string(at, 'x') + input, 1151, 1);
    for (size_t i = 0; i < at; ++i) (void)NextChar(f.rec);
    uint8_t word[64], raw[64];
    std::memset(word, 0xAB, sizeof word);
    std::memset(raw, 0xAB, sizeof raw);
    raw[0] = '<';
    uint16_t rawLen = 1;
    uint16_t r = linkValue ? ReadRawValue(word, max, raw, &rawLen, rawMax, f.rec)
                           : ReadTagWord(word, max, raw, &rawLen, rawMax, f.rec);
    return {reinterpret_cast<char*>(word),      r,
            reinterpret_cast<char*>(raw),       rawLen,
            Pos(f) - static_cast<uint32_t>(at), f.rec->readStatus};
}

TEST(TagWords, WholeInTheBufferOrCutByItsEndReadTheSame) {
    using namespace std::string_literals;
    const std::vector<std::string> words = {"name"s,
                                            "  name"s,
                                            "\t\r\nab"s,
                                            "="s,
                                            "/x"s,
                                            "a"s,
                                            "\"center\""s,
                                            "'a b'"s,
                                            "\"a'b\""s,
                                            "'a\"b'"s,
                                            "\"\""s,
                                            "\""s,
                                            "\"a&amp;b\""s,
                                            "ab&lt;c"s,
                                            "abc\"def\""s,
                                            "x'y'"s,
                                            "a\x7f"
                                            "b"s,
                                            "a\x01"
                                            "b"s,
                                            "\"a\x0e"
                                            "b\""s,
                                            "\"a\tb=\""s,
                                            "a\x80"s,
                                            "abcdefghij"s,
                                            "\"abcdefghij\""s,
                                            "'a"s,
                                            "a\0b"s};
    const std::vector<std::string> values = {"#c75"s,
                                             "\"#c75\""s,
                                             "  \"x y\""s,
                                             "a b"s,
                                             "\"a<b\""s,
                                             "<"s,
                                             "\"\""s,
                                             "ab\"cd\""s,
                                             "a&b"s,
                                             "\t"s,
                                             "\"a\tb\""s,
                                             "x'y"s,
                                             "abcdefghij"s,
                                             "a\x1b"
                                             "b"s,
                                             "a\0b"s};
    struct Limits {
        uint16_t max, rawMax;
    };
    const Limits limits[] = {{63, 63}, {4, 63}, {63, 5}, {1, 2}, {0, 0}};
    for (int link = 0; link < 2; ++link) {
        for (const std::string& w : link ? values : words) {
            const std::string input = w + "  >";
            for (const Limits& l : limits) {
                const WordRead whole = ReadWordAt(input, 1, link != 0, l.max, l.rawMax);
                for (size_t left = 1; left <= input.size(); ++left) {
                    const WordRead cut = ReadWordAt(input, 1024 - left, link != 0, l.max, l.rawMax);
                    const std::string what = (link ? "value " : "word ") + input + " max " + std::to_string(l.max) +
                                             " raw " + std::to_string(l.rawMax) + " left " + std::to_string(left);
                    EXPECT_EQ(cut.word, whole.word) << what;
                    EXPECT_EQ(cut.result, whole.result) << what;
                    EXPECT_EQ(cut.raw, whole.raw) << what;
                    EXPECT_EQ(cut.rawLen, whole.rawLen) << what;
                    EXPECT_EQ(cut.pos, whole.pos) << what;
                    EXPECT_EQ(cut.status, whole.status) << what;
                }
            }
        }
    }
}

/* ---- ScanTag through the token reader ---- */

struct TagCase {
    const char* deck;
    const char* token;
    const char* attrs; /* AttrList() after the tag */
    const char* next;  /* what follows the tag */
};

class Tags : public ::testing::TestWithParam<TagCase> {};

TEST_P(Tags, Scans) {
    const TagCase& c = GetParam();
    ProcFixture f(c.deck);
    ReadResult r = ReadOne(f);
    EXPECT_EQ(Describe(r), c.token) << c.deck;
    EXPECT_EQ(AttrList(f.rec), c.attrs) << c.deck;
    EXPECT_EQ(Peek(f, 40), c.next) << c.deck;
}

INSTANTIATE_TEST_SUITE_P(
    Scan, Tags,
    ::testing::Values(
        /* names in any case; attribute value positions just after '=' */
        TagCase{"<P ALIGN=Center>x", "<p>", "2@9", "x"},
        TagCase{"<Card id=c1 title = 'T'>x", "<card>", "13@9 28@19", "x"}, TagCase{"</P>x", "</p>", "", "x"},
        TagCase{"< / p >x", "</p>", "", "x"},
        /* empty tags */
        TagCase{"<br/>x", "<br/>", "", "x"}, TagCase{"<br />x", "<br/>", "", "x"}, TagCase{"<br/ x", "<br/>", "", " x"},
        TagCase{"<img src=a.gif/>x", "<img/>", "26@9", "x"},
        /* unknown elements, and attributes that are not recorded */
        TagCase{"<xyz a=1>x", "<0>", "", "x"}, TagCase{"<p nowrap foo=1 id=2>x", "<p>", "22@0 13@19", "x"},
        TagCase{"<p align=left align=right>x", "<p>", "2@9 2@20", "x"},
        /* comments, processing instructions, DOCTYPE */
        TagCase{"<!-- note -->x", "<0>", "", "x"}, TagCase{"<!-- a/b -->x", "<0>", "", "x"},
        TagCase{"<!-- a>b -->x", "<0>", "", "x"}, TagCase{"<!-- it's -->x\n'>y", "<0>", "", "x\n'>y"},
        TagCase{"<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" "
                "\"http://www.wapforum.org/DTD/wml_1.1.xml\">x",
                "<0>", "", "x"},
        TagCase{"<?xml version=\"1.0\"?>x", "<0>", "34@14", "x"},
        /* a tag not closed before the next '<' */
        TagCase{"<b<i>", "<b>", "", "<i>"}, TagCase{"<p align=x<i>", "<p>", "2@9", "<i>"},
        /* the link value walk: paths, '=', quotes and '>' */
        TagCase{"<a href=/cards/two.wml>x", "<a>", "10@8", "x"}, TagCase{"<a href=ab/cd>x", "<a/>", "10@8", "cd>x"},
        TagCase{"<p align=l/r>x", "<p/>", "2@9", "r>x"}, TagCase{"<a href=\"x.wml?a=1\">t", "<a>", "10@8", "t"},
        TagCase{"<a href=>x", "<a>", "10@8", "x"}, TagCase{"<a href=x>y", "<a>", "10@8", "y"},
        TagCase{"<a href=a title=t>x", "<a>", "10@8 28@16", "x"}, TagCase{"<a href=x/y>z", "<a>", "10@8", "z"},
        TagCase{"<a href=x/y title=t>z", "<a>", "10@8 28@18", "z"},
        TagCase{"<img src=\"a b.gif\" alt=x>y", "<img>", "26@9 3@23", "y"},
        TagCase{"<a href='x.wml' id=k>y", "<a>", "10@8 13@19", "y"},
        TagCase{"<go href=\"#c2\"/>x", "<0/>", "10@9", "x"}, TagCase{"<a href=/a/b/c/>x", "<a>", "10@8", "x"},
        TagCase{"<a href=/\"x y\">z", "<a>", "10@8", "z"},
        /* an attribute whose value word was '>' reads on: the value is '>' */
        TagCase{"<p align=>text>z", "<p>", "2@9", "z"}, TagCase{"<p align=>text=1 id=2>z", "<p>", "2@9 13@20", "z"},
        /* the end of the input inside a tag */
        TagCase{"<b", "<0>", "", ""}, TagCase{"<p align=\"left", "<p>", "2@9", ""}));

TEST(Tags, TextBufferHoldsTheTagAsRead) {
    ProcFixture f("<p  align=\"x\"/>z");
    ReadResult r = ReadOne(f);
    EXPECT_EQ(r.text, "<p  align=\"x\"/>");
}

TEST(Tags, LoneLessThanIsNoTag) {
    ProcFixture f("<<b>");
    ReadResult r = ReadOne(f);
    EXPECT_EQ(r.text, "");
    EXPECT_EQ(Describe(r), "<|0x05");
    EXPECT_EQ(Describe(ReadOne(f)), "<b>");
}

TEST(Tags, SlashAtTheEndOfTheInputIsNoTag) {
    ProcFixture f("<br/");
    ReadResult r = ReadOne(f);
    EXPECT_EQ(r.text, "");
    EXPECT_EQ(r.ch, '<');
    EXPECT_EQ(r.token.flags, TOKEN_CHAR | TOKEN_START | TOKEN_EMPTY);
}

TEST(Tags, EmptyNamesRepeatOrClose) {
    ProcFixture f("<b><>x</>y");
    EXPECT_EQ(Describe(ReadOne(f)), "<b>");
    EXPECT_EQ(f.rec->save.lastStartTagId, EL_B);
    EXPECT_EQ(Describe(ReadOne(f)), "<b>"); /* "<>" repeats the last start tag */
    EXPECT_EQ(Describe(ReadOne(f)), "x");
    /* "</>" closes the element on top of the stack, 0 when there is none */
    EXPECT_EQ(Describe(ReadOne(f)), "</0>");
    EXPECT_EQ(Describe(ReadOne(f)), "y");

    ProcFixture g("</>");
    g.rec->save.stack[0] = Token{EL_CARD, TOKEN_START, 1, 0, 0};
    g.rec->save.stack[1] = Token{EL_P, TOKEN_START, 1, 0, 0};
    g.rec->save.stackTop = 1;
    EXPECT_EQ(Describe(ReadOne(g)), "</p>");
    EXPECT_EQ(g.rec->save.lastStartTagId, 0); /* end tags leave it alone */
}

TEST(Tags, EndTagsAlsoClearTheAttributeList) {
    ProcFixture f("<p align=left></p>");
    ReadOne(f);
    EXPECT_EQ(f.rec->attrs.attrCount, 1);
    ReadOne(f);
    EXPECT_EQ(f.rec->attrs.attrCount, 0);
}

TEST(Tags, SeventeenAttributesAtMost) {
    std::string deck = "<p";
    for (int i = 0; i < 18; i++) deck += " id=" + std::to_string(i % 10);
    deck += ">x";
    ProcFixture f(deck);
    EXPECT_EQ(Describe(ReadOne(f)), "<p>");
    ASSERT_EQ(f.rec->attrs.attrCount, 17);
    EXPECT_EQ(f.rec->attrs.entries[16].attrId, ATTRID_ID);
    EXPECT_EQ(f.rec->attrs.entries[16].valuePos, 2u + 16u * 5u + 4u);
    /* the eighteenth name has been read; the rest of the tag is text */
    EXPECT_EQ(Joined(AllTokens(f)), "= 7 > x");
}

TEST(Tags, UnrecordedAttributesDoNotCountTowardsTheLimit) {
    std::string deck = "<p";
    for (int i = 0; i < 20; i++) deck += " foo=1";
    deck += " id=1>x";
    ProcFixture f(deck);
    ReadOne(f);
    EXPECT_EQ(AttrList(f.rec), "13@" + std::to_string(2 + 20 * 6 + 4));
    EXPECT_EQ(Peek(f, 5), "x");
}

TEST(Tags, WordsOverTheBufferKeepTheirStart) {
    /* an attribute name and a value of 1100 characters each */
    std::string name(1100, 'q');
    std::string value(1100, 'v');
    std::string deck = "<p " + name + "=" + value + " align=left>x";
    ProcFixture f(deck);
    ReadResult r = ReadOne(f);
    EXPECT_EQ(Describe(r), "<p>");
    EXPECT_EQ(AttrList(f.rec), "2@" + std::to_string(deck.find("align=") + 6));
    EXPECT_EQ(r.text.size(), 1023u); /* the tag's text is cut at the buffer size */
    EXPECT_EQ(Peek(f, 5), "x");

    /* "align" after 1100 characters of nothing: the name is the first 1023 */
    ProcFixture g("<p " + std::string(1023, 'a') + "lign=1 id=2>x");
    ReadOne(g);
    EXPECT_EQ(AttrList(g.rec), "13@" + std::to_string(3 + 1023 + 10));
}

/* ---- tags read straight from the buffer ---- */

/* A tag read by ReadToken at offset at of a 1-KB buffer (the bytes before
** it read first), with a text buffer of textSize: what it leaves. */
struct TagRead {
    std::string token, text, attrs;
    uint32_t pos;
    uint16_t status, lastStart;
};

/* How the tag is read: by ReadToken, or by the read loop's ReadTagToken
** first (ReadToken after it when it declines, which must leave the input
** where it was), in running text or preformatted, with or without the
** actions mode, with a status or a code already in force. */
struct TagReading {
    bool oneStep = false;
    bool pre = false;
    bool actions = false;
    uint16_t status = 0;
    uint16_t charset = 0;
    bool notPlain = false; /* ReadTagToken told that no plain tag stands there */
};

TagRead ReadTagAt(const std::string& tag, size_t at, uint16_t textSize, TagReading how = {},
                  bool* tookOneStep = nullptr) {
    ProcFixture f(std::string(at, 'x') + tag + "z", 1151, 1);
    for (size_t i = 0; i < at; ++i) (void)NextChar(f.rec);
    f.rec->attrs.attrCount = 3; /* whatever the tag before left */
    f.rec->save.lastStartTagId = EL_WML;
    if (how.pre) f.rec->save.parseMode |= MODE_PRE;
    if (how.actions) f.rec->actionsMode = 1;
    f.rec->readStatus = how.status;
    if (how.charset != 0) f.rec->save.charset = how.charset;
    uint8_t text[1024];
    std::memset(text, 0xAB, sizeof text);
    ReadResult r{};
    bool one = false;
    if (how.oneStep) {
        const uint32_t before = Pos(f);
        one = ReadTagToken(&r.token, &r.ch, text, textSize, f.rec, how.notPlain);
        if (!one) {
            EXPECT_EQ(Pos(f), before) << tag;
            EXPECT_EQ(text[0], 0xAB) << tag;
        }
    }
    if (tookOneStep != nullptr) *tookOneStep = one;
    if (!one) ReadToken(&r.token, &r.ch, text, textSize, f.rec);
    r.text.assign(reinterpret_cast<const char*>(text), strnlen(reinterpret_cast<const char*>(text), textSize + 1u));
    return {Describe(r),       r.text,
            AttrList(f.rec),   Pos(f) - static_cast<uint32_t>(at),
            f.rec->readStatus, f.rec->save.lastStartTagId};
}

/* The tags without attributes are read straight from the buffer when the
** whole tag stands in it, and word by word when its end cuts them: both
** must leave the same token, raw text, position and attribute list, with
** the text buffer large or too small for the tag. Among the tags, names
** in both cases and unknown ones, the longest name the short way takes and
** one byte more, and shapes that must take the long way (META, blanks,
** quotes, a '/' that is not "/>"). */
TEST(Tags, PlainTagsWholeInTheBufferOrCutByItsEndReadTheSame) {
    const std::vector<std::string> tags = {"<b>",
                                           "</b>",
                                           "<BR/>",
                                           "</Td>",
                                           "<strong>",
                                           "</STRONG>",
                                           "<xyzzy>",
                                           "<" + std::string(32, 'q') + ">",
                                           "<" + std::string(33, 'q') + ">",
                                           "</" + std::string(32, 'q') + ">",
                                           "<meta>",
                                           "<META/>",
                                           "<b >",
                                           "<b/ >",
                                           "</b/>",
                                           "<b\"x\">",
                                           "<b&amp;>",
                                           "<b=1>",
                                           "<\x7f>",
                                           "<b\x80>",
                                           "</>",
                                           "<>",
                                           "<b<i>",
                                           "<!x>"};
    const uint16_t textSizes[] = {1023, 5, 2, 1, 0};
    for (const std::string& tag : tags) {
        for (uint16_t size : textSizes) {
            const TagRead whole = ReadTagAt(tag, 1, size);
            for (size_t left = 1; left <= tag.size() + 1; ++left) {
                const TagRead cut = ReadTagAt(tag, 1024 - left, size);
                const std::string what = tag + " text " + std::to_string(size) + " left " + std::to_string(left);
                EXPECT_EQ(cut.token, whole.token) << what;
                EXPECT_EQ(cut.text, whole.text) << what;
                EXPECT_EQ(cut.attrs, whole.attrs) << what;
                EXPECT_EQ(cut.pos, whole.pos) << what;
                EXPECT_EQ(cut.status, whole.status) << what;
                EXPECT_EQ(cut.lastStart, whole.lastStart) << what;
            }
        }
    }
    /* and what they leave, for a few */
    const TagRead b = ReadTagAt("</Td>", 1, 1023);
    EXPECT_EQ(b.token, "</td>");
    EXPECT_EQ(b.text, "</Td>");
    EXPECT_EQ(b.attrs, "");
    EXPECT_EQ(b.pos, 5u);
    EXPECT_EQ(b.lastStart, EL_WML);
    const TagRead br = ReadTagAt("<BR/>", 1, 3);
    EXPECT_EQ(br.token, "<br/>");
    EXPECT_EQ(br.text, "<BR");
    EXPECT_EQ(br.pos, 5u);
    EXPECT_EQ(br.lastStart, EL_BR);
}

/* The read loop's tag route leaves what ReadToken leaves, for every tag
** the token reader's test reads and the actions mode's elements, whole in
** the buffer or cut by its end, in running and preformatted text; and it
** declines, touching nothing, where ReadToken has more to look at. */
TEST(Tags, ATagReadStraightLeavesWhatTheTokenReaderLeaves) {
    const std::vector<std::string> tags = {"<b>",    "</b>",       "<BR/>",
                                           "</Td>",  "<strong>",   "<xyzzy>",
                                           "<meta>", "<META/>",    "<b >",
                                           "<b/ >",  "</b/>",      "<b\"x\">",
                                           "<b=1>",  "<\x7f>",     "<b\x80>",
                                           "</>",    "<>",         "<b<i>",
                                           "<!x>",   "<!-- -->",   "<go/>",
                                           "<do>",   "</anchor>",  "<pre>",
                                           "</pre>", "<a href=x>", "<" + std::string(33, 'q') + ">"};
    /* Told that no plain tag stands there, it still reads one as the token
    ** reader does: the hint only spares it a second look. */
    const TagReading ways[] = {{true, false, false},
                               {true, true, false},
                               {true, false, true},
                               {true, true, true},
                               {true, false, false, 0, 0, true},
                               {true, true, true, 0, 0, true}};
    for (const TagReading& how : ways) {
        TagReading general = how;
        general.oneStep = false;
        for (const std::string& tag : tags) {
            for (uint16_t size : {uint16_t{1023}, uint16_t{2}, uint16_t{0}}) {
                for (size_t at : {size_t{1}, 1024 - tag.size(), 1024 - tag.size() / 2}) {
                    const TagRead want = ReadTagAt(tag, at, size, general);
                    bool one = false;
                    const TagRead got = ReadTagAt(tag, at, size, how, &one);
                    const std::string what = tag + (how.pre ? " pre" : "") + (how.actions ? " actions" : "") +
                                             " text " + std::to_string(size) + " at " + std::to_string(at);
                    EXPECT_TRUE(one) << what;
                    EXPECT_EQ(got.token, want.token) << what;
                    EXPECT_EQ(got.text, want.text) << what;
                    EXPECT_EQ(got.attrs, want.attrs) << what;
                    EXPECT_EQ(got.pos, want.pos) << what;
                    EXPECT_EQ(got.status, want.status) << what;
                    EXPECT_EQ(got.lastStart, want.lastStart) << what;
                }
            }
        }
    }
    /* where it declines */
    const struct {
        const char* what;
        std::string deck;
        TagReading how;
    } declines[] = {
        {"a stop asked", "<b>", {true, false, false, READ_STOP_REQUESTED, 0}},
        {"the end of the input met", "<b>", {true, false, false, READ_END_OF_INPUT, 0}},
        {"JIS X 0208", "<b>", {true, false, false, 0, CHARSET_JIS_X0208}},
        {"text next", "b>", {true, false, false, 0, 0}},
        {"a reference next", "&amp;", {true, false, false, 0, 0}},
    };
    for (const auto& d : declines) {
        bool one = true;
        (void)ReadTagAt(d.deck, 1, 1023, d.how, &one);
        EXPECT_FALSE(one) << d.what;
    }
}

/* ---- preformatted text ---- */

TEST(Tags, InsidePreOnlyAFewTagsAct) {
    struct PreCase {
        const char* deck;
        const char* token;
    };
    const PreCase cases[] = {{"<p>", "<0>"},     {"</p>", "</0>"},   {"<pre>", "<0>"},   {"</pre>", "</pre>"},
                             {"<b>", "<b>"},     {"</b>", "</b>"},   {"<br/>", "<br/>"}, {"<a href=x>", "<a>"},
                             {"</a>", "</a>"},   {"<em>", "<em>"},   {"<I>", "<i>"},     {"<strong>", "<strong>"},
                             {"<u>", "<u>"},     {"<card>", "<0>"},  {"<table>", "<0>"}, {"<img src=x>", "<0>"},
                             {"<small>", "<0>"}, {"</wml>", "</0>"}, {"<>", "<0>"}};
    for (const PreCase& c : cases) {
        ProcFixture f(c.deck);
        f.rec->save.parseMode = MODE_PRE | MODE_CARD;
        f.rec->save.lastStartTagId = EL_P;
        EXPECT_EQ(Describe(ReadOne(f)), c.token) << c.deck;
    }
    /* a cancelled start tag is still the last one */
    ProcFixture g("<p><>");
    g.rec->save.parseMode = MODE_PRE;
    ReadOne(g);
    EXPECT_EQ(g.rec->save.lastStartTagId, 0);
}

/* ---- the META encoding declaration ---- */

struct MetaCase {
    const char* deck;
    uint16_t charset;      /* charset and base after the tag */
    const char* announced; /* trace lines of the tag */
};

class Meta : public ::testing::TestWithParam<MetaCase> {};

TEST_P(Meta, Declares) {
    const MetaCase& c = GetParam();
    ProcFixture f(c.deck);
    ReadResult r = ReadOne(f);
    EXPECT_EQ(r.ch, 0) << c.deck;
    EXPECT_TRUE(r.token.flags & TOKEN_CHAR) << c.deck; /* the read loop ignores it */
    AllTokens(f);
    EXPECT_EQ(f.rec->save.charset, c.charset) << c.deck;
    EXPECT_EQ(f.rec->save.baseCharset, c.charset) << c.deck;
    EXPECT_EQ(JoinLines(f.TakeLines()), c.announced) << c.deck;
    EXPECT_EQ(f.rec->save.lastStartTagId, 0) << c.deck;
}

INSTANTIATE_TEST_SUITE_P(
    Declaration, Meta,
    ::testing::Values(
        MetaCase{"<meta http-equiv=\"Content-Type\" content=\"text/vnd.wap.wml; charset=iso-8859-2\"/>", 0x800D,
                 "SOSetCharset 0x00080102\n"},
        MetaCase{"<META CONTENT=\"text/vnd.wap.wml; CHARSET=ISO-8859-2\" HTTP-EQUIV=\"content-type\">", 0x800D,
                 "SOSetCharset 0x00080102\n"},
        MetaCase{"<meta http-equiv=\"Content-Type\" content=\"text/vnd.wap.wml; charset=utf-8\">", 0x1000,
                 "SOSetCharset 0x14b00000\n"},
        MetaCase{"<meta content=\"charset=big5\" http-equiv=content-type>", 0x2006, "SOSetCharset 0x13b60000\n"},
        /* unquoted, the value word ends at its '=' */
        MetaCase{"<meta content=charset=big5 http-equiv=content-type>", 0x1000, "SOSetCharset 0x14b00000\n"},
        MetaCase{"<meta content=\"text/x;charset\" http-equiv=content-typeX>", 0x1000, "SOSetCharset 0x14b00000\n"},
        /* the later charset of two wins; one without charset does not undo it */
        MetaCase{"<meta content=\"charset=koi8-r\" content=\"charset=cp1250\" content=\"text/x\" "
                 "http-equiv=content-type>",
                 0x8001, "SOSetCharset 0x14e20100\n"},
        /* no http-equiv content-type, or no charset: nothing changes */
        MetaCase{"<meta content=\"text/vnd.wap.wml; charset=iso-8859-2\">", 0x9000, ""},
        MetaCase{"<meta http-equiv=refresh content=\"text/x; charset=iso-8859-2\">", 0x9000, ""},
        MetaCase{"<meta http-equiv=content-type content=\"text/vnd.wap.wml\">", 0x9000, ""},
        MetaCase{"<meta http-equiv=content-type content=\"\">", 0x9000, ""},
        /* "charset" is looked for only at the first 'c' of the value */
        MetaCase{"<meta http-equiv=content-type content=\"application/x; charset=koi8-r\">", 0x9000, ""},
        /* the two must be in the same tag */
        MetaCase{"<meta http-equiv=content-type><meta content=\"charset=koi8-r\">", 0x9000, ""}));

TEST(Meta, OnlyAMetaTagDeclares) {
    ProcFixture f("<p http-equiv=content-type content=\"text/x; charset=koi8-r\"><metax http-equiv=content-type "
                  "content=\"text/x; charset=koi8-r\"></meta http-equiv=content-type content=\"charset=koi8-r\">");
    EXPECT_EQ(Describe(ReadOne(f)), "<p>");
    EXPECT_EQ(Describe(ReadOne(f)), "<0>");
    EXPECT_EQ(Describe(ReadOne(f)), "</meta>");
    EXPECT_EQ(f.rec->save.charset, 0x9000);
    EXPECT_TRUE(f.TakeLines().empty());
}

TEST(Meta, BytesAfterTheTagUseTheNewEncoding) {
    ProcFixture f("<meta http-equiv=content-type content=\"text/x;charset=shift_jis\">\x82\xA0");
    ReadOne(f);
    ReadResult r = ReadOne(f);
    EXPECT_EQ(r.ch, 0x82A0);
}

TEST(Meta, InsidePreItStillDeclares) {
    ProcFixture f("<meta http-equiv=content-type content=\"charset=koi8-r\">");
    f.rec->save.parseMode = MODE_PRE;
    ReadResult r = ReadOne(f);
    EXPECT_EQ(r.token.elementId, 0);
    EXPECT_EQ(f.rec->save.charset, 0x800B);
}

} // namespace

namespace {

/* Our UTF-8 mode: three names of UTF-8 select it, in any file type; every
** other name means what it meant before. */
TEST(Meta, InTheUtf8ModeUtf8NamesSelectUtf8ReadWhole) {
    Utf8ModeOn on;
    const struct {
        const char* name;
        uint16_t charset;
        const char* announced;
    } cases[] = {
        {"utf-8", CHARSET_UTF8_WHOLE, "SOSetCharset 0x55544638\n"},
        {"UTF8", CHARSET_UTF8_WHOLE, "SOSetCharset 0x55544638\n"},
        {"Unicode-1-1-UTF-8", CHARSET_UTF8_WHOLE, "SOSetCharset 0x55544638\n"},
        {"utf-8x", CHARSET_UNKNOWN_NAME, "SOSetCharset 0x14b00000\n"}, /* unknown: as before */
        {"iso-8859-2", 0x800D, "SOSetCharset 0x00080102\n"},
    };
    for (const auto& c : cases) {
        std::string deck = std::string("<meta http-equiv=content-type content=\"text/vnd.wap.wml; charset=") + c.name +
                           "\">";
        ProcFixture f(deck, 1158);
        AllTokens(f);
        EXPECT_EQ(f.rec->save.charset, c.charset) << c.name;
        EXPECT_EQ(f.rec->save.baseCharset, c.charset) << c.name;
        EXPECT_EQ(JoinLines(f.TakeLines()), c.announced) << c.name;
    }
}

} // namespace
