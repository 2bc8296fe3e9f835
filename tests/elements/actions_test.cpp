// The actions mode, our extension that a host turns on through its utility
// option: what a deck does (soft keys, anchors, timers and events, fields,
// lists, group titles, variables) handed over as hyperlinks with object
// information and as field ranges. Each element's table is read straight,
// stopped at every break, and resumed from every stopping point in more
// than one order; a stopping point must carry whatever the rest needs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "filter/entry_points.h"
#include "quarnel/quarnel_control.h"
#include "tests/support/proc_fixture.h"
#include "tests/support/resume_rig.h"
#include "wmlhost/trace/trace_deck.h"

using namespace wml;

namespace {

DriveOptions Actions(bool on = true) {
    DriveOptions o;
    o.actions = on;
    return o;
}

// The calls told as a story one can read: text runs joined, breaks as
// "|", links with their object information and fields with their record,
// string ids as the strings they stand for.
Lines Story(const Lines& calls) {
    Lines out;
    std::map<unsigned, std::string> strings;
    std::string text, info;
    auto flush = [&] {
        if (!text.empty()) out.push_back("'" + text + "'");
        text.clear();
    };
    auto str = [&](unsigned id) { return strings.count(id) != 0 ? strings[id] : "#" + std::to_string(id); };
    for (const std::string& l : calls) {
        std::istringstream in(l);
        std::string routine;
        in >> routine;
        if (routine == "SOEmitChar") {
            unsigned c = 0;
            std::sscanf(l.c_str(), "SOEmitChar 0x%x", &c);
            text += c < 0x80 ? static_cast<char>(c) : '?';
        } else if (routine == "SOEmitBreak") {
            unsigned kind = 0;
            in >> kind;
            flush();
            if (kind == 1) out.push_back("|");
        } else if (routine == "SOStringToId") {
            size_t open = l.find('"'), close = l.rfind('"');
            unsigned id = 0;
            std::sscanf(l.c_str() + l.rfind("-> "), "-> %u", &id);
            strings[id] = l.substr(open + 1, close - open - 1);
        } else if (routine == "SOObjectInfoAdd") {
            unsigned code = 0, value = 0;
            std::sscanf(l.c_str(), "SOObjectInfoAdd %u 0x%x", &code, &value);
            std::string piece = code == 128      ? "to=" + str(value)
                                : code == 0x6100 ? "role=" + std::to_string(value)
                                : code == 0x6101 ? "task=" + std::to_string(value)
                                : code == 0x6102 ? "delay=" + std::to_string(value)
                                : code == 0x6103 ? "post=" + str(value)
                                                 : "code" + std::to_string(code);
            info += (info.empty() ? "" : " ") + piece;
        } else if (routine == "SOEmitGraphic") {
            flush();
            unsigned alt = 0xFFFFFFFFu;
            const size_t at = l.find("@168=");
            if (at != std::string::npos) std::sscanf(l.c_str() + at, "@168=0x%x", &alt);
            out.push_back("image(" + info + (alt != 0xFFFFFFFFu ? " alt=" + str(alt) : "") + ")");
            info.clear();
        } else if (routine == "SOMarkBegin" || routine == "SOMarkEnd") {
            flush();
            std::string kind;
            in >> kind;
            bool begin = routine == "SOMarkBegin";
            if (kind == "0x8003000c") {
                unsigned title = 0;
                const size_t at = l.find("@8=");
                if (begin && at != std::string::npos && std::sscanf(l.c_str() + at, "@8=0x%x", &title) == 1 &&
                    title != 0xFFFFFFFFu)
                    info += " title=" + str(title);
                out.push_back(begin ? "link(" + info + ")" : "/link");
                info.clear();
            } else if (kind == "0x8005000c" && begin) {
                // "field @0=0x18 @4=0x1 ..." as kind, flags, max, name, title.
                unsigned w[6] = {0, 0, 0, 0, 0xFFFFFFFFu, 0xFFFFFFFFu};
                for (size_t at = l.find('@'); at != std::string::npos; at = l.find('@', at + 1)) {
                    unsigned off = 0, v = 0;
                    if (std::sscanf(l.c_str() + at, "@%u=0x%x", &off, &v) == 2 && off / 4 < 6) w[off / 4] = v;
                }
                std::string f = "field" + std::to_string(w[1]);
                if (w[2] != 0) f += " flags=" + std::to_string(w[2]);
                if (w[3] != 0) f += " max=" + std::to_string(w[3]);
                if (w[4] != 0xFFFFFFFFu) f += " name=" + str(w[4]);
                if (w[5] != 0xFFFFFFFFu) f += " title=" + str(w[5]);
                out.push_back(f);
            } else if (kind == "0x8005000c") {
                out.push_back("/field");
            }
        }
    }
    flush();
    return out;
}

std::string Joined(const Lines& lines) {
    std::string s;
    for (const std::string& l : lines) s += (s.empty() ? "" : " ") + l;
    return s;
}

// A card's story between its title's break and the document's end.
std::string CardStory(const std::string& body, const std::string& before = "") {
    const std::string deck = "<wml>" + before + "<card>" + body + "</card></wml>";
    return Joined(Story(StraightCalls(deck, Actions())));
}

struct Case {
    const char* what;
    const char* before; // deck text before the card (a template)
    const char* body;
    const char* story;
};

// Straight, stopped at every break, and every stopping point restored from
// the last to the first and then from the first to the last: the same
// calls follow as in the straight read.
void ExpectResumable(const std::string& deck, const char* what) {
    const DriveOptions o = Actions();
    EXPECT_EQ(StoppedCalls(deck, o), StraightCalls(deck, o)) << what;
    StoppedDeck sd(deck, o);
    ASSERT_TRUE(sd.Ok()) << what;
    ASSERT_GE(sd.Stops().size(), 1u) << what;
    for (size_t k = sd.Stops().size(); k-- > 0;)
        EXPECT_EQ(sd.RestFrom(k), sd.StraightFrom(k)) << what << ", stop " << k;
    for (size_t k = 0; k < sd.Stops().size(); k += 2)
        EXPECT_EQ(sd.RestFrom(k), sd.StraightFrom(k)) << what << ", stop " << k;
}

void RunCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        EXPECT_EQ(CardStory(c.body, c.before), c.story) << c.what;
        // With paragraphs around it, so that there are breaks to stop at
        // before, inside and after what the case is about.
        ExpectResumable(std::string("<wml>") + c.before + "<card><p>a</p>" + c.body + "<p>z</p></card></wml>", c.what);
    }
}

