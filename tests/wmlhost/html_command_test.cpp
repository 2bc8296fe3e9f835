// The html command as a person runs it: one deck to standard output, many
// into a directory with an index, names that do not clash, and the exit
// statuses of the text command.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/wmlhost/program_runner.h"
#include "wmlhost/html/page_files.h"

namespace fs = std::filesystem;

namespace {

// Runs the built wmlhost program's html command in child processes and checks its exit status, its
// messages, and the pages and index it leaves on disk; only the naming functions are called
// directly. Decks come from TempFile and output directories from FreshDir, which learns the shared
// temporary directory by making an empty .keep file there. FreshDir removes what had the name and
// does not create it again, so a test that needs something in place first makes the directory
// itself. The temporary directory is shared by the whole process, so a deck name used again, such
// as alpha.wml, rewrites the earlier file.
std::string FreshDir(const std::string& name) {
    std::string dir = fs::path(TempFile(name + ".keep", "")).parent_path().string() + "/" + name;
    fs::remove_all(dir);
    return dir;
}

TEST(HtmlCommand, OneDeckToStandardOutput) {
    std::string deck = std::string(WML_SOURCE_DIR) + "/examples/hello.wml";
    ProgramResult r = RunHost({"html", deck});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // The 16 is the length of the doctype line, newline included, so the page must start with it
    // and nothing may come before.
    EXPECT_EQ(r.out.compare(0, 16, "<!DOCTYPE html>\n"), 0);
    EXPECT_NE(r.out.find("<section id=\"prices\">"), std::string::npos);
    EXPECT_NE(r.out.find("<h1>hello.wml</h1>"), std::string::npos);
    // Stopping at every break must not change a byte of the page.
    EXPECT_EQ(RunHost({"html", "--stop-every", "1", deck}).out, r.out);

    // The UTF-8 mode as for text: chosen for a deck of well-formed UTF-8,
    // or forced either way.
    std::string plain = TempFile("plain-utf8.wml", "<wml><card><p>\xD0\x94\xD0\xBE\xD0\xBC</p></card></wml>");
    // The deck spells the word as UTF-8 bytes and the check as a literal, so this source file must
    // itself stay UTF-8.
    EXPECT_NE(RunHost({"html", plain}).out.find("<p>Дом</p>"), std::string::npos);
    EXPECT_EQ(RunHost({"html", "--no-utf8", plain}).out.find("<p>Дом</p>"), std::string::npos);
    // A --utf8 after --no-utf8 turns the mode back on.
    EXPECT_NE(RunHost({"html", "--no-utf8", "--utf8", plain}).out.find("<p>Дом</p>"), std::string::npos);

    // A deck the filter refuses, one that cannot be read: nothing written, status 1.
    ProgramResult refused = RunHost({"html", "--type", "9999", deck});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "wmlhost: " + deck + ": the filter refused file type 9999\n");
    ProgramResult missing = RunHost({"html", BuildPath("no-such-deck.wml")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "");

    // Several decks need a directory.
    ProgramResult several = RunHost({"html", deck, deck});
    EXPECT_EQ(several.status, 2);
    EXPECT_NE(several.err.find("-o DIR"), std::string::npos) << several.err;
}

TEST(HtmlCommand, ManyDecksIntoADirectoryWithAnIndex) {
    std::string dir = FreshDir("pages");
    std::string a = TempFile("alpha.wml", "<wml><card id=\"a\" title=\"Alpha &amp; co\"><p>a</p></card></wml>");
    std::string index = TempFile("index.wml", "<wml><card title=\"Start\"><p>i</p></card></wml>");
    // TempFile makes no directories, so other/ must exist before a file is written in it. It lets
    // two decks have names that differ only in case without meeting in one directory.
    fs::create_directories(fs::path(a).parent_path() / "other");
    std::string again = TempFile("other/Alpha.wml", "<wml><card><p>again</p></card></wml>");
    std::string odd = TempFile("odd name #1.wml", "<wml><card><p>odd</p></card></wml>");
    std::string missing = BuildPath("no-such-deck.wml");

    // Neither dir nor dir/sub exists yet, so the command has to make both levels. The order of the
    // decks matters: names go out in that order, so alpha.wml keeps alpha.html and the later
    // Alpha.wml gets the number. The unreadable deck stands second to show that those after it are
    // still converted.
    ProgramResult r = RunHost({"html", "-o", dir + "/sub", a, missing, index, again, odd});
    EXPECT_EQ(r.status, 1); /* one deck could not be read */
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("no-such-deck.wml"), std::string::npos) << r.err;

