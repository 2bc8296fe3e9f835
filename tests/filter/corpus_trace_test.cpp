// The traces of whole decks, pinned. Every deck of the repository (tests/decks
// and examples/) and every corpus deck is read in the file type its name gives
// and in the two types every deck can be read in (plain and Shift-JIS),
// straight and with a 1 KB buffer; the digest of each trace must be the one
// recorded in tests/filter/trace-digests.txt, under the deck's folder. A change
// to what any host receives for any of them fails here, deck by deck. The
// repository's decks are checked in every build; the corpus's only where the
// build finds it (WML_SHARED_DIR), and that test says so when it skips.
//
// When a change of output is meant, regenerate the file with
//   WML_UPDATE_DIGESTS=1 build/tests/test_filter --gtest_filter='CorpusTraces*'
// (with ../shared present: each test rewrites the lines of its own decks and
// keeps the others) and say in the commit which decks changed and why.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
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

/* A deck's folder, the first part of its digests' keys. */
const char kCorpusFolder[] = "corpus/";

bool InCorpus(const std::string& key) { return key.rfind(kCorpusFolder, 0) == 0; }

/* "folder/name type buffer-kb" -> digest, for every deck and reading. */
std::map<std::string, std::string> Compute(const std::vector<std::pair<std::string, Deck>>& decks) {
    std::map<std::string, std::string> out;
    for (const auto& [folder, d] : decks) {
        std::vector<int16_t> types = {d.type};
        for (int16_t t : {int16_t{1151}, int16_t{1160}})
            if (t != d.type) types.push_back(t);
        for (int16_t t : types) {
            for (uint32_t kb : {2u, 1u}) {
                DriveOptions o;
                o.fileType = t;
                o.bufferKb = kb;
                out[folder + d.name + " " + std::to_string(t) + " " + std::to_string(kb)] = Digest(
                    TraceDeck(&VwGetRtns, d.bytes, o));
            }
        }
    }
    return out;
}

/* The repository's decks, each with its folder. */
std::vector<std::pair<std::string, Deck>> RepositoryDecksInFolders() {
    std::vector<std::pair<std::string, Deck>> out;
    for (const Deck& d : TestDecks()) out.emplace_back("tests/decks/", d);
    for (const Deck& d : ExampleDecks()) out.emplace_back("examples/", d);
    return out;
}

std::vector<std::pair<std::string, Deck>> CorpusDecksInFolder() {
    std::vector<std::pair<std::string, Deck>> out;
    for (const Deck& d : CorpusDecks()) out.emplace_back(kCorpusFolder, d);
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

/* The recorded digests with those of one part (corpus or not) replaced by
** now, written back. */
void Rewrite(bool corpus, const std::map<std::string, std::string>& now) {
    std::map<std::string, std::string> all = Recorded();
    std::erase_if(all, [corpus](const auto& kv) { return InCorpus(kv.first) == corpus; });
    all.insert(now.begin(), now.end());
    std::ofstream out(DigestFile());
    out << "# Trace digests (FNV-1a 64) of whole decks: folder/name, file type, buffer KB, digest.\n"
        << "# Checked by tests/filter/corpus_trace_test.cpp, which says how to regenerate them.\n";
    for (const auto& [key, digest] : all) out << key << " " << digest << "\n";
}

/* Every deck of one part gives its recorded digests, and every digest
** recorded for that part has its deck. */
void CheckPart(bool corpus, const std::map<std::string, std::string>& now) {
    std::map<std::string, std::string> recorded = Recorded();
    std::erase_if(recorded, [corpus](const auto& kv) { return InCorpus(kv.first) != corpus; });
    ASSERT_FALSE(recorded.empty()) << "no digests for these decks in " << DigestFile();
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

TEST(CorpusTraces, EveryRepositoryDeckGivesTheRecordedTrace) {
    const std::vector<std::pair<std::string, Deck>> decks = RepositoryDecksInFolders();
    ASSERT_FALSE(decks.empty()) << "no decks in " << WML_SOURCE_DIR << "/tests/decks or examples/";
    const std::map<std::string, std::string> now = Compute(decks);
    if (std::getenv("WML_UPDATE_DIGESTS") != nullptr) {
        Rewrite(false, now);
        GTEST_SKIP() << "the repository decks' digests written to " << DigestFile();
    }
    CheckPart(false, now);
}

TEST(CorpusTraces, EveryCorpusDeckGivesTheRecordedTrace) {
    const std::vector<std::pair<std::string, Deck>> decks = CorpusDecksInFolder();
    if (decks.empty()) {
        const char* shared = std::getenv("WML_SHARED_DIR");
        GTEST_SKIP() << "the shared corpus is not there (no decks in " << (shared != nullptr ? shared : "(unset)")
                     << "/corpus): only the repository's decks were checked";
    }
    const std::map<std::string, std::string> now = Compute(decks);
    if (std::getenv("WML_UPDATE_DIGESTS") != nullptr) {
        Rewrite(true, now);
        GTEST_SKIP() << "the corpus decks' digests written to " << DigestFile();
    }
    CheckPart(true, now);
}

} // namespace