TEST(ActionsMode, TheOptionIsOnOnlyWhenTheHostKnowsItAndItsWordIsNotZero) {
    ForEachOptionAnswer(WML_OPTION_ACTIONS_MODE, [](ProcFixture& f, bool on, const char* what) {
        EXPECT_EQ(f.rec->actionsMode, on ? 1 : 0) << what;
    });
}

TEST(ActionsMode, WithoutItADeckThatActsReadsAsBefore) {
    // Everything the mode reads, with the mode off: the variables lose their
    // '$' as they always did, and nothing of the mode's reaches the host.
    const std::string deck = "<wml><template><do type=\"prev\"><prev/></do></template>"
                             "<card ontimer=\"#b\"><timer value=\"5\"/><do type=\"accept\" label=\"Go\">"
                             "<go href=\"a\"/></do><anchor>A<go href=\"b\"/></anchor>$(x) $y"
                             "<input name=\"x\" title=\"X\"/><select title=\"S\"><option value=\"1\">One</option>"
                             "</select></card></wml>";
    const std::string off = Joined(Story(StraightCalls(deck, Actions(false))));
    EXPECT_EQ(off, "'A(x) y' | 'One'");
    for (const std::string& l : StraightCalls(deck, Actions(false))) {
        EXPECT_EQ(l.find("0x8005000c"), std::string::npos) << l;
        EXPECT_EQ(l.find("SOObjectInfoAdd 24"), std::string::npos) << l;
    }
}

