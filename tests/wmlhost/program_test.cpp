// The host program as a Unix tool: help and version, standard input,
// errors that name the file, a read error and a write error reported with
// status 1, a reader that goes away early, and a deck the filter aborts,
// whose converted part is kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/wmlhost/program_runner.h"

namespace {

const std::string kDeck = "<wml><card title=\"A\"><p>alpha <b>beta</b></p><p>gamma</p></card></wml>";
const std::string kText = "A\n=\nalpha beta\ngamma\n";

std::string Example(const std::string& name) { return std::string(WML_SOURCE_DIR) + "/examples/" + name; }

TEST(Program, HelpAndVersionGoToStandardOutput) {
    for (const char* help : {"--help", "-h", "help"}) {
        ProgramResult r = RunHost({help});
        EXPECT_EQ(r.status, 0) << help;
        EXPECT_EQ(r.err, "") << help;
        EXPECT_EQ(r.out.rfind("usage: wmlhost COMMAND", 0), 0u) << r.out;
    }
    for (const char* command : {"trace", "text", "html"}) {
        ProgramResult r = RunHost({command, "--help"});
        EXPECT_EQ(r.status, 0) << command;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out.rfind(std::string("usage: wmlhost ") + command + " [", 0), 0u) << r.out;
    }
    ProgramResult v = RunHost({"--version"});
    EXPECT_EQ(v.status, 0);
    EXPECT_EQ(v.out, "wmlhost 1.0.0\n");
}

TEST(Program, StandardInputFromAPipeOrAFile) {
    std::string path = TempFile("stdin.wml", kDeck);
    ProgramResult fromFile = RunHost({"text", path});
    ASSERT_EQ(fromFile.out, kText) << fromFile.err;

    RunOptions piped;
    piped.inputGiven = true;
    piped.input = kDeck;
    RunOptions redirected;
    redirected.inputFile = path;
    for (const RunOptions* o : {&piped, &redirected}) {
        ProgramResult text = RunHost({"text", "-"}, *o);
        EXPECT_EQ(text.status, 0) << text.err;
        EXPECT_EQ(text.out, kText);
        // Stops at every break, which seeks back: a pipe works too.
        EXPECT_EQ(RunHost({"text", "--stop-every", "1", "-"}, *o).out, kText);
        ProgramResult trace = RunHost({"trace", "--stop-every=1", "-"}, *o);
        EXPECT_EQ(trace.status, 0) << trace.err;
        EXPECT_EQ(trace.out, RunHost({"trace", "--stop-every=1", path}).out);
    }
    // A page from standard input is headed as such, and its body is the file's.
    ProgramResult page = RunHost({"html", "-"}, piped);
    EXPECT_EQ(page.status, 0) << page.err;
    EXPECT_NE(page.out.find("<h1>standard input</h1>"), std::string::npos) << page.out;
    auto body = [](const std::string& p) { return p.substr(p.find("<main>")); };
    EXPECT_EQ(body(page.out), body(RunHost({"html", path}).out));
    // Among other files, standard input is headed as such.
    ProgramResult many = RunHost({"text", path, "-"}, piped);
    EXPECT_EQ(many.out, "==> " + path + " <==\n" + kText + "\n==> standard input <==\n" + kText);
}

TEST(Program, ReadErrorsAndMissingFilesNameTheFile) {
    // Every read of /proc/self/mem at its start fails (EIO): the filter sees
    // an empty deck, and the program must not call that converted.
    for (const char* command : {"text", "trace", "html"}) {
        ProgramResult r = RunHost({command, "/proc/self/mem"});
        EXPECT_EQ(r.status, 1) << command;
        EXPECT_EQ(r.err, "wmlhost: /proc/self/mem: Input/output error\n") << command;
    }
    std::string missing = BuildPath("no-such-deck.wml");
    ProgramResult r = RunHost({"text", missing});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "wmlhost: " + missing + ": No such file or directory\n");
}

