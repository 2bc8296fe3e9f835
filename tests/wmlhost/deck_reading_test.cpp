// How text and html choose the file type and UTF-8 mode of a deck: each
// deck of the corpus against the type it is known to be in, the order in
// which a type given, a declaration, UTF-8 and the guess decide, and the
// Cyrillic decks that declare nothing coming out in Cyrillic.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/wmlhost/program_runner.h"
#include "wmlhost/deck_reading.h"

namespace {

std::string BaseOf(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

bool AllAscii(const std::string& bytes) {
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// A deck fed in pieces of n bytes, as the text command reads a file.
DeckReading ChosenInPieces(const CommandLine& cl, const std::string& bytes, size_t n) {
    DeckReadingChoice choice(cl, bytes.substr(0, DECLARATION_SPAN));
    if (choice.NeedsWholeDeck())
        for (size_t at = 0; at < bytes.size(); at += n) choice.Feed(bytes.data() + at, std::min(n, bytes.size() - at));
    return choice.Decide();
}

struct Known {
    int16_t type;
    bool utf8;
};

// Every deck of the corpus with a byte beyond ASCII, or read other than as
// plain ASCII, and what it is in. Those undeclared are marked.
const std::map<std::string, Known> kKnown = {
    {"apoo-hint.wml", {1151, true}},
    {"apoo-ru-navi.wml", {1157, false}},         // undeclared windows-1251
    {"apoo-ru-opts-gen.wml", {1157, false}},     // undeclared windows-1251
    {"apoo-ru-registration.wml", {1157, false}}, // undeclared windows-1251
    {"apoo-sample-koi8-r.wml", {1158, false}},
    {"apoo-sample-utf-8.wml", {1151, true}},
    {"apoo-sample-win1251.wml", {1157, false}},
    {"derived-big5-wmlbrowser-utf-8.wml", {1154, false}},
    {"derived-euc-jp-wmlbrowser-utf-8.wml", {1161, false}},
    {"derived-euc-kr-wmlbrowser-utf-8.wml", {1162, false}},
    {"derived-gb2312-wmlbrowser-utf-8.wml", {1156, false}},
    {"derived-iso-2022-jp-wmlbrowser-utf-8.wml", {1159, false}},
    {"derived-koi8-r-lubitel-index.wml", {1158, false}},
    {"derived-meta-koi8-r-lubitel-index.wml", {1158, false}}, // undeclared KOI8-R
    {"derived-shift_jis-wmlbrowser-utf-8.wml", {1160, false}},
    {"derived-windows-1251-lubitel-index.wml", {1157, false}},
    {"diary-edit_entry.wml", {1151, true}},
    {"diary-index.wml", {1151, true}},
    {"klubitus-bileet.wml", {1151, false}},      // undeclared Latin-1
    {"klubitus-tanaan.wml", {1151, false}},      // undeclared Latin-1
    {"lubitel-index.wml", {1151, true}},         // undeclared UTF-8
    {"poetikon-hjerte-03.wml", {1151, false}},   // undeclared Latin-1
    {"poetikon-naermere.wml", {1151, false}},    // undeclared Latin-1
    {"poetikon-setninger.wml", {1151, false}},   // undeclared Latin-1
    {"poetikon-tac-program.wml", {1151, false}}, // undeclared Latin-1, one byte of it
    {"qiyaoyuan-test.wml", {1151, true}},
    {"srbwap-chat-reg.wml", {1151, true}},
    {"wmlbrowser-encodings-bom.wml", {1151, true}},
    {"wmlbrowser-encodings-character-encoding.wml", {1151, false}},
    {"wmlbrowser-encodings-utf-8.wml", {1151, true}},
    {"xwinboard-upwml-my_betting_detail.jsp", {1162, false}}, // undeclared EUC-KR
    {"xwinboard-wml-game_mem.jsp", {1162, false}},            // undeclared EUC-KR
};

TEST(DeckReading, EachCorpusDeckIsReadInTheTypeItIsIn) {
    std::vector<std::string> decks = CorpusFiles();
    if (decks.empty()) GTEST_SKIP() << "no corpus";
    if (!GuessingAvailable()) GTEST_SKIP() << "built without the encoding guess";
    CommandLine cl;
    for (const std::string& path : decks) {
        std::string name = BaseOf(path), bytes = ReadFileBytes(path);
        auto known = kKnown.find(name);
        // A deck missing from the table is plain ASCII; one with more must be added.
        Known expected = known != kKnown.end() ? known->second : Known{1151, false};
        if (known == kKnown.end()) {
            EXPECT_TRUE(AllAscii(bytes)) << name << " is not in the table";
        }
        DeckReading whole = ChooseDeckReading(cl, bytes);
        EXPECT_EQ(whole.fileType, expected.type) << name << ": " << whole.how;
        EXPECT_EQ(whole.utf8, expected.utf8) << name << ": " << whole.how;
        // In pieces, as a file is read, the choice is the same.
        for (size_t n : {1u, 7u, 4096u}) {
            DeckReading pieces = ChosenInPieces(cl, bytes, n);
            EXPECT_EQ(pieces.fileType, whole.fileType) << name << " in pieces of " << n;
            EXPECT_EQ(pieces.utf8, whole.utf8) << name << " in pieces of " << n;
            EXPECT_EQ(pieces.how, whole.how) << name << " in pieces of " << n;
        }
    }
}

TEST(DeckReading, WhatWinsOverTheGuess) {
    if (!GuessingAvailable()) GTEST_SKIP() << "built without the encoding guess";
    // Russian in windows-1251, long enough for the detector to be sure of it.
    std::string russian;
    for (int i = 0; i < 20; ++i)
        russian += "\xcd\xe0\xe2\xe8\xe3\xe0\xf6\xe8\xff \xef\xee \xf1\xe0\xe9\xf2\xf3 \xe8 \xe8\xed\xf4\xee\xf0"
                   "\xec\xe0\xf6\xe8\xff \xe4\xeb\xff \xef\xee\xeb\xfc\xe7\xee\xe2\xe0\xf2\xe5\xeb\xe5\xe9. ";
    const std::string body = "<wml><card><p>" + russian + "</p></card></wml>";
    const std::string meta = "<wml><head><meta http-equiv=\"Content-Type\" content=\"text/wml; CharSet=iso-8859-1\"/>"
                             "</head><card><p>" +
                             russian + "</p></card></wml>";
    CommandLine plain, typed, forcedUtf8, noUtf8;
    typed.typeGiven = true;
    typed.fileType = 1158;
    forcedUtf8.utf8 = Utf8Choice::ON;
    noUtf8.utf8 = Utf8Choice::OFF;
    const struct {
        const char* what;
        const CommandLine* cl;
        std::string deck;
        int16_t type;
        bool utf8;
    } cases[] = {
        {"guessed", &plain, body, 1157, false},
        {"guessed without the UTF-8 mode", &noUtf8, body, 1157, false},
        {"--type", &typed, body, 1158, false},
        {"--utf8", &forcedUtf8, body, 1151, true},
        {"a declaration of the plain type", &plain, "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>" + body, 1151,
         false},
        {"a declaration of another", &plain, "<?xml version='1.0' encoding='KOI8-R'?>" + body, 1158, false},
        {"a META charset", &plain, meta, 1151, false},
        {"a byte order mark", &plain, "\xEF\xBB\xBF" + body, 1151, true},
        {"well-formed UTF-8", &plain, "<wml><card><p>\xd0\x9d\xd0\xb0\xd0\xb2</p></card></wml>", 1151, true},
        {"ASCII", &plain, "<wml><card><p>plain</p></card></wml>", 1151, false},
    };
    for (const auto& c : cases) {
        DeckReading r = ChooseDeckReading(*c.cl, c.deck);
        EXPECT_EQ(r.fileType, c.type) << c.what << ": " << r.how;
        EXPECT_EQ(r.utf8, c.utf8) << c.what << ": " << r.how;
    }
    // What the detector names maps onto the filter's types by the filter's names.
    EXPECT_EQ(FileTypeForGuess("WINDOWS-1251"), 1157);
    EXPECT_EQ(FileTypeForGuess("EUC-KR"), 1162);
    EXPECT_EQ(FileTypeForGuess("GB18030"), 1156);
    EXPECT_EQ(FileTypeForGuess("UHC"), 1162);
    EXPECT_EQ(FileTypeForGuess("ISO-8859-2"), 1151); // not windows-1250, though alike
    EXPECT_EQ(FileTypeForGuess("UTF-8"), 1151);
    EXPECT_EQ(FileTypeForGuess(""), 1151);
}

TEST(DeckReading, UndeclaredDecksComeOutInTheirScript) {
    if (CorpusFiles().empty()) GTEST_SKIP() << "no corpus";
    if (!GuessingAvailable()) GTEST_SKIP() << "built without the encoding guess";
    const struct {
        const char* name;
        const char* letters; /* a word or letter of it, in UTF-8 */
    } cases[] = {
        {"apoo-ru-navi.wml", "\xD0\x9D\xD0\xB0\xD0\xB2\xD0\xB8\xD0\xB3\xD0\xB0\xD1\x86\xD0\xB8\xD1\x8F"}, // Навигация
        {"apoo-ru-opts-gen.wml", "\xD0\xB0"},                                                             // а
        {"apoo-ru-registration.wml", "\xD0\xB0"},
        {"derived-meta-koi8-r-lubitel-index.wml", "\xD0\xB0"},
        {"xwinboard-wml-game_mem.jsp", "\xEB\x8B\x89\xEB\x84\xA4\xEC\x9E\x84"}, // 닉네임
        {"xwinboard-upwml-my_betting_detail.jsp", "\xEB\x8B\x89\xEB\x84\xA4\xEC\x9E\x84"},
    };
    for (const auto& c : cases) {
        std::string deck = CorpusDir() + "/" + c.name;
        for (const char* command : {"text", "html"}) {
            ProgramResult r = RunHost({command, "--verbose", deck});
            ASSERT_EQ(r.status, 0) << c.name << " " << command << ": " << r.err;
            EXPECT_NE(r.err.find("; guessed "), std::string::npos) << r.err;
            EXPECT_NE(r.out.find(c.letters), std::string::npos) << c.name << " " << command;
            // None of the Latin-1 letters its bytes would be read as
            // otherwise (U+00C0-U+00FF: C3 80 to C3 BF).
            EXPECT_EQ(r.out.find("\xC3"), std::string::npos) << c.name << " " << command;
        }
    }
}

} // namespace