TEST(ActionsMode, SoftKeys) {
    RunCases({
        {"label and go", "", "<do type=\"accept\" label=\"Login\"><go href=\"login.php\"/></do>Hi",
         "'Hi' | link(to=login.php role=1 task=1) 'Login' /link |"},
        {"no label: a word for the type", "", "<do type=\"accept\"><go href=\"a\"/></do>",
         "link(to=a role=1 task=1) 'OK' /link |"},
        {"prev and refresh", "",
         "<do type=\"prev\" label=\"Back\"><prev/></do><do type=\"x\" label=\"R\"><refresh/></do>",
         "link(role=1 task=2) 'Back' /link ' ' link(role=1 task=3) 'R' /link |"},
        {"noop hides it", "", "<do type=\"accept\" label=\"No\"><noop/></do>Text", "'Text'"},
        {"template keys on every card", "<template><do type=\"prev\" label=\"Back\"><prev/></do></template>", "x",
         "'x' | link(role=1 task=2) 'Back' /link |"},
        {"a card's key overrides the template's of its name",
         "<template><do type=\"prev\" name=\"p\" label=\"Back\"><prev/></do></template>",
         "<do type=\"prev\" name=\"p\"><noop/></do>x", "'x'"},
        {"the first task counts", "", "<do type=\"accept\" label=\"Go\"><go href=\"b\"/><noop/></do>",
         "link(to=b role=1 task=1) 'Go' /link |"},
        {"a post with its fields", "",
         "<do type=\"accept\" label=\"Send\"><go href=\"s\" method=\"post\"><postfield name=\"a\" value=\"1\"/>"
         "<postfield name=\"b\" value=\"2\"/></go></do>",
         "link(to=s role=1 task=17 post=a=1 post=b=2) 'Send' /link |"},
        {"a line break inside a do makes none", "",
         "<p>A <do type=\"accept\" label=\"Go\"><br/><go href=\"b\"/><br/></do>x<br/>y</p>",
         "'A x' | 'y' | link(to=b role=1 task=1) 'Go' /link |"},
        {"a label holding markup is text", "", "<do type=\"accept\" label=\"&lt;b&gt;x\"><go href=\"a\"/></do>",
         "link(to=a role=1 task=1) '<b>x' /link |"},
    });
}

TEST(ActionsMode, Anchors) {
    RunCases({
        {"task after the text", "", "<anchor>Register<go href=\"reg\"/></anchor>",
         "link(to=reg role=2 task=1) 'Register' /link"},
        {"task before the text", "", "<anchor><prev/>Back</anchor>", "link(role=2 task=2) 'Back' /link"},
        {"refresh, title", "", "<anchor title=\"T\">Again<refresh/></anchor>",
         "link(role=2 task=3 title=T) 'Again' /link"},
        {"noop: only the text", "", "<anchor>Plain<noop/></anchor>", "'Plain'"},
        {"no task: only the text", "", "<anchor>Plain</anchor> <a href=\"x\">X</a>", "'Plain ' link(to=x) 'X' /link"},
        {"nested anchors: the inner is text", "",
         "<anchor>A<go href=\"a\"/><anchor>B<go href=\"b\"/></anchor></anchor>", "link(to=a role=2 task=1) 'AB' /link"},
        {"a post", "", "<anchor>P<go href=\"p\" method=\"post\"><postfield name=\"n\" value=\"v\"/></go></anchor>",
         "link(to=p role=2 task=17 post=n=v) 'P' /link"},
    });
}

// An anchor's task is looked for over the next 16 KB only: a task after
// that much text is not its. Text at the edge, a byte either side, and
// past the input buffer (read ahead in runs or token by token alike).
TEST(ActionsMode, AnAnchorsTaskIsLookedForWithinItsReach) {
    const struct {
        size_t text;
        bool found;
    } cases[] = {{2000, true}, {16383, true}, {16384, true}, {16385, false}, {20000, false}};
    for (const auto& c : cases) {
        const std::string body = "<anchor>" + std::string(c.text, 't') + "<go href=\"g\"/></anchor>";
        const std::string story = CardStory(body);
        EXPECT_EQ(story.rfind("link(to=g role=2 task=1) 't", 0) == 0, c.found) << c.text << ": " << story.substr(0, 40);
        EXPECT_NE(story.find(std::string(c.text, 't')), std::string::npos) << c.text;
    }
}

TEST(ActionsMode, TimersAndEvents) {
    RunCases({
        {"onevent ontimer", "", "<onevent type=\"ontimer\"><go href=\"n\"/></onevent><timer value=\"10\"/>",
         "link(to=n role=3 task=1 delay=10) /link |"},
        {"onenterforward and backward", "",
         "<onevent type=\"onenterbackward\"><prev/></onevent><onevent type=\"onenterforward\"><go "
         "href=\"f\"/></onevent>",
         "link(to=f role=4 task=1) /link | link(role=5 task=2) /link |"},
        {"a timer without ontimer starts nothing", "", "<timer value=\"10\"/>y", "'y'"},
    });
    // The attribute forms, on the card itself.
    const std::string deck = "<wml><card ontimer=\"t\" onenterforward=\"f\"><timer value=\"5\"/>x</card></wml>";
    EXPECT_EQ(Joined(Story(StraightCalls(deck, Actions()))),
              "link(to=t role=3 task=1 delay=5) /link | link(to=f role=4 task=1) /link | 'x'");
    ExpectResumable(deck, "attributes");
}