    std::string sub = dir + "/sub/";
    EXPECT_NE(ReadFileBytes(sub + "alpha.html").find("<p>a</p>"), std::string::npos);
    EXPECT_NE(ReadFileBytes(sub + "index-2.html").find("<p>i</p>"), std::string::npos); /* index.html is the index */
    EXPECT_NE(ReadFileBytes(sub + "Alpha-2.html").find("<p>again</p>"),
              std::string::npos); /* alpha, whatever the case */
    EXPECT_NE(ReadFileBytes(sub + "odd name #1.html").find("<p>odd</p>"), std::string::npos);
    // A deck that failed leaves no empty page behind, though the index still lists it.
    EXPECT_FALSE(fs::exists(sub + "no-such-deck.html"));

    std::string list = ReadFileBytes(sub + "index.html");
    // The link text is the deck's file name, and the card's title follows it, with its ampersand
    // escaped for HTML.
    EXPECT_NE(list.find("<li><a href=\"alpha.html\">alpha.wml</a> <span>Alpha &amp; co</span></li>"), std::string::npos)
        << list;
    EXPECT_NE(list.find("<li>no-such-deck.wml <span>(could not be converted)</span></li>"), std::string::npos);
    EXPECT_NE(list.find("<li><a href=\"index-2.html\">index.wml</a> <span>Start</span></li>"), std::string::npos);
    // This deck's card has no title, so its entry has no span at all.
    EXPECT_NE(list.find("<li><a href=\"Alpha-2.html\">Alpha.wml</a></li>"), std::string::npos);
    // Only the href is percent-encoded, while the text shows the name as it is. A bare # in the
    // href would start a fragment and the link would lead to another file.
    EXPECT_NE(list.find("<li><a href=\"odd%20name%20%231.html\">odd name #1.wml</a></li>"), std::string::npos) << list;

    // All converted: status 0; a directory that cannot be made: status 1.
    EXPECT_EQ(RunHost({"html", "-o", dir + "/fresh", a}).status, 0);
    // The file a is a regular file, so no directory can be made under it.
    ProgramResult blocked = RunHost({"html", "-o", a + "/x", a});
    EXPECT_EQ(blocked.status, 1);
    // Searching backwards from position 0 can match only there, so this tests how the message
    // starts and leaves the system's own reason after it open.
    EXPECT_EQ(blocked.err.rfind("wmlhost: " + a + "/x: ", 0), 0u) << blocked.err;
}

