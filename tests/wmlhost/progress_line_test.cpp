// The progress line of a long run, as a person at a terminal sees it: it
// comes once the run has taken a second, on standard error, says which
// deck of how many is being handed on, and is wiped before the program
// ends; it never cuts into text on the same terminal, and a pipe never
// gets it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/wmlhost/program_runner.h"

namespace {

const std::string kDeck = "<wml><card><p>A deck of some words.</p></card></wml>\n";

/* A run of four decks, the second a FIFO that gets its deck only after a
** while, so that the run is long for certain when the third is handed on. */
struct SlowRun {
    std::vector<std::string> decks;
    std::string fifo, outDir;

    SlowRun() {
        std::string first = TempFile("a.wml", kDeck);
        std::string dir = first.substr(0, first.rfind('/'));
        fifo = dir + "/slow.wml";
        ::unlink(fifo.c_str());
        EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        decks = {first, fifo, TempFile("b.wml", kDeck), TempFile("c.wml", kDeck)};
        outDir = dir + "/out";
        std::filesystem::remove_all(outDir);
    }

    /* args with the decks after them. */
    std::vector<std::string> With(std::vector<std::string> args) const {
        args.insert(args.end(), decks.begin(), decks.end());
        return args;
    }
    /* Writes the FIFO's deck after 1.3 s, while the program waits for it. */
    std::thread FeedLate() const {
        return std::thread([fifo = fifo] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1300));
            int fd = ::open(fifo.c_str(), O_WRONLY);
            if (fd < 0) return;
            ssize_t wrote = ::write(fd, kDeck.data(), kDeck.size());
            (void)wrote;
            ::close(fd);
        });
    }
    std::string OnTerminal(const std::vector<std::string>& args, TerminalSides sides) const {
        std::thread feeder = FeedLate();
        std::string got = OnATerminal(100, With(args), sides);
        feeder.join();
        return got;
    }
};

TEST(ProgressLine, ShowsOnALongRunAndIsWipedAtItsEnd) {
    SlowRun run;
    const std::string err = run.OnTerminal({"text", "-j", "1", "-o", run.outDir}, TerminalSides::ERRORS);
    // The slow deck is handed on more than a second into the run, and is
    // shown with its place in the run and its name. What is shown is
    // rewritten in place (the decks after it may come too soon to show) and
    // wiped last.
    EXPECT_NE(err.find("\rwmlhost: 2/4 " + run.fifo), std::string::npos) << err;
    EXPECT_EQ(err.find("\rwmlhost: 1/4 "), std::string::npos) << "not in the run's first second: " << err;
    EXPECT_EQ(err.find('\n'), std::string::npos) << err;
    ASSERT_GE(err.size(), 2u);
    EXPECT_EQ(err.back(), '\r') << err;
    size_t wipe = err.rfind('\r', err.size() - 2);
    ASSERT_NE(wipe, std::string::npos);
    EXPECT_EQ(err.substr(wipe + 1, err.size() - wipe - 2).find_first_not_of(' '), std::string::npos)
        << "the last thing written is blanks: " << err;
    for (const char* name : {"a.txt", "slow.txt", "b.txt", "c.txt"})
        EXPECT_TRUE(std::filesystem::exists(run.outDir + "/" + name)) << name;
}

TEST(ProgressLine, NeverOnTheTerminalTheTextGoesTo) {
    SlowRun run;
    const std::string both = run.OnTerminal({"text", "-j", "1"}, TerminalSides::OUTPUT_AND_ERRORS);
    EXPECT_EQ(both.find("wmlhost: "), std::string::npos) << both;
    EXPECT_NE(both.find("A deck of some words."), std::string::npos) << both;
    // Standard error a pipe: nothing but what the run has to say.
    SlowRun again;
    std::thread feeder = again.FeedLate();
    ProgramResult piped = RunHost(again.With({"text", "-j", "1", "-o", again.outDir}));
    feeder.join();
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.err, "");
}

} // namespace
