/*
** decks.cpp: finding the test decks and the corpus.
*/
#include "tests/support/decks.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

namespace fs = std::filesystem;

namespace {

// Reads whole folders of files into Deck records in memory. AddFolder lists one directory, sorts
// the paths, loads each file through ReadFile and asks TypeForName for its type; the deck
// functions differ in the folder and suffix they hand it. Nothing is kept between calls, so each
// call reads the disk again.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

/* Every file of dir but its notes (.md), or only those ending in only. */
void AddFolder(const fs::path& dir, std::vector<Deck>* decks, const char* only = nullptr) {
    // A folder that is not there adds nothing; directory_iterator would throw on it.
    if (!fs::is_directory(dir)) return;
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir)) {
        if (!e.is_regular_file()) continue;
        const fs::path ext = e.path().extension();
        if (only != nullptr ? ext == only : ext != ".md") files.push_back(e.path());
    }
    // directory_iterator promises no order, so the sort keeps the list the same from run to run.
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
        std::string name = f.filename().string();
        decks->push_back({name, ReadFile(f), TypeForName(name)});
    }
}

} // namespace

int16_t TypeForName(const std::string& name) {
    const std::pair<const char*, int16_t> types[] = {
        {"shift_jis", 1160}, {"euc-jp", 1161}, {"iso-2022-jp", 1159},  {"big5", 1154},    {"gb2312", 1156},
        {"euc-kr", 1162},    {"koi8-r", 1158}, {"windows-1251", 1157}, {"win1251", 1157}, {"windows-1250", 1163},
    };
    // The key may stand anywhere in the name, but in lower case, and the first match in table
    // order wins: "menu_big5.wml" gives 1154, "Big5.wml" falls through to 1151.
    for (auto [key, type] : types)
        if (name.find(key) != std::string::npos) return type;
    return 1151;
}

std::vector<Deck> CorpusDecks() {
    std::vector<Deck> decks;
    if (const char* shared = std::getenv("WML_SHARED_DIR")) AddFolder(fs::path(shared) / "corpus", &decks);
    return decks;
}

std::vector<Deck> TestDecks() {
    std::vector<Deck> decks;
    AddFolder(fs::path(WML_SOURCE_DIR) / "tests" / "decks", &decks);
    return decks;
}

std::vector<Deck> ExampleDecks() {
    std::vector<Deck> decks;
    AddFolder(fs::path(WML_SOURCE_DIR) / "examples", &decks, ".wml");
    return decks;
}

std::vector<Deck> AllDecks() {
    std::vector<Deck> decks = TestDecks();
    std::vector<Deck> corpus = CorpusDecks();
    decks.insert(decks.end(), corpus.begin(), corpus.end());
    return decks;
}