TEST(ActionsMode, Inputs) {
    RunCases({
        {"name, title, maxlength, value", "",
         "Name: <input name=\"n\" title=\"Your name\" maxlength=\"8\" value=\"Al\"/>",
         "'Name: ' field1 max=8 name=n title=Your name 'Al' /field"},
        {"password, emptyok", "", "<input name=\"p\" type=\"password\" emptyok=\"true\" value=\"s\"/>",
         "field1 flags=3 name=p 's' /field"},
        {"the variable's value on entry wins", "",
         "<onevent type=\"onenterforward\"><refresh><setvar name=\"n\" value=\"Bo\"/></refresh></onevent>"
         "<input name=\"n\" value=\"Al\"/>",
         "link(role=4 task=3) /link | field1 name=n 'Bo' /field"},
    });
}

TEST(ActionsMode, Lists) {
    RunCases({
        {"title, name, the first chosen by default", "",
         "<select title=\"T\" name=\"s\"><option value=\"a\">A</option><option value=\"b\">B</option></select>",
         "field2 name=s title=T field3 flags=8 title=a 'A' /field | field3 title=b 'B' /field | /field"},
        {"value chooses", "",
         "<select name=\"s\" value=\"b\"><option value=\"a\">A</option><option value=\"b\">B</option></select>",
         "field2 name=s field3 title=a 'A' /field | field3 flags=8 title=b 'B' /field | /field"},
        {"ivalue, multiple", "",
         "<select multiple=\"true\" ivalue=\"1;3\"><option>A</option><option>B</option><option>C</option></select>",
         "field2 flags=4 field3 flags=8 'A' /field | field3 'B' /field | field3 flags=8 'C' /field | /field"},
        {"an option written empty shows its title, else its value", "",
         "<select><option title=\"T\" value=\"t\"/><option value=\"v\"/><option title=\"U\"></option></select>",
         "field2 field3 flags=8 title=t 'T' /field | field3 title=v 'v' /field | field3 /field /field"},
        {"onpick is a link", "", "<select><option onpick=\"x.wml\">X</option></select>",
         "field2 field3 flags=8 link(to=x.wml role=6 task=1) 'X' /link /field | /field"},
        {"optgroup titles", "", "<select><optgroup title=\"G\"><option>A</option></optgroup></select>",
         "field2 field4 max=1 'G' /field | field3 flags=8 'A' /field | /field"},
        // A group's title tells how many options follow in it: here the
        // outer group's two (the inner one's among them), and not the last.
        {"optgroup extents", "",
         "<select><optgroup title=\"G\"><option>A</option><optgroup title=\"H\"><option>B</option></optgroup>"
         "</optgroup><option>C</option><optgroup title=\"E\"/></select>",
         "field2 field4 max=2 'G' /field | field3 flags=8 'A' /field | field4 max=1 'H' /field | field3 'B' /field | "
         "field3 'C' /field | field4 'E' /field | /field"},
        {"unclosed select ends with its card", "", "<select><option>A</option><option>B",
         "field2 field3 flags=8 'A' /field | field3 'B' /field | /field"},
    });
}

// Past the 32nd option: chosen by index and by value alike, the same when
// the read stops inside the list and is resumed (the chosen options are
// among what a stopping point keeps).
TEST(ActionsMode, ListsOfManyOptions) {
    const struct {
        const char* what;
        const char* attributes;
        std::vector<int> chosen; // 1-based
    } cases[] = {
        {"by index", "multiple=\"true\" ivalue=\"2;35;1024;1025\"", {2, 35, 1024}},
        {"by value", "multiple=\"true\" value=\"v40;v1000\"", {40, 1000}},
        {"by value, one", "value=\"v33\"", {33}},
    };
    for (const auto& c : cases) {
        std::string options;
        for (int i = 1; i <= 1030; ++i) options += "<option value=\"v" + std::to_string(i) + "\">o</option>";
        const std::string deck = std::string("<wml><card><p>a</p><select ") + c.attributes + ">" + options +
                                 "</select></card></wml>";
        const Lines calls = StraightCalls(deck, Actions());
        std::vector<int> chosen;
        int option = 0;
        for (const std::string& l : calls) {
            if (l.rfind("SOMarkBegin 0x8005000c 0x00000003", 0) != 0) continue;
            ++option;
            if (l.find("@8=0x8") != std::string::npos) chosen.push_back(option);
        }
        EXPECT_EQ(option, 1030) << c.what;
        EXPECT_EQ(chosen, c.chosen) << c.what;
        StoppedDeck sd(deck, Actions());
        ASSERT_TRUE(sd.Ok()) << c.what;
        ASSERT_GT(sd.Stops().size(), 1000u) << c.what;
        for (size_t k : {size_t{40}, size_t{500}, size_t{999}, size_t{5}})
            EXPECT_EQ(sd.RestFrom(k), sd.StraightFrom(k)) << c.what << ", stop " << k;
    }
}