/* The names in dir, sorted: no temporary file may be left behind. */
std::vector<std::string> Listing(const std::string& dir) {
    std::vector<std::string> names;
    // Entries go by their own names, so a symbolic link is listed even when it leads nowhere. The
    // iterator gives no fixed order, hence the sort.
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(HtmlCommand, LinksAtAPageAreNeverFollowed) {
    std::string dir = FreshDir("linked");
    std::string outside = FreshDir("linked-outside");
    fs::create_directories(dir);
    fs::create_directories(outside);
    std::string deck = TempFile("alpha.wml", "<wml><card><p>a</p></card></wml>");
    std::string victim = outside + "/victim.txt";
    {
        std::FILE* f = std::fopen(victim.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("keep me", f);
        std::fclose(f);
    }
    fs::create_symlink(victim, dir + "/alpha.html");
    // Opening this link for writing would create its target, so the test can tell from the outside
    // directory whether it was followed.
    fs::create_symlink(outside + "/made-through-a-link", dir + "/index.html"); /* dangling */

    ProgramResult r = RunHost({"html", "-o", dir, deck});
    EXPECT_EQ(r.status, 1);
    // The whole text is compared, so the order is fixed too: the deck's page first, then the
    // index.
    EXPECT_EQ(r.err, "wmlhost: " + dir +
                         "/alpha.html: exists; not replaced without --force\n"
                         "wmlhost: " +
                         dir + "/index.html: exists; not replaced without --force\n");
    EXPECT_TRUE(fs::is_symlink(dir + "/alpha.html"));
    EXPECT_TRUE(fs::is_symlink(dir + "/index.html"));
    EXPECT_EQ(ReadFileBytes(victim), "keep me");
    // symlink_status looks at the name itself, so a dangling link left there would be noticed as
    // well.
    EXPECT_FALSE(fs::exists(fs::symlink_status(outside + "/made-through-a-link")));
    EXPECT_EQ(Listing(dir), (std::vector<std::string>{"alpha.html", "index.html"}));
    EXPECT_EQ(Listing(outside), (std::vector<std::string>{"victim.txt"}));

    // --force replaces the links themselves, never what they lead to.
    r = RunHost({"html", "--force", "-o", dir, deck});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "wmlhost: " + dir +
                         "/alpha.html: replaced the file that was there (--force)\n"
                         "wmlhost: " +
                         dir + "/index.html: replaced the file that was there (--force)\n");
    EXPECT_FALSE(fs::is_symlink(dir + "/alpha.html"));
    EXPECT_NE(ReadFileBytes(dir + "/alpha.html").find("<p>a</p>"), std::string::npos);
    EXPECT_EQ(ReadFileBytes(victim), "keep me");
    EXPECT_FALSE(fs::exists(fs::symlink_status(outside + "/made-through-a-link")));
    // The same two names as before the run show that the replacement left no temporary file in the
    // directory.
    EXPECT_EQ(Listing(dir), (std::vector<std::string>{"alpha.html", "index.html"}));
}

TEST(HtmlCommand, AUsersFileIsReplacedOnlyWithForce) {
    std::string dir = FreshDir("users");
    fs::create_directories(dir);
    std::string deck = TempFile("alpha.wml", "<wml><card><p>a</p></card></wml>");
    std::string mine = dir + "/index.html";
    {
        std::FILE* f = std::fopen(mine.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("my own index", f);
        std::fclose(f);
    }
    // The deck's page is still written; the index is not, and that fails the run.
    ProgramResult r = RunHost({"html", "-o", dir, deck});
    EXPECT_EQ(r.status, 1);
    // Only the index is named here, since alpha.html did not exist before this run.
    EXPECT_EQ(r.err, "wmlhost: " + mine + ": exists; not replaced without --force\n");
    EXPECT_EQ(ReadFileBytes(mine), "my own index");
    EXPECT_NE(ReadFileBytes(dir + "/alpha.html").find("<p>a</p>"), std::string::npos);

    // A second run over its own pages is refused the same way.
    r = RunHost({"html", "-o", dir, deck});
    EXPECT_EQ(r.status, 1);
    // This time both files are in the way, so the message about the page is searched for among the
    // others.
    EXPECT_NE(r.err.find(dir + "/alpha.html: exists; not replaced without --force"), std::string::npos) << r.err;

    r = RunHost({"html", "-o", dir, "--force", deck});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "wmlhost: " + dir +
                         "/alpha.html: replaced the file that was there (--force)\n"
                         "wmlhost: " +
                         mine + ": replaced the file that was there (--force)\n");
    // A link to the page shows that the user's text gave way to a real index.
    EXPECT_NE(ReadFileBytes(mine).find("href=\"alpha.html\""), std::string::npos);
    EXPECT_EQ(Listing(dir), (std::vector<std::string>{"alpha.html", "index.html"}));

    // A page refused for a file that was there is listed as not written,
    // not as a deck that could not be converted.
    std::string taken = FreshDir("users-page");
    fs::create_directories(taken);
    {
        std::FILE* f = std::fopen((taken + "/alpha.html").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("my own page", f);
        std::fclose(f);
    }
    // Only alpha.html is taken in this directory, so the index can be written and can tell what
    // became of the page.
    r = RunHost({"html", "-o", taken, deck});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(ReadFileBytes(taken + "/alpha.html"), "my own page");
    EXPECT_NE(ReadFileBytes(taken + "/index.html").find("<li>alpha.wml <span>(its page was not written)</span></li>"),
              std::string::npos);

    // Writing new files says nothing.
    std::string fresh = FreshDir("users-fresh");
    // The directory does not exist yet; making it is not reported either.
    r = RunHost({"html", "-o", fresh, deck});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
}

TEST(HtmlCommand, AnInputIsNeverAnOutput) {
    const std::string deck = "<wml><card><p>mine</p></card></wml>";
    std::string own = FreshDir("own");
    fs::create_directories(own);
    std::string page = own + "/deck.html"; /* a deck whose page would have its own name */
    // The second deck stands where the list of pages goes, so here it is the index that would
    // overwrite an input.
    std::string index = own + "/index.html";
    std::string linked = own + "/other.html";
    for (const std::string& path : {page, index}) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs(deck.c_str(), f);
        std::fclose(f);
    }
    std::string other = TempFile("other.wml", deck);
    // A hard link has a name of its own but is the same file as other.wml, so comparing paths
    // would not reveal it. Both names are under the one temporary directory, as a hard link cannot
    // cross file systems.
    fs::create_hard_link(other, linked); /* the same file under the page's name */
    // The directory is not emptied between the two runs. The refusal must be the same with and
    // without --force, which gives leave to replace other files but not an input.
    for (bool force : {false, true}) {
        std::vector<std::string> args = {"html", "-o", own, page, index, other};
        if (force) args.push_back("--force");
        ProgramResult r = RunHost(args);
        EXPECT_EQ(r.status, 1) << force;
        for (const std::string& path : {page, index, linked})
            EXPECT_NE(r.err.find("wmlhost: " + path + ": is one of the files read; never written over\n"),
                      std::string::npos)
                << r.err;
        EXPECT_EQ(ReadFileBytes(page), deck);
        EXPECT_EQ(ReadFileBytes(index), deck);
        // Reading through the deck's other name shows that the shared content was not changed by
        // way of the link.
        EXPECT_EQ(ReadFileBytes(other), deck);
    }
    // By its canonical name too, and through standard input.
    ProgramResult r = RunHost({"html", "--force", "-o", own + "/../own/.", page, index});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("deck.html: is one of the files read"), std::string::npos) << r.err;
    RunOptions fromFile;
    // The child's standard input is opened on index.html, and the command line gives only "-" for
    // it. The file must be recognised from the open input, as its name is not among the arguments.
    // /dev/null serves as a second deck.
    fromFile.inputFile = index;
    r = RunHost({"html", "--force", "-o", own, "-", "/dev/null"}, fromFile);
    EXPECT_NE(r.err.find(index + ": is one of the files read"), std::string::npos) << r.err;
    EXPECT_EQ(ReadFileBytes(index), deck);
}

