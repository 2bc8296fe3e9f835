// The traces of whole decks, pinned. Every test deck and every corpus deck
// is read in the file type its name gives and in the two types every deck
// can be read in (plain and Shift-JIS), straight and with a 1 KB buffer;
// the digest of each trace must be the one recorded in
// tests/filter/trace-digests.txt. A change to what any host receives for
// any of them fails here, deck by deck.
//
// When a change of output is meant, regenerate the file with
//   WML_UPDATE_DIGESTS=1 build/tests/test_filter --gtest_filter='CorpusTraces*'
// (with ../shared present) and say in the commit which decks changed and why.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "filter/entry_points.h"
#include "tests/support/decks.h"
#include "wmlhost/trace/trace_deck.h"

namespace {

/* FNV-1a, 64 bits: enough to tell traces apart, and written in a line. */
std::string Digest(const std::string& s) {
    uint64_t h = 0xCBF29CE484222325ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 0x100000001B3ull;
    }
    char buf[20];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

std::string DigestFile() { return std::string(WML_SOURCE_DIR) + "/tests/filter/trace-digests.txt"; }

/* "name type buffer-kb" -> digest, for every deck and reading. */
std::map<std::string, std::string> Compute(const std::vector<Deck>& decks) {
    std::map<std::string, std::string> out;
    for (const Deck& d : decks) {
        std::vector<int16_t> types = {d.type};
        for (int16_t t : {int16_t{1151}, int16_t{1160}})
            if (t != d.type) types.push_back(t);
        for (int16_t t : types) {
            for (uint32_t kb : {2u, 1u}) {
                DriveOptions o;
                o.fileType = t;
                o.bufferKb = kb;
                out[d.name + " " + std::to_string(t) + " " + std::to_string(kb)] = Digest(TraceDeck(&VwGetRtns, d.bytes, o));
            }
        }
    }
    return out;
}

std::map<std::string, std::string> Recorded() {
    std::map<std::string, std::string> out;
    std::ifstream in(DigestFile());
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        size_t cut = line.rfind(' ');
        if (cut != std::string::npos) out[line.substr(0, cut)] = line.substr(cut + 1);
    }
    return out;
}

TEST(CorpusTraces, EveryDeckGivesTheRecordedTrace) {
    std::vector<Deck> decks = AllDecks();
    if (CorpusDecks().empty()) GTEST_SKIP() << "the shared corpus is not there (WML_SHARED_DIR)";
    std::map<std::string, std::string> now = Compute(decks);
    if (std::getenv("WML_UPDATE_DIGESTS") != nullptr) {
        std::ofstream out(DigestFile());
        out << "# Trace digests (FNV-1a 64) of whole decks: name, file type, buffer KB, digest.\n"
            << "# Checked by tests/filter/corpus_trace_test.cpp, which says how to regenerate them.\n";
        for (const auto& [key, digest] : now) out << key << " " << digest << "\n";
        GTEST_SKIP() << "digests written to " << DigestFile();
    }
    std::map<std::string, std::string> recorded = Recorded();
    ASSERT_FALSE(recorded.empty()) << "no digests in " << DigestFile();
    for (const auto& [key, digest] : now) {
        auto it = recorded.find(key);
        if (it == recorded.end())
            ADD_FAILURE() << key << ": no recorded digest";
        else
            EXPECT_EQ(digest, it->second) << key << ": the trace changed";
    }
    for (const auto& [key, digest] : recorded)
        EXPECT_TRUE(now.count(key) != 0) << key << ": recorded, but the deck is gone";
}

} // namespace