// A fieldset is a range around what it holds, its title's range first;
// what it leaves open (a list) ends with it, one left open ends with its
// card before the soft keys, and an end tag with none open closes nothing.
TEST(ActionsMode, Fieldsets) {
    RunCases({
        {"the title", "", "<fieldset title=\"Login\">x</fieldset>y",
         "field6 title=Login field4 'Login' /field | 'x' | /field 'y'"},
        {"no title", "", "<fieldset>x</fieldset>", "field6 'x' | /field"},
        {"nested, and a stray end", "", "<fieldset title=\"A\"><fieldset>b</fieldset>c</fieldset></fieldset>d",
         "field6 title=A field4 'A' /field | field6 'b' | /field 'c' | /field 'd'"},
        {"written empty", "", "<fieldset title=\"E\"/>x", "field4 'E' /field | 'x'"},
        {"a list inside ends with it", "", "<fieldset><select><option>o</option></fieldset>z",
         "field6 field2 field3 flags=8 'o' /field | /field /field 'z'"},
        {"left open, ended before the soft keys", "",
         "<fieldset>x<do type=\"accept\" label=\"K\"><go href=\"k\"/></do>",
         "field6 'x' | /field link(to=k role=1 task=1) 'K' /link |"},
    });
}

TEST(ActionsMode, Variables) {
    RunCases({
        {"set by an input", "", "<input name=\"u\" value=\"Al\"/> Hi $(u), $u!",
         "field1 name=u 'Al' /field ' Hi Al, Al!'"},
        {"unset stays as written, marked", "", "Hi $(who) and $x.",
         "'Hi ' field5 name=who '$(who)' /field ' and ' field5 name=x '$x' /field '.'"},
        {"conversions", "", "<input name=\"q\" value=\"a b&amp;c\"/>$(q:e) $(q:escape) $(q:n)",
         "field1 name=q 'a b&c' /field 'a%20b%26c a%20b%26c a b&c'"},
        {"$$ is $, a lone $ too", "", "$$5 and $ 6", "'$5 and $ 6'"},
        // A '$' that starts no reference shows, as browsers show it.
        {"a $ before no name stays", "", "$5 $(x $. $(1) $", "'$5 $(x $. $(1) $'"},
        {"a select's default", "", "<select name=\"s\" value=\"b\"><option value=\"b\">B</option></select>$s",
         "field2 name=s field3 flags=8 title=b 'B' /field | /field 'b'"},
        {"a value that names itself is not read again", "",
         "<onevent type=\"onenterforward\"><refresh><setvar name=\"x\" value=\"$(x)\"/></refresh></onevent>[$(x)]",
         "link(role=4 task=3) /link | '[$(x)]'"},
        // The template's entry task sets them on every card that has no
        // entry task of its own, as an onevent or as its attribute.
        {"set by the template's entry task",
         "<template><onevent type=\"onenterforward\"><refresh><setvar name=\"t\" value=\"T\"/></refresh>"
         "</onevent></template>",
         "<input name=\"t\" value=\"I\"/>[$(t)]", "field1 name=t 'T' /field '[T]'"},
        {"a card's own entry task wins",
         "<template><onevent type=\"onenterforward\"><refresh><setvar name=\"t\" value=\"T\"/></refresh>"
         "</onevent></template>",
         "<onevent type=\"onenterforward\"><refresh><setvar name=\"u\" value=\"U\"/></refresh></onevent>"
         "[$(t)$(u)]",
         "link(role=4 task=3) /link | '[' field5 name=t '$(t)' /field 'U]'"},
        {"in a target", "", "<input name=\"u\" value=\"Al\"/><anchor>Go<go href=\"p?u=$(u:e)\"/></anchor>",
         "field1 name=u 'Al' /field link(to=p?u=Al role=2 task=1) 'Go' /link"},
        // A link's target and title, an image's source and alt text; unset
        // ones stay as written, $$ is $.
        {"in a link and an image", "",
         "<input name=\"u\" value=\"A l\"/><a href=\"p?u=$(u:e)&amp;v=$(v)&amp;d=$$\" title=\"$u\">L</a>"
         "<img src=\"$(u:e).png\" alt=\"[$u]\"/>",
         "field1 name=u 'A l' /field link(to=p?u=A%20l&v=$(v)&d=$ title=A l) 'L' /link image(to=A%20l.png alt=[A l])"},
    });
}

