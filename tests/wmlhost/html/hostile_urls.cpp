/*
** hostile_urls.cpp: the table of URLs meant to slip past the policy.
*/
#include "tests/wmlhost/html/hostile_urls.h"

#include "wmlhost/charset/code_converter.h"
#include "wmlhost/html/html_escape.h"

std::vector<std::string> HostileDeckUrls() {
    const char* const kTricks[] = {
        "&#x85;", "&#133;", "\xC2\x85", "\x85",   "&#x80;",   "&#x9F;",  "&#x9b;",   "\xC2\x9F", "\x9F",  "&#9;",
        "\t",     "&#10;",  "\n",       "&#13;",  "&#12;",    "&#11;",   "&#1;",     "\\",       "&#92;", " ",
        "&#32;",  "&#x7F;", "\x7F",     "&#xA0;", "&#xFEFF;", "&#8232;", "&#x3000;", "&#xFFFE;",
    };
    const char* const kShapes[][2] = {
        {"", "//evil.example/x"},        /* at the start */
        {"/", "/evil.example/x"},        /* between the slashes */
        {"jav", "ascript:alert(1)"},     /* inside the scheme */
        {"", "javascript:alert(1)"},     /* before the scheme */
        {"http:", "//evil.example/x"},   /* after the colon */
        {"http://", "evil.example/x"},   /* after the slashes */
        {"http://evil.", "example/x"},   /* inside the host */
        {"file:", "//evil.example/x"},   /* a file share */
        {"file://", "evil.example/x"},   /* after its slashes */
        {"mailto:", "//evil.example/x"}, /* a host where a contact has none */
        {"da", "ta:text/html,x"},        /* inside another scheme */
    };
    std::vector<std::string> out;
    for (const auto& shape : kShapes)
        for (const char* trick : kTricks) out.push_back(std::string(shape[0]) + trick + shape[1]);
    return out;
}

std::u32string HostileUrlCodePoints(const std::string& bytes) {
    std::u32string out = FromUtf8(bytes);
    for (size_t i = 0, k = 0; i < bytes.size() && k < out.size(); ++k) {
        unsigned char b = static_cast<unsigned char>(bytes[i]);
        size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        if (out[k] == REPLACEMENT_CHAR) {
            out[k] = b;
            n = 1;
        }
        i += n;
    }
    return out;
}

std::string HostileUrlDeck() {
    std::string deck = "<wml><card id=\"c\" title=\"urls\">\n";
    for (const std::string& url : HostileDeckUrls())
        deck += "<p><a href=\"" + url + "\">a</a> <img src=\"" + url + "\" alt=\"i\"/></p>\n";
    deck += "<p><a href=\"http://good.example/ok\">good</a> <img src=\"http://good.example/i.png\" alt=\"g\"/></p>\n";
    return deck + "</card></wml>\n";
}
