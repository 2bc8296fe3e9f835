// Memory does not grow with the deck. Every command converts a 20 MB deck
// under an address-space cap (RLIMIT_AS) of 16 MB, which covers the
// program, its libraries and everything they allocate: a program that held
// the deck, the trace, the text or the page would not fit. Standard output
// goes to /dev/null, so nothing is held on this side either; a page
// written into a directory is written there as it is made.
//
// The cap bites, and running out of memory is a reported failure, not a
// crash: a table the renderer must hold whole (it lays a table out when the
// table ends) and that is larger than the cap ends in "out of memory",
// status 1, with the card before it written.
//
// Sanitizer builds reserve terabytes of address space for their shadow
// memory, so there the test skips.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "tests/wmlhost/program_runner.h"

#if defined(__SANITIZE_ADDRESS__)
#  define WML_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#  if __has_feature(address_sanitizer)
#    define WML_ADDRESS_SANITIZER 1
#  endif
#endif

namespace {

constexpr uint64_t kCap = 16ull << 20;

/* A deck of about bytes: cards of styled paragraphs with links, entities
** and an image, and a small table in each of the first thousand cards. */
std::string WriteDeck(const std::string& name, uint64_t bytes) {
    std::string path = TempFile(name, "");
    std::ofstream out(path, std::ios::binary);
    const std::string para = "<p align=\"left\">Some plain text with <b>bold</b> and <i>italic</i> words, "
                             "a <a href=\"#c1\">link</a>, an entity &amp; and a number &#65;.<br/>More   text\n"
                             "on a second line.</p>\n";
    const std::string table = "<p><table columns=\"3\"><tr><td>Fruit</td><td>Price</td><td>Note</td></tr>"
                              "<tr><td>Apple</td><td>0.40</td><td>crisp</td></tr></table></p>\n";
    out << "<?xml version=\"1.0\"?>\n<wml>\n";
    for (int card = 0; static_cast<uint64_t>(out.tellp()) < bytes; ++card) {
        out << "<card id=\"c" << card << "\" title=\"Card " << card << "\">\n";
        for (int p = 0; p < 20; ++p) out << para;
        if (card < 1000) out << table;
        out << "<p><img src=\"logo.png\" alt=\"Logo\"/></p>\n</card>\n";
    }
    out << "</wml>\n";
    return path;
}

TEST(MemoryCap, EveryCommandConvertsADeckLargerThanItsMemory) {
#ifdef WML_ADDRESS_SANITIZER
    GTEST_SKIP() << "an address-space cap cannot work with the address sanitizer";
#endif
    std::string deck = WriteDeck("twenty-mb.wml", 20ull << 20);
    RunOptions capped;
    capped.outputFile = "/dev/null";
    capped.addressSpaceLimit = kCap;
    for (const char* command : {"trace", "text", "html"}) {
        ProgramResult r = RunHost({command, deck}, capped);
        EXPECT_EQ(r.status, 0) << command << ": " << r.err;
        EXPECT_EQ(r.err, "") << command;
    }
    // With stops at every break, which keep a stopping point each, and from
    // standard input.
    ProgramResult stopped = RunHost({"trace", "--stop-every", "1", deck}, capped);
    EXPECT_EQ(stopped.status, 0) << stopped.err;
    std::string dir = TempFile("twenty-mb-pages", "");
    std::remove(dir.c_str());
    ProgramResult pages = RunHost({"html", "-o", dir, deck}, capped);
    EXPECT_EQ(pages.status, 0) << pages.err;
    std::ifstream page(dir + "/twenty-mb.html", std::ios::binary | std::ios::ate);
    EXPECT_GT(static_cast<int64_t>(page.tellg()), int64_t{16} << 20); /* the page is larger than the cap too */
    capped.inputFile = deck;
    for (const char* command : {"text", "html"}) {
        ProgramResult piped = RunHost({command, "-"}, capped);
        EXPECT_EQ(piped.status, 0) << command << ": " << piped.err;
    }
}

TEST(MemoryCap, ATableLargerThanTheCapRunsOutOfMemoryAndSaysSo) {
#ifdef WML_ADDRESS_SANITIZER
    GTEST_SKIP() << "an address-space cap cannot work with the address sanitizer";
#endif
    std::string path = TempFile("big-table.wml", "");
    {
        std::ofstream out(path, std::ios::binary);
        out << "<wml><card title=\"First\"><p>kept</p></card><card title=\"Big\"><table columns=\"2\">";
        for (int i = 0; i < 200000; ++i) out << "<tr><td>cell text here " << i << "</td><td>two</td></tr>";
        out << "</table></card></wml>";
    }
    RunOptions capped;
    capped.addressSpaceLimit = kCap;
    ProgramResult r = RunHost({"text", path}, capped);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "wmlhost: " + path + ": out of memory\n");
    EXPECT_EQ(r.out.rfind("First\n=====\nkept\n", 0), 0u) << r.out.substr(0, 100);
    // Uncapped, the same deck converts.
    RunOptions whole;
    whole.keepOutput = 0;
    EXPECT_EQ(RunHost({"text", path}, whole).status, 0);
}

} // namespace