TEST(ActionsMode, ACardsEntryAttributeOverridesTheTemplatesEntryTask) {
    const std::string deck = "<wml><template><onevent type=\"onenterforward\"><refresh><setvar name=\"t\" "
                             "value=\"T\"/></refresh></onevent></template><card onenterforward=\"#b\">[$(t)]</card>"
                             "<card id=\"b\">[$(t)]</card></wml>";
    EXPECT_EQ(Joined(Story(StraightCalls(deck, Actions()))),
              "link(to=#b role=4 task=1) /link | '[' field5 name=t '$(t)' /field ']' '[T]'");
    ExpectResumable(deck, "entry attribute");
}

// A card the deck leaves unclosed ends where the next card begins: its
// soft keys (the template's among them) and a list it left open end it.
TEST(ActionsMode, ACardLeftUnclosedKeepsItsSoftKeys) {
    const std::string deck = "<wml><template><do type=\"prev\" label=\"Back\"><prev/></do></template>"
                             "<card id=\"a\"><p>A</p><do type=\"accept\" label=\"Go\"><go href=\"#b\"/></do>"
                             "<select><option>O"
                             "<card id=\"b\"><p>B</p></card></wml>";
    EXPECT_EQ(Joined(Story(StraightCalls(deck, Actions()))),
              "'A' | field2 field3 flags=8 'O' /field | /field link(to=#b role=1 task=1) 'Go' /link ' ' "
              "link(role=1 task=2) 'Back' /link | 'B' | link(role=1 task=2) 'Back' /link |");
    ExpectResumable(deck, "unclosed card");
}

TEST(ActionsMode, ACardsTitleShowsItsVariables) {
    const std::string deck = "<wml><card title=\"Hi $(n) $(m)\"><input name=\"n\" value=\"Al\"/></card></wml>";
    EXPECT_EQ(Joined(Story(StraightCalls(deck, Actions()))), "'Hi Al $(m)' | field1 name=n 'Al' /field");
    EXPECT_EQ(Joined(Story(StraightCalls(deck, Actions(false)))), "'Hi $(n) $(m)' |");
    ExpectResumable(deck, "title");
}

// A card's tags are read ahead at its start and again at its end, and the
// template's at every card's end; the later readings are answered from
// what the first met. Each deck must read as if every reading were made
// anew, straight and resumed: several cards against one template, and a
// card with more such tags than are kept.
TEST(ActionsMode, ReadingsOfACardAgainGiveWhatTheFirstGave) {
    std::string many;
    for (int i = 0; i < 70; ++i) many += "<postfield name=\"n\" value=\"v\"/>";
    const struct {
        const char* what;
        std::string deck;
        const char* story;
    } cases[] = {
        {"cards against one template",
         "<wml><template><do type=\"prev\" label=\"Back\"><prev/></do><onevent type=\"onenterforward\"><refresh>"
         "<setvar name=\"t\" value=\"T\"/></refresh></onevent></template>"
         "<card id=\"a\"><p>$(t)</p><do type=\"accept\" label=\"A\"><go href=\"#b\"/></do></card>"
         "<card id=\"b\" ontimer=\"#a\"><timer value=\"5\"/><p>B</p><do type=\"prev\" label=\"Up\"><prev/></do></card>"
         "<card id=\"c\"><p>C $(t)</p></card></wml>",
         "'T' | link(to=#b role=1 task=1) 'A' /link ' ' link(role=1 task=2) 'Back' /link | link(to=#a role=3 task=1 "
         "delay=5) /link | 'B' | link(role=1 task=2) 'Up' /link | 'C T' | link(role=1 task=2) 'Back' /link |"},
        {"more tags than are kept",
         "<wml><card><p><input name=\"v\" value=\"1\"/>" + many +
             "$(v)</p><do type=\"accept\" label=\"K\"><go href=\"k\"/></do></card></wml>",
         "field1 name=v '1' /field '1' | link(to=k role=1 task=1) 'K' /link |"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Joined(Story(StraightCalls(c.deck, Actions()))), c.story) << c.what;
        ExpectResumable(c.deck, c.what);
    }
}

