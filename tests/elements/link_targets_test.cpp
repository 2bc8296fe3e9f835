/*
** link_targets_test.cpp: a hyperlink's target widened for the host from
** where its plain bytes stand in the input buffer, against the fetch of
** the value into the scratch buffer that every other value takes.
**
** The whole-tag reader notes a plain value's bytes only up to a few blanks
** after its '=', so the same deck with forty blanks after each href's '='
** has its targets fetched the general way: both must tell the host the
** same, read straight and stopped at every break, in every mode.
*/
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quarnel/quarnel_control.h"
#include "tests/support/resume_rig.h"

namespace {

/* The deck with forty blanks after the '=' of every href. */
std::string WithBlanksAfterHref(std::string deck) {
    for (size_t at = deck.find("href="); at != std::string::npos; at = deck.find("href=", at + 1))
        deck.insert(at + 5, std::string(40, ' '));
    return deck;
}

/* Targets of every shape a deck gives: plain ones quoted either way and
** unquoted, the link's own bytes ('=', '!', '/'), references, bytes that
** are not themselves, empty, long and the longest the value buffer holds,
** with titles, nested and after a stop. One card: the card marks name
** input positions, which the blanks move. */
std::string LinkDeck() {
    std::string deck = "<?xml version=\"1.0\"?><wml><card id=\"c0\" title=\"T\"><p>";
    const std::vector<std::string> targets = {
        "\"#c12\"",
        "\"page.wml\"",
        "'#c3'",
        "#c4",
        "\"http://x.org/a?b=1!c/d\"",
        "\"a&amp;b\"",
        "\"caf\xe9.wml\"",
        "\"\"",
        "\"x\"",
        "\"" + std::string(300, 'l') + "\"",
        "\"" + std::string(1022, 'm') + "\"",
        "\"" + std::string(1100, 'n') + "\"",
    };
    for (const std::string& t : targets) {
        deck += "t <a href=" + t + ">x</a> <a href=" + t + " title=\"go\">y</a><br/>";
        deck += "<b><a href=" + t + "><a href=\"#in\">z</a></a></b>";
    }
    deck += "<A HREF=\"#up\">u</A><img src=\"i.gif\" alt=\"a\"/></p></card></wml>";
    return deck;
}

TEST(LinkTargets, WidenedWhereTheyStandAsFetched) {
    const std::string deck = LinkDeck();
    const std::string blanks = WithBlanksAfterHref(deck);
    for (const bool actions : {false, true}) {
        for (const bool utf8 : {false, true}) {
            for (const uint32_t kb : {64u, 1u}) {
                DriveOptions how;
                how.bufferKb = kb;
                how.actions = actions;
                how.utf8 = utf8;
                const std::string what = std::string(actions ? "actions " : "") + (utf8 ? "utf8 " : "") + "buffer " +
                                         std::to_string(kb) + " KB";
                const Lines straight = StraightCalls(deck, how);
                ASSERT_GT(straight.size(), 100u) << what;
                EXPECT_EQ(StraightCalls(blanks, how), straight) << what;
                EXPECT_EQ(StoppedCalls(deck, how), straight) << what;
            }
        }
    }
    /* The modes are options of the process: the tests after this one read
    ** without them. */
    QuarnelClearOptions();
}

} // namespace
