/*
** message_line.cpp: messages as single lines.
*/
#include "wmlhost/message_line.h"

#include <cstdint>

namespace {

const char kHex[] = "0123456789abcdef";

void AppendHex(std::string& out, uint8_t c) {
    out += kHex[c >> 4];
    out += kHex[c & 15];
}

} // namespace

std::string EscapedForMessage(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        uint8_t c = static_cast<uint8_t>(text[i]);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            out += "\\x";
            AppendHex(out, c);
        } else if (c == 0xC2 && i + 1 < text.size() && static_cast<uint8_t>(text[i + 1]) >= 0x80 &&
                   static_cast<uint8_t>(text[i + 1]) <= 0x9F) {
            /* U+0080-U+009F: a terminal may take U+009B as the start of a
            ** control sequence, as it takes ESC [. */
            out += "\\u00";
            AppendHex(out, static_cast<uint8_t>(text[++i])); /* C2 NN is U+00NN */
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}