// Bad input: every case ends, bounded, with the document complete.
TEST(ActionsMode, HostileDecksGetBoundedResults) {
    std::string postfields, keys, huge(1 << 20, 'v');
    for (int i = 0; i < 10000; ++i) postfields += "<postfield name=\"n\" value=\"v\"/>";
    std::string groups, fieldsets;
    for (int i = 0; i < 10000; ++i) fieldsets += "<fieldset title=\"f\">x";
    for (int i = 0; i < 10000; ++i) groups += "<optgroup title=\"g\"><option>o</option>";
    for (int i = 0; i < 1000; ++i) keys += "<do type=\"k" + std::to_string(i) + "\" label=\"K\"><go href=\"k\"/></do>";
    const struct {
        const char* what;
        std::string deck;
    } cases[] = {
        {"10 000 post fields",
         "<wml><card><do type=\"a\" label=\"S\"><go href=\"s\">" + postfields + "</go></do></card></wml>"},
        {"1 000 template keys", "<wml><template>" + keys + "</template><card>x</card><card>y</card></wml>"},
        {"a 1 MB variable", "<wml><card><input name=\"v\" value=\"" + huge + "\"/>$(v)</card></wml>"},
        {"do outside a card", "<wml><do type=\"a\"><go href=\"x\"/></do><card>x</card></wml>"},
        {"javascript in go and onpick",
         "<wml><card><anchor>A<go href=\"javascript:alert(1)\"/></anchor><select><option "
         "onpick=\"javascript:alert(2)\">O</option></select></card></wml>"},
        {"unclosed everything", "<wml><card><select><option>A<anchor>B<go href=\"x\""},
        {"10 000 option groups never closed", "<wml><card><select>" + groups + "</select></card></wml>"},
        {"10 000 fieldsets never closed", "<wml><card>" + fieldsets + "</card></wml>"},
    };
    for (const auto& c : cases) {
        std::vector<StopPoint> stops;
        Lines straight = StraightCalls(c.deck, Actions());
        ASSERT_FALSE(straight.empty()) << c.what;
        EXPECT_EQ(straight.back(), "SOEmitBreak 2 0") << c.what;
        size_t links = 0, fields = 0;
        for (const std::string& l : straight) {
            links += l.rfind("SOMarkBegin 0x8003000c", 0) == 0;
            fields += l.find("SOObjectInfoAdd 24835") != std::string::npos;
        }
        EXPECT_LE(links, 40u) << c.what;                                // soft keys are cut at 16 a card
        EXPECT_LE(fields, size_t{WML_ACTION_POSTFIELDS_MAX}) << c.what; // and post fields at 32
    }
    // The 1 MB value reaches the host cut.
    size_t chars = 0;
    for (const std::string& l : StraightCalls(cases[2].deck, Actions())) chars += l.rfind("SOEmitChar", 0) == 0;
    EXPECT_LT(chars, 2000u);
}

} // namespace

// In ISO-2022-JP a value's double-byte characters are told the host under
// the charset they were read in. A variable's name is never such a value:
// whatever value was read last, by the card or by a look-ahead over it, the
// name is told under the document's charset, the same straight or resumed.
TEST(ActionsMode, AVariablesNameIsToldUnderTheDocumentsCharset) {
    const std::string deck =
        "<wml><card><p>a</p><do type=\"accept\" label=\"\x1b$BE7\x1b(B\"><go href=\"x\"/></do>"
        "<p>z $q</p><p>\x1b$BE7\x1b(B</p><input name=\"n\" title=\"\x1b$BE7\x1b(B\"/>$r</card></wml>";
    DriveOptions o = Actions();
    o.fileType = 1159;
    const Lines straight = StraightCalls(deck, o);
    size_t names = 0;
    for (size_t i = 1; i < straight.size(); ++i) {
        if (straight[i].rfind("SOStringToId \"q\"", 0) != 0 && straight[i].rfind("SOStringToId \"r\"", 0) != 0)
            continue;
        ++names;
        EXPECT_NE(straight[i - 1].rfind("SOSetCharset", 0), 0u) << straight[i];
    }
    EXPECT_EQ(names, 2u);
    EXPECT_EQ(StoppedCalls(deck, o), straight);
    StoppedDeck sd(deck, o);
    ASSERT_TRUE(sd.Ok());
    for (size_t k = 0; k < sd.Stops().size(); ++k) EXPECT_EQ(sd.RestFrom(k), sd.StraightFrom(k)) << "stop " << k;
}

