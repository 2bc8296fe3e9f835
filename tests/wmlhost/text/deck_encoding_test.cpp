// Choosing a deck's file type from its XML declaration.
#include <gtest/gtest.h>

#include <string>

#include "wmlhost/text/deck_encoding.h"

namespace {

TEST(DeckEncoding, TheDeclarationsEncodingIsFound) {
    struct Case {
        std::string head, want;
    };
    // The name comes back as spelled in the deck, without folding case. A byte order mark and
    // blanks may come before the declaration, and blanks may surround the equals sign, but a blank
    // must follow "<?xml" and the closing quote must match the opening one.
    const Case cases[] = {
        {"<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><wml/>", "Shift_JIS"},
        {"<?xml version='1.0' encoding='koi8-r' standalone='yes'?>", "koi8-r"},
        {"\xEF\xBB\xBF  \n<?xml  version = \"1.0\"\tencoding = \"big5\" ?>", "big5"},
        {"<?xml version=\"1.0\"?><wml/>", ""},
        {"<wml/><?xml version=\"1.0\" encoding=\"big5\"?>", ""},   // not at the start
        {"<?xmlencoding=\"big5\"?>", ""},
        {"<?xml version=\"1.0\" encoding=\"big5\"", ""},            // never closed
        {"<?xml version=\"1.0\" encoding=big5 ?>", ""},             // no quotes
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
    // Letter case is ignored and several names share one type: "X-SJIS" and "shift_jis" both give
    // 1160. Anything without a type of its own falls back to 1151, the same answer as for an empty
    // name.
    const Case cases[] = {
        {"us-ascii", 1151},     {"windows-1250", 1163}, {"X-SJIS", 1160},       {"shift_jis", 1160},
        {"EUC-JP", 1161},       {"iso-2022-jp", 1159},  {"csISO2022JP2", 1159}, {"big5", 1154},
        {"GB2312", 1156},       {"euc-kr", 1162},       {"windows-1251", 1157}, {"x-mac-cyrillic", 1157},
        {"KOI8-R", 1158},       {"koi8", 1158},
        // Names whose encoding no file type starts in, and unknown names.
        {"utf-8", 1151},        {"UNICODE-1-1-UTF-8", 1151}, {"iso-8859-1", 1151}, {"iso-2022-kr", 1151},
        {"x-mac-roman", 1151},  {"klingon", 1151},      {"", 1151},
    };
    for (const Case& c : cases) EXPECT_EQ(FileTypeForEncoding(c.name), c.type) << c.name;
    EXPECT_EQ(FileTypeForDeck("<?xml version=\"1.0\" encoding=\"euc-kr\"?>"), 1162);
    EXPECT_EQ(FileTypeForDeck("<wml/>"), 1151);
    // The explicit length keeps the zero byte and the x in the name. A comparison that stopped at
    // the zero would see "big5" and answer 1154.
    EXPECT_EQ(FileTypeForEncoding(std::string("big5\0x", 6)), 1151);
}

} // namespace
