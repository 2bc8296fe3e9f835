// The read loop's straight way for plain tags ("<b>", "</p>", "<br/>"),
// which handles the character formats' tags in one step, held to the long
// way: the same deck with a blank before every plain tag's '>' ("<b >")
// scans the same tokens through the general tag scanner, so it must give
// the same calls, read straight, with the buffer cut at every byte, and
// stopped and resumed at every stopping point. A table of the places where
// the straight way must step aside or does something of its own.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "tests/support/three_ways.h"

namespace {

// Every plain tag of the deck written with a blank before its '>' (or its
// "/>"): a tag the straight way never takes.
std::string Unplain(const std::string& deck, int* changed) {
    std::string out;
    size_t i = 0;
    while (i < deck.size()) {
        if (deck[i] != '<') {
            out += deck[i++];
            continue;
        }
        size_t j = i + 1;
        if (j < deck.size() && deck[j] == '/') ++j;
        const size_t nameStart = j;
        while (j < deck.size() && (std::isalnum(static_cast<unsigned char>(deck[j])) != 0 || deck[j] == '-')) ++j;
        const bool empty = j + 1 < deck.size() && deck[j] == '/' && deck[j + 1] == '>' && deck[i + 1] != '/';
        if (j > nameStart && j < deck.size() && (deck[j] == '>' || empty)) {
            out += deck.substr(i, j - i) + " ";
            ++*changed;
        } else {
            out += deck.substr(i, j - i);
        }
        i = j;
    }
    return out;
}

struct Case {
    const char* what;
    const char* body; // inside <wml>...</wml>
    bool actions = false;
    bool wrapModes = false;
};

TEST(PlainTags, StraightWayGivesWhatTheLongWayGives) {
    const std::string deep = [] {
        std::string s;
        for (int i = 0; i < 45; ++i) s += (i % 2) != 0 ? "<b>" : "<i>";
        s += "deep";
        for (int i = 44; i >= 0; --i) s += (i % 2) != 0 ? "</b>" : "</i>";
        return s;
    }();
    const std::string deepCard = "<card><p>" + deep + " after</p></card>";
    const std::vector<Case> cases = {
        {"formats in a card", "<card><p>a <b>b</b> <i>i</i> <u>u</u> <em>e</em> <strong>s</strong> "
                              "<big>g</big> <small>m</small></p></card>"},
        {"nested and crossed",
         "<card><p><b><i>x</b>y</i>z <b><b>two</b>one</b> <i><b>p</i>q</b> <u>r</u><>s</u></p></card>"},
        {"ends with nothing open", "<card><p></b>x</i><b>y</p>z</b></card>"},
        {"empty formats and breaks", "<card><p>a<b/>b<br/>c<i/>d</p><p/><br/></card>"},
        {"names in capitals", "<card><P>a <B>b</B> <I>c</i> <Strong>d</STRONG><BR/>e</P></card>"},
        {"outside a card and in the head",
         "<head><b>h</b></head><template><b>t</b></template><b>o</b><card><p>c</p></card></b>"},
        {"preformatted", "<card><pre>a <b>b</b>\n<big>g</big> <small>s</small>\n <i>i</i></pre></card>"},
        {"a table's cells", "<card><p><table columns=\"2\"><tr><td><b>x</b></td><td>y<i>z</i></td></tr>"
                            "<tr><td><u>u</u></td><td></td></tr></table></p></card>"},
        {"inside a link", "<card><p><a href=\"#c2\"><u>u</u><b>l</b></a>after</p></card><card id=\"c2\"/>"},
        {"unknown and other plain tags", "<card><p><xyzzy>a</xyzzy><td>b</td></tr><card>c</p></card>"},
        {"a stack filled up", deepCard.c_str()},
        {"actions mode", "<card><do type=\"accept\"><go href=\"#x\"/></do><p><b>a</b><noop/><xyz>q</xyz></p></card>",
         true},
        {"paragraphs and breaks", "<card><p>a</p><p></p>b<br/><br>c</br><p/>d<P>e<Br/></p></P><p>f<>g<br/>h<>i</card>"},
        {"paragraphs in other places", "<p>o</p><br/><head><p>h</p><br/></head><template><p>t<br/></p></template>"
                                       "<card><pre>a<p>b</p>c<br/>d</pre><p><table columns=\"1\"><tr><td>x<p>y"
                                       "<br/>z</p></td></tr></table></p></card>"},
        {"paragraphs after aligned ones and in formats",
         "<card><p align=\"right\">r</p><p>l<b>b<p>c</b>d</p><center><p>e</p></center><p>f</p></card>"},
        {"ends of elements never pushed", "<card><p>a</img></input></lang></br></p>b</card></p></br>"},
        {"breaks in a do, actions mode",
         "<card><do type=\"accept\"><br/><p>x</p><go href=\"#x\"/></do><p>a<br/>b</p></card>", true},
        {"paragraphs' wrap modes",
         "<card><p mode=\"nowrap\">n</p><p>still n</p><p mode=\"wrap\">w</p><p>w</p></card><card><p>c</p></card>",
         false, true},
    };
    for (const Case& c : cases) {
        const std::string before = "<wml>";
        const std::string body = c.body;
        const std::string after = "</wml>";
        int changed = 0;
        const std::string longWay = Unplain(body, &changed);
        ASSERT_GT(changed, 0) << c.what;
        DriveOptions o;
        o.actions = c.actions;
        o.wrapModes = c.wrapModes;
        const ThreeWays plain = ReadThreeWays(before, body, after, o);
        const ThreeWays general = ReadThreeWays(before, longWay, after, o);
        EXPECT_EQ(plain.mismatch, "") << c.what;
        EXPECT_EQ(general.mismatch, "") << c.what;
        EXPECT_EQ(plain.straight, general.straight) << c.what << "\n" << longWay;
    }
}

} // namespace
