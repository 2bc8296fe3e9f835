// Choosing a deck's file type from its XML declaration.
#include <gtest/gtest.h>

#include <string>

#include "filter/file_types.h"
#include "markup/name_tables.h"
#include "wmlhost/charset/deck_encoding.h"

using namespace wml;

namespace {

TEST(DeckEncoding, TheDeclarationsEncodingIsFound) {
    struct Case {
        std::string head, want;
    };
    // A found name keeps the declaration's own spelling, and an empty want stands for no usable
    // declaration. A byte order mark, blanks and line feeds may come before the declaration, but
    // an element may not.
    const Case cases[] = {
        {"<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><wml/>", "Shift_JIS"},
        {"<?xml version='1.0' encoding='koi8-r' standalone='yes'?>", "koi8-r"},
        {"\xEF\xBB\xBF  \n<?xml  version = \"1.0\"\tencoding = \"big5\" ?>", "big5"},
        {"<?xml version=\"1.0\"?><wml/>", ""},
        {"<wml/><?xml version=\"1.0\" encoding=\"big5\"?>", ""}, // not at the start
        {"<?xmlencoding=\"big5\"?>", ""},
        {"<?xml version=\"1.0\" encoding=\"big5\"", ""}, // never closed
        {"<?xml version=\"1.0\" encoding=big5 ?>", ""},  // no quotes
        {"<?xml version=\"1.0\" encoding=\"big5'?>", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(DeclaredEncoding(c.head), c.want) << c.head;
}

TEST(DeckEncoding, NamesSelectTheFileTypeOfTheirBaseEncoding) {
    struct Case {
        const char* name;
        int16_t type;
    };
    // Letter case does not matter, and aliases lead to the same type as the main name. 1151 is
    // both the type for us-ascii and the answer for a name that selects nothing else, so the
    // lookup has no separate failure value.
    const Case cases[] = {
        {"us-ascii", 1151},
        {"windows-1250", 1163},
        {"X-SJIS", 1160},
        {"shift_jis", 1160},
        {"EUC-JP", 1161},
        {"iso-2022-jp", 1159},
        {"csISO2022JP2", 1159},
        {"big5", 1154},
        {"GB2312", 1156},
        {"euc-kr", 1162},
        {"windows-1251", 1157},
        {"x-mac-cyrillic", 1157},
        {"KOI8-R", 1158},
        {"koi8", 1158},
        // Names whose encoding no file type starts in, and unknown names.
        {"utf-8", 1151},
        {"UNICODE-1-1-UTF-8", 1151},
        {"iso-8859-1", 1151},
        {"iso-2022-kr", 1151},
        {"x-mac-roman", 1151},
        {"klingon", 1151},
        {"", 1151},
    };
    for (const Case& c : cases) EXPECT_EQ(FileTypeForEncoding(c.name), c.type) << c.name;
    // FileTypeForDeck takes the whole way from deck text to type: euc-kr is found in the
    // declaration and gives 1162, while a deck without a declaration gets 1151.
    EXPECT_EQ(FileTypeForDeck("<?xml version=\"1.0\" encoding=\"euc-kr\"?>"), 1162);
    EXPECT_EQ(FileTypeForDeck("<wml/>"), 1151);
    // The length is passed so that the string keeps its zero byte and the x after it. A lookup
    // that stopped at the zero would see big5 and answer 1154.
    EXPECT_EQ(FileTypeForEncoding(std::string("big5\0x", 6)), 1151);
}

// The host reads the contract's tables on its own; each name must still
// select the type that the filter itself starts in the name's encoding.
TEST(DeckEncoding, EveryNameSelectsTheTypeTheFilterStartsInItsEncoding) {
    for (const NameCode& n : CharsetNameTable) {
        int16_t want = WML_FILE_TYPE_WML;
        for (const FileTypeEntry& e : kFileTypeTable) {
            const FileTypeSetup* setup = FindFileType(e.id);
            // Types are matched by charset code, not by name, so aliases sharing a code expect the
            // same type. If no entry starts in that charset, want stays at WML_FILE_TYPE_WML.
            if (setup != nullptr && setup->charset == LookupCharsetName(n.name)) want = static_cast<int16_t>(e.id);
        }
        std::string upper = n.name;
        // Raises only a to z, by arithmetic, so the result does not depend on the locale; digits
        // and hyphens stay as they are.
        for (char& c : upper) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c;
        EXPECT_EQ(FileTypeForEncoding(n.name), want) << n.name;
        EXPECT_EQ(FileTypeForEncoding(upper), want) << upper;
        EXPECT_EQ(FileTypeForEncoding(std::string(n.name) + " "), WML_FILE_TYPE_WML) << n.name; // whole names only
    }
}

TEST(DeckEncoding, TheTextCommandChoosesTheUtf8ModePerDeck) {
    // The rows follow an order of precedence. A byte order mark decides even when the text after
    // it is not well-formed, then a declared encoding decides whatever the bytes look like, and
    // only without either does the content count. Content must then be well-formed and also go
    // beyond ASCII, so plain ASCII gives false.
    const struct {
        const char* what;
        std::string deck;
        bool utf8;
    } cases[] = {
        {"a byte order mark", "\xEF\xBB\xBF<wml><card>caf\xE9</card></wml>", true},
        {"declared utf-8", "<?xml version=\"1.0\" encoding=\"utf-8\"?><wml/>", true},
        {"declared in capitals", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><wml/>", true},
        {"declared utf8", "<?xml version='1.0' encoding='Utf8'?><wml/>", true},
        {"no declaration, well-formed and beyond ASCII", "<wml><card>\xD0\x94\xF0\x9F\x99\x82</card></wml>", true},
        {"a declaration without encoding counts as none", "<?xml version=\"1.0\"?><wml>\xE4\xB8\xAD</wml>", true},
        {"no declaration, ASCII only", "<wml><card>plain</card></wml>", false},
        {"no declaration, Latin-1", "<wml><card>caf\xE9 cr\xE8me</card></wml>", false},
        {"no declaration, a sequence cut at the end", "<wml>\xD0\x94\xE4\xB8", false},
        {"no declaration, an overlong form", "<wml>\xC0\xAF</wml>", false},
        {"no declaration, a surrogate", "<wml>\xED\xA0\x80</wml>", false},
        {"declared iso-8859-1, bytes that look like UTF-8",
         "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><wml>\xD0\x94</wml>", false},
        {"declared koi8-r", "<?xml version=\"1.0\" encoding=\"koi8-r\"?><wml>\xF0\xD2</wml>", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8ModeForDeck(c.deck), c.utf8) << c.what;

    /* Fed in pieces, a sequence may be cut anywhere. */
    const std::string smile = "a\xF0\x9F\x99\x82"
                              "b";
    // The string has six bytes, with the four-byte sequence after the a, so cuts 2, 3 and 4 fall
    // inside it and the check must carry its state from one Feed to the next. Cuts 0 and 6 feed
    // one empty piece.
    for (size_t cut = 0; cut <= smile.size(); ++cut) {
        Utf8Check check;
        check.Feed(smile.data(), cut);
        check.Feed(smile.data() + cut, smile.size() - cut);
        EXPECT_TRUE(check.WellFormed() && check.NonAscii()) << "cut at " << cut;
    }
}

} // namespace
