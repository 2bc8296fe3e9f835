// Card ids: read from the card's start tag in the deck, bounded, and made
// into safe, unique element ids.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "tests/wmlhost/program_runner.h"
#include "wmlhost/html/card_id_reader.h"
#include "wmlhost/html/deck_source.h"
#include "wmlhost/html/page_ids.h"
#include "wmlhost/platform/platform.h"

namespace {

/* CardIdAt on deck, which the pages read back from a file as the filter
** reads it: the same answer from the file, which is left where it was. */
bool CardIdAt(const std::string& deck, uint32_t position, std::string* id) {
    bool found = ::CardIdAt(deck, position, id);
    FileStream file;
    std::string error;
    EXPECT_TRUE(file.Open(TempFile("card-ids.wml", deck), &error)) << error;
    EXPECT_EQ(platform::SeekFile(file.File(), 3, SEEK_SET), 0);
    FileDeck fromFile(file);
    std::string idFromFile;
    EXPECT_EQ(CardIdIn(fromFile, position, &idFromFile), found) << deck.substr(0, 200);
    if (found) {
        EXPECT_EQ(idFromFile, *id);
    }
    EXPECT_EQ(platform::TellFile(file.File()), 3);
    return found;
}

/* The id read for the tag in deck that ends just before the marker "|". */
bool IdBefore(std::string deck, std::string* id) {
    size_t at = deck.find('|');
    deck.erase(at, 1);
    return CardIdAt(deck, static_cast<uint32_t>(at), id);
}

TEST(CardIdReader, TheTagThatEndsAtThePosition) {
    struct Case {
        const char* deck;
        bool found;
        const char* id;
    } cases[] = {
        {"<wml><card id=\"home\" title=\"Hello\">|<p>", true, "home"},
        {"<wml><card title=\"a>b\" id='two'>|", true, "two"}, /* '>' inside quotes */
        {"<wml><CARD\n  ID = \"up\"\n>|", true, "up"},        /* case and blanks */
        {"<card id=bare title=x>|", true, "bare"},            /* unquoted */
        {"<card id=\"self\"/>|<card>", true, "self"},         /* empty element */
        {"<card id=\"a&amp;b\">|", true, "a&amp;b"},          /* references left for the caller */
        {"<card title=\"no id\">|", false, ""},
        {"<card id=\"x\"><p>text|</p>", false, ""}, /* not at a tag's end */
        {"<cardx id=\"x\">|", false, ""},           /* another element */
        {"<p id=\"x\">|", false, ""},
        {"<card id=\"inner\"><card id=\"outer\" title=\"t\">|", true, "outer"},
        {"|<card id=\"x\">", false, ""}, /* position 0 */
    };
    for (const Case& c : cases) {
        std::string id;
        EXPECT_EQ(IdBefore(c.deck, &id), c.found) << c.deck;
        if (c.found) {
            EXPECT_EQ(id, c.id) << c.deck;
        }
    }
    std::string id;
    EXPECT_FALSE(CardIdAt("<card id=\"x\">", 1000, &id)); /* past the end */
}

TEST(CardIdReader, TheSearchIsBounded) {
    // A start tag longer than the look-back is not searched for.
    std::string longTag = "<card id=\"far\" title=\"" + std::string(kTagLookBack, 'x') + "\">";
    std::string id;
    EXPECT_FALSE(CardIdAt(longTag, static_cast<uint32_t>(longTag.size()), &id));
    std::string shortTag = "<card id=\"near\" title=\"" + std::string(kTagLookBack - 100, 'x') + "\">";
    EXPECT_TRUE(CardIdAt(shortTag, static_cast<uint32_t>(shortTag.size()), &id));
    EXPECT_EQ(id, "near");

    // Openings that do not end at the position are tried a few at a time:
    // the real tag behind more decoys than that is not found.
    std::string decoys;
    for (size_t i = 0; i < kTagCandidates; ++i) decoys += "<card ";
    std::string deck = "<card id=\"real\" title=\"" + decoys + "\">";
    EXPECT_FALSE(CardIdAt(deck, static_cast<uint32_t>(deck.size()), &id));
    std::string fewer = "<card id=\"real\" title=\"" + decoys.substr(6) + "\">";
    EXPECT_TRUE(CardIdAt(fewer, static_cast<uint32_t>(fewer.size()), &id));
    EXPECT_EQ(id, "real");

    // The file is read back a short stretch first: a tag longer than that,
    // or decoys that fill it, still find the tag (or miss it) as above.
    for (size_t pad : {size_t{4000}, size_t{4096}, size_t{5000}, size_t{kTagLookBack - 100}}) {
        std::string spread = "<card id=\"spread\" title=\"" + std::string(pad, 'x') + decoys.substr(6) + "\">";
        EXPECT_TRUE(CardIdAt(spread, static_cast<uint32_t>(spread.size()), &id)) << pad;
        EXPECT_EQ(id, "spread");
        std::string missed = "<card id=\"real\" title=\"" + std::string(pad, 'x') + decoys + "\">";
        EXPECT_FALSE(CardIdAt(missed, static_cast<uint32_t>(missed.size()), &id)) << pad;
    }
}

TEST(PageIds, PlainNamesStayAndOthersAreSpelledOut) {
    EXPECT_EQ(SanitisedId(U"home"), "home");
    EXPECT_EQ(SanitisedId(U"_card-2.b"), "_card-2.b");
    EXPECT_EQ(SanitisedId(U"a b"), "id-a_20_b");
    EXPECT_EQ(SanitisedId(U"2nd"), "id-2nd");
    EXPECT_EQ(SanitisedId(U"café"), "id-caf_e9_");
    EXPECT_EQ(SanitisedId(U"\"><script>"), "id-_22__3e__3c_script_3e_");
    std::u32string longName(kPlainIdMax + 1, U'a');
    EXPECT_EQ(SanitisedId(longName), "id-" + std::string(kPlainIdMax, 'a'));
    for (const char32_t* hostile : {U"\" onmouseover=\"x", U"a'b", U"<>&", U"\u202Egnp.exe"})
        for (char c : SanitisedId(hostile))
            EXPECT_TRUE(isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.') << c;
}

TEST(PageIds, UniqueWithTheDecksOwnIdsFirst) {
    std::vector<CardIdSource> cards = {
        {false, U""},      /* card-1 */
        {true, U"card-1"}, /* the deck's own id wins the name */
        {true, U"home"},   {true, U"home"}, {true, U"a b"}, {true, U"id-a_20_b"},
    };
    EXPECT_EQ(AssignCardIds(cards),
              (std::vector<std::string>{"card-1-2", "card-1", "home", "home-2", "id-a_20_b-2", "id-a_20_b"}));
}

TEST(PageIds, EveryPlainIdLandsOnItsOwnCard) {
    /* A card's own plain id is never taken by a numbered duplicate, wherever
    ** in the deck either comes: page.html#a-2 finds the card called a-2. */
    struct Case {
        std::vector<std::u32string> deckIds; /* U"" for a card without one */
        std::vector<std::string> ids;
    };
    const Case cases[] = {
        {{U"a", U"a", U"a-2"}, {"a", "a-3", "a-2"}},
        {{U"a", U"a", U"a", U"a-2", U"a-3"}, {"a", "a-4", "a-5", "a-2", "a-3"}},
        {{U"a-2", U"a", U"a"}, {"a-2", "a", "a-3"}},
        {{U"a", U"a-2", U"a-2", U"a"}, {"a", "a-2", "a-2-2", "a-3"}},
        {{U"", U"x", U"card-1", U"card-1-2"}, {"card-1-3", "x", "card-1", "card-1-2"}},
    };
    for (const Case& c : cases) {
        std::vector<CardIdSource> cards;
        for (const std::u32string& id : c.deckIds) cards.push_back({!id.empty(), id});
        EXPECT_EQ(AssignCardIds(cards), c.ids) << c.ids[0] << " " << c.ids.size();
    }
}

} // namespace