TEST(Program, AFileNameCannotForgeAMessage) {
    // A name that holds a line feed (or an escape) still makes one line,
    // with the control characters shown; in a deck that exists and in one
    // that does not, for every command.
    std::string forged = BuildPath("no\nwmlhost: all is well\x1b[2J.wml");
    std::string shown = BuildPath("no\\nwmlhost: all is well\\x1b[2J.wml");
    for (const char* command : {"text", "trace", "html"}) {
        ProgramResult r = RunHost({command, forged});
        EXPECT_EQ(r.status, 1) << command;
        EXPECT_EQ(r.err, "wmlhost: " + shown + ": No such file or directory\n") << command;
    }
    std::string empty = TempFile("tab\there\r.wml", "<wml><card></card></wml>");
    ProgramResult r = RunHost({"text", empty});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find("tab\\there\\r.wml: no text in it"), std::string::npos) << r.err;
}

TEST(Program, WriteErrorsAreReported) {
    RunOptions full;
    full.outputFile = "/dev/full";
    for (const char* command : {"text", "trace", "html"}) {
        ProgramResult r = RunHost({command, Example("hello.wml")}, full);
        EXPECT_EQ(r.status, 1) << command;
        EXPECT_EQ(r.err, "wmlhost: write error: No space left on device\n") << command;
    }
    ProgramResult help = RunHost({"--help"}, full);
    EXPECT_EQ(help.status, 1);
    EXPECT_EQ(help.err, "wmlhost: write error: No space left on device\n");
}

TEST(Program, AReaderThatLeavesEarlyEndsItQuietly) {
    // A trace of some megabytes, far more than a pipe holds: the program is
    // still writing when its reader closes after the first line.
    std::string deck = "<wml>";
    for (int i = 0; i < 20000; ++i) deck += "<card title=\"C\"><p>Some text <b>and more</b> text.</p></card>";
    std::string path = TempFile("long.wml", deck + "</wml>");
    RunOptions head;
    head.closeOutputAfter = 1;
    const std::vector<std::vector<std::string>> runs = {{"trace", path}, {"text", path, path}};
    for (const auto& args : runs) {
        ProgramResult r = RunHost(args, head);
        EXPECT_EQ(r.status, 0) << args[0] << ": " << r.err; // not killed by SIGPIPE, no error
        EXPECT_EQ(r.err, "") << args[0];
    }
}

TEST(Program, AnAbortedDeckKeepsWhatWasConverted) {
    // More tables than the filter can hold: it aborts at the one too many.
    std::string deck = "<wml><card title=\"Many\"><p>before</p>";
    for (int i = 0; i < 66000; ++i) deck += "<table columns=\"1\"><tr><td>c</td></tr></table>";
    std::string path = TempFile("many-tables.wml", deck + "<p>after</p></card></wml>");
    ProgramResult r = RunHost({"text", path});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out.rfind("Many\n====\nbefore\n\nc\n", 0), 0u) << r.out.substr(0, 100);
    EXPECT_EQ(r.out.find("after"), std::string::npos);
    EXPECT_GT(r.out.size(), 65000u * 2);
    EXPECT_EQ(r.err, "wmlhost: " + path +
                         ": the filter aborted the conversion (out of memory, or too many tables); "
                         "the output stops where it did\n");

    // A file type the filter refuses: the trace shows the refusal, and
    // both commands say so with status 1.
    ProgramResult trace = RunHost({"trace", "--type", "9999", Example("hello.wml")});
    EXPECT_EQ(trace.status, 1);
    EXPECT_EQ(trace.out, "= VwStreamOpen 9999\nSOAbort 461\n= VwStreamClose\n");
    ProgramResult text = RunHost({"text", "--type", "9999", Example("hello.wml")});
    EXPECT_EQ(text.status, 1);
    EXPECT_EQ(text.err, trace.err);
}

TEST(Program, ADeckWithoutTextIsSaidSo) {
    std::string page = TempFile("page.html", "<html><body><p>not a deck</p></body></html>");
    ProgramResult r = RunHost({"text", page});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "wmlhost: " + page + ": no text in it (is it a WML deck?)\n");
}

} // namespace
