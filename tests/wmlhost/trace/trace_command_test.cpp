// The trace command as a person runs it: the exact trace on standard
// output, the options, and one-line errors: status 2 for bad usage or a
// filter that cannot be loaded, 1 for a deck that was not converted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filter/entry_points.h"
#include "tests/wmlhost/program_runner.h"
#include "wmlhost/trace/trace_deck.h"

namespace {

// The counts below depend on this text: three paragraphs, of which one follows another inside its
// card, and two titled cards. Adding a card, title or paragraph changes the expected breaks, reads
// and wrap modes.
const std::string kDeck = "<?xml version=\"1.0\"?>\n<wml>\n<card id=\"a\" title=\"First\">\n<p>One <b>two</b></p>\n"
                          "<p>Three</p>\n</card>\n<card id=\"b\" title=\"Second\"><p>Four</p></card>\n</wml>\n";

// Counts whole lines only, since the match is equality: "= VwStreamRead" would not count a line
// that goes on after that name.
size_t Count(const std::vector<std::string>& lines, const std::string& line) {
    size_t n = 0;
    for (const std::string& l : lines) n += l == line;
    return n;
}

// Keeps the lines that begin with "= ", in order. Searching backwards from position 0 can match
// only at the very start, so the same characters further along a line do not count.
std::vector<std::string> Markers(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& l : lines)
        if (l.rfind("= ", 0) == 0) out.push_back(l);
    return out;
}

TEST(TraceCommand, PrintsTheWholeSequenceLikeTheDriver) {
    std::string path = TempFile("deck.wml", kDeck);
    ProgramResult r = RunHost({"trace", path});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // The same deck is traced again inside the test process through VwGetRtns, and the program's
    // output has to match it byte for byte.
    EXPECT_EQ(r.out, TraceDeck(&VwGetRtns, kDeck));
    std::vector<std::string> lines = SplitLines(r.out);
    EXPECT_EQ(Markers(lines), (std::vector<std::string>{"= VwStreamOpen 1151", "= VwStreamSection", "= VwStreamRead",
                                                        "= VwStreamClose"}));
    // Every call carried the host's user words.
    EXPECT_EQ(r.out.find("!user-data"), std::string::npos);
    // The last line is terminated and no line is blank, so splitting the output gives exactly the
    // recorded lines.
    EXPECT_EQ(r.out.back(), '\n');
    EXPECT_EQ(r.out.find("\n\n"), std::string::npos);
}

TEST(TraceCommand, OptionsReachTheSequence) {
    std::string path = TempFile("deck.wml", kDeck);
    ProgramResult typed = RunHost({"trace", "--type", "1157", path});
    ASSERT_EQ(typed.status, 0) << typed.err;
    std::vector<std::string> lines = SplitLines(typed.out);
    // Stops the test here when nothing was printed, because the next check reads the first line.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "= VwStreamOpen 1157");
    // The type has to reach the filter as well as the marker line: 1157 makes it announce
    // 0x14e30100, the CP1251 set, exactly once.
    EXPECT_EQ(Count(lines, "SOSetCharset 0x14e30100"), 1u) << typed.out;

    // A refused type: the trace as it went, and the refusal said.
    ProgramResult refused = RunHost({"trace", "--type=1153", path});
    EXPECT_EQ(refused.status, 1) << refused.err;
    // Unlike the failures in the table further down, a refusal leaves a trace on standard output:
    // the open, the abort and still the close, with no section or read between them.
    EXPECT_EQ(refused.out, "= VwStreamOpen 1153\nSOAbort 461\n= VwStreamClose\n");
    EXPECT_EQ(refused.err, "wmlhost: " + path + ": the filter refused file type 1153\n");

    // Stopping at every break: one read per paragraph or row break, then
    // the last one that finishes the document.
    ProgramResult straight = RunHost({"trace", path});
    ProgramResult stopped = RunHost({"trace", "--stop-every", "1", "--buffer-kb", "1", path});
    ASSERT_EQ(stopped.status, 0) << stopped.err;
    std::vector<std::string> s = SplitLines(stopped.out);
    // Kinds 1 and 19 are the breaks the stop pattern counts, so their sum tells how many times a
    // stop after every break ends a read.
    size_t breaks = Count(s, "SOEmitBreak 1 0") + Count(s, "SOEmitBreak 19 0");
    EXPECT_EQ(breaks, 3u); // two titles and the paragraph before "Three"
    EXPECT_EQ(Count(s, "= VwStreamRead"), breaks + 1);
    EXPECT_EQ(Count(SplitLines(straight.out), "= VwStreamRead"), 1u);

    ProgramResult every2 = RunHost({"trace", "--stop-every", "2", path});
    // With three breaks only the second one stops, so 3 / 2 + 1 gives two reads: one up to that
    // break and one for the rest.
    EXPECT_EQ(Count(SplitLines(every2.out), "= VwStreamRead"), breaks / 2 + 1);

    ProgramResult explicitFilter = RunHost({"trace", "--filter", BuildPath("libwmlfilter.so"), path});
    EXPECT_EQ(explicitFilter.status, 0) << explicitFilter.err;
    // Naming the built filter explicitly gives the same trace as leaving the option out.
    EXPECT_EQ(explicitFilter.out, straight.out);

    // Our wrap modes only when asked for: one per paragraph.
    EXPECT_EQ(Count(SplitLines(straight.out), "SOSetProperty 30573 0 0 0"), 0u);
    ProgramResult modes = RunHost({"trace", "--wrap-modes", path});
    ASSERT_EQ(modes.status, 0) << modes.err;
    EXPECT_EQ(Count(SplitLines(modes.out), "SOSetProperty 30573 0 0 0"), 3u) << modes.out;
}

