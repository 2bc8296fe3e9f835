// The text of what a deck does, in the filter's actions mode (ours): soft
// keys as a line of labelled keys with their targets, fields as
// "Title: [value____]" with passwords masked, lists with their choice
// marked, timers and events as a line saying where the card goes. The
// same text comes out when the filter stops at every break. On the corpus,
// every soft key's label and target, every anchor's text and target and
// every input's title reach the text, and no variable is left as "(name)".
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "filter/entry_points.h"
#include "tests/support/decks.h"
#include "wmlhost/text/render_deck.h"

namespace {

std::string Text(const std::string& deck, bool actions = true, uint32_t stopEvery = 0) {
    DriveOptions o;
    o.actions = actions;
    o.stopEvery = stopEvery;
    bool ok = false;
    std::string text = RenderDeck(&VwGetRtns, deck, o, TextOptions{}, &ok);
    EXPECT_TRUE(ok) << deck;
    return text;
}

const char kLogin[] = "<wml><template><do type=\"prev\" label=\"Back\"><prev/></do></template>"
                      "<card id=\"login\" title=\"Login\"><p>Username: <input name=\"user\" maxlength=\"8\"/><br/>"
                      "Password: <input name=\"pass\" type=\"password\" value=\"secret\"/><br/>"
                      "<anchor>Register<go href=\"reg.wml\"/></anchor></p>"
                      "<do type=\"accept\" label=\"Login\"><go href=\"login.php\" method=\"post\">"
                      "<postfield name=\"u\" value=\"$(user)\"/></go></do></card></wml>";

TEST(ActionsText, EachPartAsTheReaderSeesIt) {
    const struct {
        const char* what;
        std::string deck;
        const char* text;
    } cases[] = {
        {"a login deck", kLogin,
         "Login\n=====\nUsername: [________]\nPassword: [******______]\nRegister <reg.wml>\n"
         "[Login] <login.php; post u=$(user)> [Back] <back>\n"},
        {"a list, its title and choice",
         "<wml><card><select title=\"Colour\" value=\"g\"><option value=\"r\">Red</option>"
         "<option value=\"g\" onpick=\"g.wml\">Green</option></select></card></wml>",
         "Colour:\n( ) Red\n(*) Green <g.wml>\n"},
        {"several may be chosen",
         "<wml><card><select multiple=\"true\" ivalue=\"2\"><option>A</option><option>B</option></select></card></wml>",
         "[ ] A\n[x] B\n"},
        {"a redirect-only card",
         "<wml><card ontimer=\"next.wml\"><timer value=\"25\"/></card><card onenterbackward=\"b.wml\"/></wml>",
         "After 2.5 s: <next.wml>\n\nOn return: <b.wml>\n"},
        {"a field with a title, a group, variables",
         "<wml><card><fieldset title=\"Who\"><input name=\"n\" title=\"Name\" value=\"Al\"/></fieldset> Hi $(n), "
         "$(other).</card></wml>",
         "-- Who --\nName: [Al__________]\nHi Al, $(other).\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Text(c.deck), c.text) << c.what;
        EXPECT_EQ(Text(c.deck, true, 1), c.text) << c.what << ", stopped at every break";
    }
    // Without the mode: what the filter showed before.
    EXPECT_EQ(Text(kLogin, false), "Login\n=====\nUsername:\nPassword:\nRegister\n");
}

// Strings of the deck as the text would show them: references and blanks
// aside (entities in attribute values, non-ASCII text and targets holding
// '=' wait for the attribute reading that decodes and keeps them).
bool Comparable(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (static_cast<unsigned char>(c) > 0x7E || c == '&' || c == '=' || c == '$' || c < 0x20) return false;
    return true;
}

std::string Folded(const std::string& s) {
    std::string out;
    bool blank = false;
    for (char c : s) {
        if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
            blank = !out.empty();
            continue;
        }
        if (blank) out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

TEST(ActionsText, TheCorpusShowsWhatItsDecksDo) {
    const std::regex doKey("<do\\b([^>]*)>([\\s\\S]*?)</do>", std::regex::icase);
    const std::regex anchor("<anchor\\b[^>]*>([\\s\\S]*?)</anchor>", std::regex::icase);
    const std::regex label("label\\s*=\\s*\"([^\"]*)\"", std::regex::icase);
    const std::regex go("<go\\b[^>]*href\\s*=\\s*\"([^\"]*)\"", std::regex::icase);
    const std::regex title("<input\\b[^>]*title\\s*=\\s*\"([^\"]*)\"", std::regex::icase);
    const std::regex tag("<[^>]*>");
    size_t checked = 0;
    for (const Deck& d : CorpusDecks()) {
        if (d.type != 1151) continue; /* the deck's own bytes are what the text shows */
        DriveOptions o;
        o.fileType = d.type;
        o.actions = true;
        std::string text = Folded(RenderDeck(&VwGetRtns, d.bytes, o));
        if (text.empty()) continue; /* not a deck the filter reads (a script) */
        std::vector<std::string> wanted;
        std::smatch m;
        for (auto it = std::sregex_iterator(d.bytes.begin(), d.bytes.end(), doKey); it != std::sregex_iterator();
             ++it) {
            const std::string attrs = (*it)[1], body = (*it)[2];
            if (std::regex_search(attrs, m, label)) wanted.push_back(m[1]);
            if (std::regex_search(body, m, go)) wanted.push_back(m[1]);
        }
        for (auto it = std::sregex_iterator(d.bytes.begin(), d.bytes.end(), anchor); it != std::sregex_iterator();
             ++it) {
            const std::string body = (*it)[1];
            wanted.push_back(Folded(std::regex_replace(body, tag, " ")));
            if (std::regex_search(body, m, go)) wanted.push_back(m[1]);
        }
        for (auto it = std::sregex_iterator(d.bytes.begin(), d.bytes.end(), title); it != std::sregex_iterator(); ++it)
            wanted.push_back((*it)[1]);
        for (const std::string& w : wanted) {
            if (!Comparable(w)) continue;
            ++checked;
            EXPECT_NE(text.find(Folded(w)), std::string::npos) << d.name << ": " << w;
        }
        // A variable is its value or "$(name)", never the bare "(name)".
        const std::regex remnant("(^|[^$])\\(([A-Za-z_][A-Za-z0-9_]*)(:[a-z]+)?\\)");
        for (auto it = std::sregex_iterator(text.begin(), text.end(), remnant); it != std::sregex_iterator(); ++it)
            EXPECT_EQ(d.bytes.find("$(" + (*it)[2].str()), std::string::npos) << d.name << ": " << (*it)[0];
    }
    if (!CorpusDecks().empty()) {
        EXPECT_GT(checked, 40u);
    }
}

} // namespace
