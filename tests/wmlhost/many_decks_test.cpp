// Many decks in one run: text into a directory (-o) by the same rules as
// html's pages, directories read through and mirrored (-r), and several
// decks converted at once (-j) with the output of one job.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/wmlhost/program_runner.h"

namespace fs = std::filesystem;

namespace {

std::string FreshDir(const std::string& name) {
    std::string dir = fs::path(TempFile(name + ".keep", "")).parent_path().string() + "/" + name;
    fs::remove_all(dir);
    return dir;
}

void WriteFile(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// Every file under dir, by its path under it, sorted.
std::vector<std::string> Tree(const std::string& dir) {
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir))
        if (!e.is_directory()) names.push_back(e.path().lexically_relative(dir).generic_string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string Deck(const std::string& text) { return "<wml><card><p>" + text + "</p></card></wml>"; }

TEST(ManyDecks, TextIntoADirectory) {
    std::string dir = FreshDir("texts");
    std::string a = TempFile("ta.wml", Deck("alpha")), b = TempFile("tb.wml", Deck("beta"));
    ProgramResult r = RunHost({"text", "-o", dir, a, b});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(Tree(dir), (std::vector<std::string>{"ta.txt", "tb.txt"}));
    // Each file is what text writes for the deck alone.
    EXPECT_EQ(ReadFileBytes(dir + "/ta.txt"), RunHost({"text", a}).out);
    EXPECT_EQ(ReadFileBytes(dir + "/tb.txt"), "beta\n");

    // Nothing there is replaced without --force; with it, it is, and said.
    WriteFile(dir + "/ta.txt", "mine");
    r = RunHost({"text", "--output=" + dir, a});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "wmlhost: " + dir + "/ta.txt: exists; not replaced without --force\n");
    EXPECT_EQ(ReadFileBytes(dir + "/ta.txt"), "mine");
    r = RunHost({"text", "--force", "-o" + dir, a});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("replaced the file that was there"), std::string::npos) << r.err;
    EXPECT_EQ(ReadFileBytes(dir + "/ta.txt"), "alpha\n");

    // An input is never written over, even with --force.
    std::string input = dir + "/deck.txt";
    WriteFile(input, Deck("in place"));
    r = RunHost({"text", "--force", "-o", dir, input});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("is one of the files read; never written over"), std::string::npos) << r.err;
    EXPECT_EQ(ReadFileBytes(input), Deck("in place"));
}

TEST(ManyDecks, ADirectoryIsReadThroughAndMirrored) {
    std::string root = FreshDir("tree");
    WriteFile(root + "/a.wml", Deck("a"));
    WriteFile(root + "/sub/b.WML", Deck("b"));
    WriteFile(root + "/sub/deeper/c.wml", Deck("c"));
    WriteFile(root + "/sub/notes.txt", "not a deck");
    WriteFile(root + "/A.wml", Deck("capital"));            // sorts first, and its file name clashes with a.wml's
    fs::create_directory_symlink(root, root + "/sub/loop"); // not followed
    WriteFile(root + "/empty/.keep", "");

    std::string out = FreshDir("mirror");
    ProgramResult r = RunHost({"text", "-r", "-o", out, root});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Tree(out), (std::vector<std::string>{"A.txt", "a-2.txt", "sub/b.txt", "sub/deeper/c.txt"}));
    EXPECT_EQ(ReadFileBytes(out + "/sub/deeper/c.txt"), "c\n");

    std::string pages = FreshDir("mirror-pages");
    r = RunHost({"html", "-r", "-o", pages, root});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Tree(pages),
              (std::vector<std::string>{"A.html", "a-2.html", "index.html", "sub/b.html", "sub/deeper/c.html"}));
    EXPECT_NE(ReadFileBytes(pages + "/index.html").find("<a href=\"sub/deeper/c.html\">"), std::string::npos);

    // To standard output, in the order of the paths, each headed.
    r = RunHost({"text", "-r", root + "/sub"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "==> " + root + "/sub/b.WML <==\nb\n\n==> " + root + "/sub/deeper/c.wml <==\nc\n");

    // A directory with no deck, and one without -r, are said.
    r = RunHost({"text", "-r", root + "/empty"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "wmlhost: " + root + "/empty: no .wml file under it\n");
    r = RunHost({"text", root + "/sub"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("is a directory"), std::string::npos) << r.err;
    // Several decks found for html need a directory.
    EXPECT_EQ(RunHost({"html", "-r", root}).status, 2);

    // A link where a mirrored directory goes is not followed out of DIR.
    std::string outside = FreshDir("outside"), linked = FreshDir("linked");
    fs::create_directories(outside);
    fs::create_directories(linked);
    fs::create_directory_symlink(outside, linked + "/sub");
    r = RunHost({"text", "-r", "-o", linked, root});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(linked + "/sub is a link; not followed"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::is_empty(outside));
}

TEST(ManyDecks, SeveralJobsWriteWhatOneWrites) {
    std::vector<std::string> decks = CorpusFiles();
    if (decks.empty()) GTEST_SKIP() << "no corpus";
    // A deck that cannot be read among them: its message keeps its place too.
    decks.insert(decks.begin() + static_cast<std::ptrdiff_t>(decks.size() / 2), BuildPath("no-such-deck.wml"));
    auto run = [&](const std::vector<std::string>& lead) {
        std::vector<std::string> args = lead;
        args.insert(args.end(), decks.begin(), decks.end());
        return RunHost(args);
    };
    ProgramResult one = run({"text", "-j", "1"});
    EXPECT_EQ(one.status, 1);
    for (const char* jobs : {"2", "8", "64"}) {
        ProgramResult many = run({"text", "-j", jobs});
        EXPECT_EQ(many.status, one.status) << jobs;
        EXPECT_TRUE(many.out == one.out) << "-j " << jobs << ": the text differs";
        EXPECT_EQ(many.err, one.err) << jobs;
    }
    EXPECT_TRUE(run({"text"}).out == one.out) << "one job per core";

    for (const char* command : {"text", "html"}) {
        std::string d1 = FreshDir(std::string(command) + "-j1"), d8 = FreshDir(std::string(command) + "-j8");
        ProgramResult r1 = run({command, "-j1", "-o", d1}), r8 = run({command, "-j8", "-o", d8});
        EXPECT_EQ(r1.err, r8.err) << command;
        EXPECT_EQ(r1.status, r8.status) << command;
        std::vector<std::string> files = Tree(d1);
        ASSERT_EQ(files, Tree(d8)) << command;
        EXPECT_GE(files.size(), decks.size() - 1) << command;
        for (const std::string& f : files) EXPECT_TRUE(ReadFileBytes(d1 + "/" + f) == ReadFileBytes(d8 + "/" + f)) << f;
    }
}

} // namespace