TEST(HtmlCommand, PageNames) {
    // The last extension goes, so x.tar.wml gives x.tar.html, but .wml is a whole name and stays.
    // A trailing slash is dropped. Clashes ignore case and index.html is taken from the start:
    // index becomes index-2.html, and Index.wml, finding both of those in use, becomes
    // Index-3.html.
    EXPECT_EQ(PageFileNames({"a/b/deck.wml", "deck.WML", "x.tar.wml", ".wml", "dir/", "index", "Index.wml", "noext"}),
              (std::vector<std::string>{"deck.html", "deck-2.html", "x.tar.html", ".wml.html", "dir.html",
                                        "index-2.html", "Index-3.html", "noext.html"}));
    // Bytes are encoded, not characters: é is C3 A9 in UTF-8 and gives two escapes. The slash is
    // encoded too, while the tilde stays.
    EXPECT_EQ(PercentEncoded("a b/é~.html"), "a%20b%2F%C3%A9~.html");
}

TEST(HtmlCommand, TheCorpusIntoOneDirectory) {
    std::vector<std::string> files = CorpusFiles();
    // The list is empty unless WML_SHARED_DIR leads to a corpus with files in it, so the test
    // skips elsewhere.
    if (files.empty()) GTEST_SKIP() << "no corpus at " << CorpusDir();
    std::string dir = FreshDir("corpus-pages");
    std::vector<std::string> args = {"html", "-o", dir};
    args.insert(args.end(), files.begin(), files.end());
    ProgramResult r = RunHost(args);
    EXPECT_EQ(r.status, 0) << r.err;
    // The expected names come from the same list in the same order, because the numbers given to
    // clashing names depend on that order.
    std::vector<std::string> names = PageFileNames(files);
    std::string list = ReadFileBytes(dir + "/index.html");
    for (const std::string& name : names) {
        EXPECT_EQ(ReadFileBytes(dir + "/" + name).compare(0, 16, "<!DOCTYPE html>\n"), 0) << name;
        EXPECT_NE(list.find("<a href=\"" + PercentEncoded(name) + "\">"), std::string::npos) << name;
    }
}

} // namespace
