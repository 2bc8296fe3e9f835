// Messages as single lines: the control characters a file name may hold
// are shown as escapes, and nothing else is touched.
#include <gtest/gtest.h>

#include <string>

#include "wmlhost/message_line.h"

namespace {

TEST(MessageLine, ControlCharactersAreShownAsEscapes) {
    const struct {
        std::string text, shown;
    } cases[] = {
        {"deck.wml: No such file", "deck.wml: No such file"},
        {"a\nwmlhost: b", "a\\nwmlhost: b"},
        {"\t\r\x1b[31m\x7f", "\\t\\r\\x1b[31m\\x7f"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"\xC2\x9B"
         "2J \xC2\x80\xC2\x9F",
         "\\u009b2J \\u0080\\u009f"},
        /* UTF-8 past the C1 controls, backslashes and a lone C2 stay. */
        {"caf\xC3\xA9 \xC2\xA0 C:\\dir\\a.wml \xC2", "caf\xC3\xA9 \xC2\xA0 C:\\dir\\a.wml \xC2"},
    };
    for (const auto& c : cases) EXPECT_EQ(EscapedForMessage(c.text), c.shown) << c.shown;
}

} // namespace
