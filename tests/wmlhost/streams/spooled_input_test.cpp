// Decks that do not come from a regular file: a named pipe, /dev/stdin over
// a pipe, a character device. Each is copied to a temporary file in TMPDIR
// first, so that every command reads it as it reads the file itself, and
// the copy stops at the size limit, so an endless device ends with status 1.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/wmlhost/program_runner.h"

namespace {

/* UTF-8 with no declaration, so text reads it through once to choose its
** mode: the read that used to leave a pipe at its end. */
const std::string kDeck = "<wml><card id=\"c1\" title=\"Ä\"><p>grüße <b>beta</b></p><p>gamma</p></card>"
                          "<card id=\"c2\"><p>zwei</p></card></wml>";

std::string NewDirectory(const std::string& name) {
    std::string dir = TempFile(name, "");
    std::filesystem::remove(dir);
    std::filesystem::create_directory(dir);
    return dir;
}

/* Runs the host on a named pipe that a thread writes bytes into; the pipe
** is called name, in a directory of its own. */
ProgramResult RunOnFifo(std::vector<std::string> args, const std::string& name, const std::string& bytes,
                        const RunOptions& options = {}) {
    static int made = 0;
    std::string fifo = NewDirectory("fifo-" + std::to_string(++made)) + "/" + name;
    if (mkfifo(fifo.c_str(), 0600) != 0) return ProgramResult{};
    std::thread writer([&] {
        int fd = open(fifo.c_str(), O_WRONLY);
        if (fd < 0) return;
        size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        close(fd);
    });
    args.push_back(fifo);
    ProgramResult r = RunHost(args, options);
    /* A program that never opened the pipe leaves the writer waiting for a
    ** reader: this one lets it go (its write then fails, SIGPIPE ignored). */
    int fd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    writer.join();
    if (fd >= 0) close(fd);
    return r;
}

TEST(SpooledInput, ADeckThroughANamedPipeOrDevStdinReadsAsTheFile) {
    std::string file = NewDirectory("plain") + "/deck.wml";
    {
        std::FILE* f = std::fopen(file.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(kDeck.data(), 1, kDeck.size(), f);
        std::fclose(f);
    }
    RunOptions piped;
    piped.inputGiven = true;
    piped.input = kDeck;
    const std::vector<std::vector<std::string>> commands = {
        {"text"}, {"text", "--stop-every", "1"}, {"trace"}, {"trace", "--stop-every=1"}, {"html"}};
    for (const std::vector<std::string>& command : commands) {
        std::vector<std::string> args = command;
        args.push_back(file);
        ProgramResult expected = RunHost(args);
        ASSERT_EQ(expected.status, 0) << expected.err;
        ASSERT_FALSE(expected.out.empty());

        ProgramResult fifo = RunOnFifo(command, "deck.wml", kDeck);
        EXPECT_EQ(fifo.status, 0) << command[0] << ": " << fifo.err;
        EXPECT_EQ(fifo.err, "");
        EXPECT_EQ(fifo.out, expected.out) << command[0];

        /* The page's heading names the file, which differs here; the rest is the same. */
        if (command[0] == "html") continue;
        args.back() = "/dev/stdin";
        ProgramResult devStdin = RunHost(args, piped);
        EXPECT_EQ(devStdin.status, 0) << command[0] << ": " << devStdin.err;
        EXPECT_EQ(devStdin.out, expected.out) << command[0];
    }
}

TEST(SpooledInput, AnEndlessDeviceStopsAtTheSizeLimit) {
    for (const char* command : {"text", "trace", "html"}) {
        RunOptions options;
        options.limitSeconds = 60;
        ProgramResult r = RunHost({command, "--max-size", "64K", "/dev/zero"}, options);
        EXPECT_EQ(r.status, 1) << command << ": " << r.err;
        EXPECT_EQ(r.out, "") << command;
        EXPECT_EQ(r.err, "wmlhost: /dev/zero: larger than the 64 KiB limit (--max-size)\n") << command;
    }
    /* text goes on with the next deck. */
    std::string small = TempFile("after-zero.wml", "<wml><card><p>after</p></card></wml>");
    RunOptions options;
    options.limitSeconds = 60;
    ProgramResult r = RunHost({"text", "--max-size=1000", "/dev/zero", small}, options);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.out.find("after"), std::string::npos) << r.out;
    EXPECT_EQ(r.err, "wmlhost: /dev/zero: larger than the 1000-byte limit (--max-size)\n");
}

TEST(SpooledInput, TheLimitHoldsForPipesAndRegularFilesAlike) {
    const std::string deck = "<wml><card><p>" + std::string(5000, 'x') + "</p></card></wml>";
    std::string file = TempFile("five-k.wml", deck);
    ProgramResult overFile = RunHost({"text", "--max-size", "4K", file});
    EXPECT_EQ(overFile.status, 1);
    EXPECT_EQ(overFile.err, "wmlhost: " + file + ": larger than the 4 KiB limit (--max-size)\n");

    ProgramResult overFifo = RunOnFifo({"trace", "--max-size", "4K"}, "five-k.wml", deck);
    EXPECT_EQ(overFifo.status, 1);
    EXPECT_NE(overFifo.err.find(": larger than the 4 KiB limit (--max-size)\n"), std::string::npos) << overFifo.err;

    /* A deck of exactly the limit is read. */
    const std::string size = std::to_string(deck.size());
    EXPECT_EQ(RunHost({"text", "--max-size", size, file}).status, 0);
    EXPECT_EQ(RunOnFifo({"text", "--max-size", size}, "five-k.wml", deck).status, 0);
}

TEST(SpooledInput, TheCopyGoesToTmpdirAndIsRemoved) {
    std::string tmp = NewDirectory("spool-here");
    RunOptions options;
    options.environment = {{"TMPDIR", tmp}};
    ProgramResult r = RunOnFifo({"text"}, "deck.wml", kDeck, options);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(std::filesystem::is_empty(tmp));

    /* A TMPDIR that cannot take the copy is said, naming it, and the deck is not converted. */
    std::string missing = tmp + "/no-such-dir";
    RunOptions nowhere;
    nowhere.environment = {{"TMPDIR", missing}};
    nowhere.inputGiven = true;
    nowhere.input = kDeck;
    for (const char* command : {"text", "trace", "html"}) {
        ProgramResult failed = RunHost({command, "-"}, nowhere);
        EXPECT_EQ(failed.status, 1) << command;
        EXPECT_EQ(failed.out, "");
        EXPECT_NE(failed.err.find("wmlhost: -: cannot make a temporary file in " + missing), std::string::npos)
            << command << ": " << failed.err;
    }
}

} // namespace