// What the mode shows of a value (a field's value, a variable's, a group's
// title, an empty option's title, a soft key's label) keeps its double-byte
// characters whole: each reaches the host as the one code it is, under the
// charset it was read in, as the deck's own text does.
TEST(ActionsMode, ValuesShownKeepTheirDoubleByteCharacters) {
    const struct {
        const char* what;
        int16_t fileType;
        std::string body;
        Lines want; // in this order, with the calls between them
    } cases[] = {
        {"Shift-JIS",
         1160,
         "</card><card title=\"\x93\x56$(u)\"><p><input name=\"u\" value=\"\x93\x56\"/>[$(u)]<select title=\"t\">"
         "<optgroup title=\"\x93\x56\">"
         "<option>a</option><option title=\"\x93\x56\" value=\"v\"/></optgroup></select></p>"
         "<do type=\"accept\" label=\"\x93\x56$(u)\"><go href=\"x\"/></do>",
         // A card's title, a field's value, a variable's, a group's title,
         // an empty option's title and a soft key's label.
         {"SOEmitChar 0x9356", "SOEmitChar 0x9356", "SOEmitChar 0x9356", "SOEmitChar 0x005b", "SOEmitChar 0x9356",
          "SOEmitChar 0x005d", "SOEmitChar 0x9356", "SOEmitChar 0x9356", "SOEmitChar 0x9356", "SOEmitChar 0x9356"}},
        {"ISO-2022-JP, told under the charset of the escape",
         1159,
         "<p><input name=\"u\" value=\"\x1b$BE7\x1b(B\"/>$(u)</p><do type=\"accept\" label=\"\x1b$BE7\x1b(B\">"
         "<go href=\"\x1b$BE7\x1b(B\"/></do>",
         // The reader's own switches in each tag, then the field's value,
         // the variable's and, read ahead at the card's end, the key's
         // target and label.
         {"SOSetCharset 0x13a40000", "SOSetCharset 0x0f0c0000", "SOSetCharset 0x13a40000", "SOEmitChar 0x9356",
          "SOSetCharset 0x0f0c0000", "SOSetCharset 0x13a40000", "SOEmitChar 0x9356", "SOSetCharset 0x0f0c0000",
          "SOSetCharset 0x13a40000", "SOSetCharset 0x0f0c0000", "SOSetCharset 0x13a40000", "SOSetCharset 0x0f0c0000",
          "SOSetCharset 0x13a40000", "SOStringToId \"\\u0093V\" 0x00030100 2 -> 2", "SOSetCharset 0x0f0c0000",
          "SOSetCharset 0x13a40000", "SOEmitChar 0x9356", "SOSetCharset 0x0f0c0000"}},
    };
    for (const auto& c : cases) {
        DriveOptions o = Actions();
        o.fileType = c.fileType;
        const std::string deck = "<wml><card><p>a</p>" + c.body + "</card></wml>";
        const Lines straight = StraightCalls(deck, o);
        // The charset calls and the characters past ASCII, with the
        // brackets that show where a variable's value went.
        Lines shown;
        for (const std::string& l : straight) {
            unsigned code = 0;
            const bool isChar = std::sscanf(l.c_str(), "SOEmitChar 0x%x", &code) == 1;
            if (l.rfind("SOSetCharset", 0) == 0 || (isChar && (code >= 0x80 || code == '[' || code == ']')) ||
                (l.rfind("SOStringToId", 0) == 0 && l.find("\\u00") != std::string::npos))
                shown.push_back(l);
        }
        // The deck's own first announcement aside.
        if (!shown.empty() && shown.front().rfind("SOSetCharset", 0) == 0) shown.erase(shown.begin());
        EXPECT_EQ(shown, c.want) << c.what << "\n" << Joined(straight);
        EXPECT_EQ(StoppedCalls(deck, o), straight) << c.what;
        StoppedDeck sd(deck, o);
        ASSERT_TRUE(sd.Ok()) << c.what;
        for (size_t k = 0; k < sd.Stops().size(); ++k)
            EXPECT_EQ(sd.RestFrom(k), sd.StraightFrom(k)) << c.what << ", stop " << k;
    }
}
