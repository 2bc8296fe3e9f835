/*
** token_reader_test.cpp: what kind of token begins at each character.
*/
#include <gtest/gtest.h>

#include "input/input_stream.h"
#include "markup/name_tables.h"
#include "tests/markup/markup_rig.h"

using namespace wml;

namespace {

struct TokenCase {
    const char* deck;
    const char* tokens; /* Describe() of each token, space separated */
};

class TokenTable : public ::testing::TestWithParam<TokenCase> {};

TEST_P(TokenTable, GivesTokens) {
    ProcFixture f(GetParam().deck);
    EXPECT_EQ(Joined(AllTokens(f)), GetParam().tokens) << "deck: " << GetParam().deck;
}

INSTANTIATE_TEST_SUITE_P(Dispatch, TokenTable,
                         ::testing::Values(
                             /* '$': "$$" is one '$', a lone '$' is dropped and the next character read again */
                             TokenCase{"$$", "$"}, TokenCase{"$x", "- x"}, TokenCase{"a$", "a"},
                             TokenCase{"$$$x", "$ - x"}, TokenCase{"$<b>", "- <b>"},
                             /* '/': a character unless "/>" ends an empty element on top */
                             TokenCase{"a/b", "a / b"}, TokenCase{"/>", "- >"}, TokenCase{"a/", "a /"},
                             /* '&' */
                             TokenCase{"&<b>", "& <b>"}, TokenCase{"x&", "x"}, TokenCase{"&#65;", "#[65]"},
                             TokenCase{"&amp;", "&0026[&amp;]"}, TokenCase{"&#x41;B", "#[x41] B"},
                             TokenCase{"&zz;", "&0000[&zz;]"}, TokenCase{"&amp&lt;", "&0026[&amp] &003c[&lt;]"},
                             /* '<' */
                             TokenCase{"<<b>", "<|0x05 <b>"}, TokenCase{"<b>x</b>", "<b> x </b>"},
                             TokenCase{"a < b>", "a \\x0020 <b>"}, TokenCase{"ab", "a b"}));

TEST(TokenReader, NulByteIsACharacterTokenOfZero) {
    ProcFixture f(std::string("a\0b", 3));
    EXPECT_EQ(Joined(AllTokens(f)), "a \\x0000 b");
}

TEST(TokenReader, SlashGreaterEndsAnEmptyElementOnTop) {
    ProcFixture f("/>x");
    f.rec->save.stack[0] = Token{EL_BR, 0, 0, 0, 0};
    f.rec->save.stack[1] = Token{EL_B, TOKEN_START | TOKEN_EMPTY, 7, 6, 0};
    f.rec->save.stackTop = 1;
    ReadResult r = ReadOne(f);
    EXPECT_EQ(Describe(r), "</b/>");
    EXPECT_EQ(r.token.formatIndex, 7);
    EXPECT_EQ(r.token.formatClass, 6);
    EXPECT_EQ(r.token.flags, TOKEN_END | TOKEN_EMPTY);
    EXPECT_EQ(Joined(AllTokens(f)), "> x");
}

TEST(TokenReader, SlashGreaterWithTopNotEmptyIsDropped) {
    ProcFixture f("/>");
    f.rec->save.stack[0] = Token{EL_B, TOKEN_START, 7, 6, 0};
    f.rec->save.stackTop = 0;
    EXPECT_EQ(Joined(AllTokens(f)), "- >");
}

TEST(TokenReader, FreshTokenAndClearedText) {
    ProcFixture f("a");
    ReadResult r = ReadOne(f);
    EXPECT_EQ(r.token.formatIndex, NO_INDEX);
    EXPECT_EQ(r.token.formatClass, 0);
    EXPECT_EQ(r.text, ""); /* ReadOne fills the buffer with 0xAB first */
}

TEST(TokenReader, EmptyForeverAfterTheEnd) {
    ProcFixture f("a");
    ReadOne(f);
    for (int i = 0; i < 3; i++) {
        ReadResult r = ReadOne(f);
        EXPECT_EQ(Describe(r), "-");
        EXPECT_TRUE(f.rec->readStatus & READ_END_OF_INPUT);
    }
}

TEST(TokenReader, StopRequestAloneStillReads) {
    ProcFixture f("<p align=left>");
    f.rec->readStatus = READ_STOP_REQUESTED;
    ReadResult r = ReadOne(f);
    EXPECT_EQ(Describe(r), "<p>");
    EXPECT_EQ(f.rec->attrs.attrCount, 1);
}

TEST(TokenReader, EarlierFailureReadsNothing) {
    ProcFixture f("abc");
    f.rec->readStatus = READ_OUT_OF_MEMORY;
    EXPECT_EQ(Describe(ReadOne(f)), "-");
    EXPECT_EQ(Pos(f), 0u);
    /* with a stop requested as well, the token is read all the same */
    f.rec->readStatus = READ_OUT_OF_MEMORY | READ_STOP_REQUESTED;
    EXPECT_EQ(Describe(ReadOne(f)), "a");
}

TEST(TokenReader, StepBackAfterDollarIsOneByte) {
    /* Shift-JIS: the character after a lone '$' is two bytes; only its last
    ** byte is read again, and by itself it is a character of its own. */
    ProcFixture f("$\x82\xA0", 1160);
    EXPECT_EQ(Joined(AllTokens(f)), "- \\x00a0");
}

TEST(TokenReader, AmpersandBeforeTagInMultiByteText) {
    /* The '&' is read again after stepping back two bytes. */
    ProcFixture f("&<b>", 1160);
    EXPECT_EQ(Joined(AllTokens(f)), "& <b>");
}

} // namespace