TEST(TraceCommand, ErrorsAreOneLineWithTheirStatus) {
    std::string path = TempFile("deck.wml", kDeck);
    enum Kind { USAGE, DECK, FILTER };
    struct Case {
        std::vector<std::string> args;
        Kind kind; // a usage error also prints the usage; a deck's error names it
    };
    // Numeric rows sit just outside a limit (32768, 16385, 4294967296 which needs 33 bits, and 0)
    // or are not plain digits. In a DECK row the deck must be the last argument, because the check
    // below takes the name from there.
    const Case cases[] = {
        {{}, USAGE},
        {{"frobnicate", path}, USAGE},
        {{"trace"}, USAGE},
        {{"trace", path, path}, USAGE},
        {{"trace", "--bogus", path}, USAGE},
        {{"trace", "--style", path}, USAGE}, // text only
        {{"trace", "--type"}, USAGE},
        {{"trace", path, "--type"}, USAGE},
        {{"trace", "--type", "abc", path}, USAGE},
        {{"trace", "--type", "-1", path}, USAGE},
        {{"trace", "--type", "+5", path}, USAGE},
        {{"trace", "--type", "32768", path}, USAGE},
        {{"trace", "--type", "99999999999999999999999", path}, USAGE},
        {{"trace", "--type=", path}, USAGE},
        {{"trace", "--buffer-kb", "0", path}, USAGE},
        {{"trace", "--buffer-kb", "16385", path}, USAGE},
        {{"trace", "--stop-every", "0", path}, USAGE},
        {{"trace", "--stop-every", "4294967296", path}, USAGE},
        {{"trace", "--stop-every", "", path}, USAGE},
        {{"--version", "trace"}, USAGE},
        {{"trace", BuildPath("no-such-deck.wml")}, DECK},
        {{"trace", WML_BUILD_DIR}, DECK}, // a directory
        {{"trace", "--filter", BuildPath("no-such-filter.so"), path}, FILTER},
        {{"trace", "--filter", BuildPath("libquarnel.so"), path}, FILTER},
    };
    for (const Case& c : cases) {
        ProgramResult r = RunHost(c.args);
        // Brackets keep an empty argument visible in a failure message, as in [--stop-every] [].
        std::string shown;
        for (const std::string& a : c.args) shown += " [" + a + "]";
        // Only a deck that cannot be converted gives 1; bad usage and a filter that cannot be
        // loaded share 2.
        EXPECT_EQ(r.status, c.kind == DECK ? 1 : 2) << shown << "\n" << r.err;
        EXPECT_EQ(r.out, "") << shown;
        std::vector<std::string> err = SplitLines(r.err);
        // Guards the first and last element reads below; a silent failure ends the whole table
        // here.
        ASSERT_FALSE(err.empty()) << shown;
        EXPECT_EQ(err[0].rfind("wmlhost: ", 0), 0u) << shown << ": " << err[0];
        if (c.kind == USAGE) {
            // The leading newline requires the usage to start on a line of its own, after the
            // error message.
            EXPECT_NE(r.err.find("\nusage: wmlhost trace"), std::string::npos) << shown << "\n" << r.err;
            EXPECT_EQ(err.back(), "Run 'wmlhost --help' for every command and option.") << shown;
        } else {
            EXPECT_EQ(err.size(), 1u) << shown << "\n" << r.err;
        }
        if (c.kind == DECK) {
            EXPECT_EQ(err[0].rfind("wmlhost: " + c.args.back() + ": ", 0), 0u) << err[0];
        }
    }
}

} // namespace
