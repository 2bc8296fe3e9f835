// A comment runs from "<!--" to "-->", whatever it holds: no '/', '>' or
// quote inside it ends it or opens anything, so nothing of it reaches the
// host, not even a link commented out. The end of the input inside one
// drops it. "<!" without "--" (a DOCTYPE) scans as before. Each case is read
// straight, cut by the input buffer at every byte and stopped at every
// break; what the host receives as characters and links is compared.
#include <gtest/gtest.h>

#include <string>

#include "tests/markup/markup_rig.h"
#include "tests/support/three_ways.h"

namespace {

struct CommentCase {
    const char* name;
    std::string body; /* inside a paragraph of a card */
    std::string shown;
    int16_t fileType = 1151;
};

/* The characters the host got, printable ASCII as itself. */
std::string Shown(const Lines& lines) {
    std::string s;
    for (const std::string& l : Starting(lines, "SOEmitChar 0x")) {
        const unsigned long c = std::stoul(l.substr(13), nullptr, 16);
        s += c >= 0x20 && c < 0x7F ? std::string(1, static_cast<char>(c)) : "{" + l.substr(11) + "}";
    }
    return s;
}

TEST(Comments, RunToTheirEnd) {
    const CommentCase cases[] = {
        {"a '/' inside", "a<!-- see a/b -->b", "ab"},
        {"a '>' inside", "a<!-- x > y -->b", "ab"},
        {"quotes inside open nothing", "a<!-- it's \"q -->b<i>c</i>", "abc"},
        {"a link commented out", "a<!-- <a href=\"x.wml\">l</a> -->b", "ab"},
        {"empty", "a<!---->b", "ab"},
        {"dashes inside, and more before the end", "a<!-- x -- y --->b", "ab"},
        {"'-- >' does not end it", "a<!-- x -- >y -->b", "ab"},
        {"the end of the input inside drops it", "a<!-- <p>never closed", "a"},
        {"'<!' without '--' scans as a tag, as before", "a<!DOCTYPE wml \"x>y\">b<!x>c", "abc"},
        {"'<!-' and one dash", "a<!-x>b", "ab"},
        {"an escape sequence inside is decoded and the text after it reads alike", "a<!-- \x1b$B0!\x1b(B -->b", "ab",
         1159},
    };
    for (const CommentCase& c : cases) {
        SCOPED_TRACE(c.name);
        DriveOptions options;
        options.fileType = c.fileType;
        const ThreeWays r = ReadThreeWays("<wml><card><p>", c.body, "</p></card></wml>", options);
        EXPECT_EQ(r.mismatch, "");
        EXPECT_EQ(Shown(r.straight), c.shown) << Joined(r.straight);
        EXPECT_EQ(Starting(r.straight, "SOMarkBegin 0x8003000c"), Lines{});
    }
}

} // namespace
