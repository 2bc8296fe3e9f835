// Which folder may include which. The one table of it is floors.txt at the
// top of the tree: the library's floors bottom up, the host program's
// rooms, and the folders that drive them. This test reads that table and
// every source file's `#include "..."` lines, so the rule stays true
// without anyone watching; and it checks the table itself runs one way, so
// that no two folders may include each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Rule {
    std::string folder;
    std::string kind;
    std::vector<std::string> mayInclude; /* folders (ending in /), single files, or "*" */
    int line = 0;
};

/* The table's rows, in the order written, from text: "folder kind
** [allowed...]" per line, '#' to the end of a line a comment. */
std::vector<Rule> ParseTable(const std::string& text) {
    std::vector<Rule> rules;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        Rule r;
        if (!(words >> r.folder)) continue;
        words >> r.kind;
        for (std::string w; words >> w;) r.mayInclude.push_back(w);
        r.line = number;
        rules.push_back(r);
    }
    return rules;
}

const std::vector<Rule>& Table() {
    static const std::vector<Rule> rules = [] {
        std::ifstream in(fs::path(WML_SOURCE_DIR) / "floors.txt");
        std::stringstream text;
        text << in.rdbuf();
        return ParseTable(text.str());
    }();
    return rules;
}

bool StartsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

/* The row a file belongs to: the longest folder that starts its path. */
const Rule* OwnerOf(const std::vector<Rule>& rules, const std::string& file) {
    const Rule* best = nullptr;
    for (const Rule& r : rules)
        if (StartsWith(file, r.folder) && (best == nullptr || r.folder.size() > best->folder.size())) best = &r;
    return best;
}

/* Whether a file (path from the tree's root) may include target. A named
** folder stands for the files that belong to its row, so wmlhost/ naming
** itself does not open its rooms to each other. */
bool MayInclude(const std::vector<Rule>& rules, const std::string& file, const std::string& target) {
    const Rule* rule = OwnerOf(rules, file);
    if (rule == nullptr) return true;
    const Rule* owner = OwnerOf(rules, target);
    if (owner == rule) return true;
    for (const std::string& allowed : rule->mayInclude) {
        if (allowed == "*") return true;
        bool folder = allowed.back() == '/';
        if (folder ? owner != nullptr && owner->folder == allowed : target == allowed) return true;
    }
    return false;
}

/* What is wrong with a table: a folder named twice, a row that may include
** a folder written after it (the table lists bottom up, so that is an
** include running up or round in a circle), or "*" outside the folders
** that only drive the others. */
std::vector<std::string> TableFaults(const std::vector<Rule>& rules) {
    std::vector<std::string> faults;
    for (size_t i = 0; i < rules.size(); ++i) {
        const Rule& r = rules[i];
        if (r.folder.back() != '/') faults.push_back(r.folder + ": not a folder");
        for (size_t j = 0; j < i; ++j)
            if (rules[j].folder == r.folder) faults.push_back(r.folder + ": named twice");
        for (const std::string& allowed : r.mayInclude) {
            if (allowed == "*") {
                if (r.kind != "tests") faults.push_back(r.folder + " may include anything but only drives nothing");
                continue;
            }
            if (allowed.back() != '/') continue;
            auto below = std::find_if(rules.begin(), rules.begin() + static_cast<std::ptrdiff_t>(i),
                                      [&](const Rule& b) { return b.folder == allowed; });
            if (below == rules.begin() + static_cast<std::ptrdiff_t>(i))
                faults.push_back(r.folder + " may include " + allowed + ", which is not a folder below it");
        }
    }
    return faults;
}

/* The targets of a source file's quoted includes, and of its includes of
** the installed names <wmlfilter/X>, which stand for the tree's X (the
** contract's headers include each other so, as a host includes them). */
std::vector<std::string> QuotedIncludes(const fs::path& path) {
    std::vector<std::string> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        size_t p = line.find_first_not_of(" \t");
        if (p == std::string::npos || line[p] != '#') continue;
        p = line.find_first_not_of(" \t", p + 1);
        if (p == std::string::npos || line.compare(p, 7, "include") != 0) continue;
        size_t installed = line.find("<wmlfilter/", p + 7);
        if (installed != std::string::npos) {
            size_t end = line.find('>', installed);
            if (end != std::string::npos) out.push_back(line.substr(installed + 11, end - installed - 11));
            continue;
        }
        size_t open = line.find('"', p + 7);
        if (open == std::string::npos) continue;
        size_t close = line.find('"', open + 1);
        if (close != std::string::npos) out.push_back(line.substr(open + 1, close - open - 1));
    }
    return out;
}

TEST(IncludeRules, TheTableSaysWhichWayAnIncludeMayRun) {
    const std::vector<Rule>& rules = Table();
    ASSERT_FALSE(rules.empty()) << "floors.txt not found or empty";
    struct Case {
        const char* file;
        const char* target;
        bool allowed;
    } cases[] = {
        {"input/decoder.cpp", "core/charset.h", true},
        {"input/input_stream.cpp", "filter/entry_points.h", false}, /* up into the top floor */
        {"core/output_helpers.cpp", "input/decoder.h", false},      /* the ground floor looks up */
        {"markup/tag_scanner.cpp", "input/input_stream.h", true},
        {"input/decoder.cpp", "markup/name_tables.h", false},
        {"format/element_stack.cpp", "markup/name_tables.h", true},
        {"markup/attr_values.cpp", "core/record_array.h", true},
        {"filter/read_loop.cpp", "elements/start_tag.h", true},
        {"core/heap.cpp", "core/heap.h", true},
        {"host/filter_api.h", "core/proc_record.h", false},
        {"wmlhost/main.cpp", "markup/tag_scanner.h", false},
        {"wmlhost/main.cpp", "core/proc_record.h", false},
        {"quarnel/quarnel.cpp", "wmlhost/main.cpp", false},
        {"tests/filter/resume_test.cpp", "filter/entry_points.h", true},
        {"wmlhost/charset/deck_encoding.cpp", "markup/name_tables.h", false}, /* the host reads the contract */
        {"wmlhost/charset/deck_encoding.cpp", "host/file_types.h", true},
        {"wmlhost/session/host_driver.h", "wmlhost/trace/trace_recorder.h", false}, /* trace stands on session */
        {"wmlhost/trace/trace_deck.cpp", "wmlhost/session/host_driver.h", true},
        {"wmlhost/text/text_lines.cpp", "wmlhost/html/page_model.h", false}, /* renderers apart */
        {"wmlhost/html/html_content.cpp", "wmlhost/render/blanks.h", true},
        {"wmlhost/render/deck_renderer.h", "wmlhost/text/text_renderer.h", false},
        {"fuzz/host_fuzzer.cpp", "tests/support/decks.h", false},
        {"fuzz/host_fuzzer.cpp", "wmlhost/session/host_driver.h", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MayInclude(rules, c.file, c.target), c.allowed) << c.file << " -> " << c.target;
}

TEST(IncludeRules, TheTableRunsOneWay) {
    std::vector<std::string> faults = TableFaults(Table());
    std::string list;
    for (const std::string& f : faults) list += "  " + f + "\n";
    EXPECT_TRUE(faults.empty()) << "floors.txt:\n" << list;

    /* And the check sees what it is there to see. */
    EXPECT_TRUE(TableFaults(ParseTable("a/ library\nb/ library a/\n")).empty());
    EXPECT_EQ(TableFaults(ParseTable("a/ library b/\nb/ library a/\n")).size(), 1u); /* a circle */
    EXPECT_EQ(TableFaults(ParseTable("a/ library\nb/ library *\n")).size(), 1u);
    EXPECT_EQ(TableFaults(ParseTable("a/ library\na/ library\n")).size(), 1u);
}

TEST(IncludeRules, RoomsOfOneFolderAreNotOpenToEachOther) {
    std::vector<Rule> rules = ParseTable("p/ program\np/low/ program\np/high/ program p/low/\n");
    EXPECT_TRUE(MayInclude(rules, "p/high/x.cpp", "p/low/y.h"));
    EXPECT_FALSE(MayInclude(rules, "p/low/y.cpp", "p/high/x.h"));
    EXPECT_FALSE(MayInclude(rules, "p/main.cpp", "p/low/y.h")); /* p/ names only its own files */
    EXPECT_TRUE(MayInclude(rules, "p/low/y.cpp", "p/low/z.h"));
}

TEST(IncludeRules, EverySourceFileIncludesOnlyDownward) {
    const std::vector<Rule>& rules = Table();
    const fs::path root(WML_SOURCE_DIR);
    std::vector<std::string> checked;
    std::vector<std::string> wrong;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        std::string rel = fs::relative(it->path(), root).generic_string();
        /* Build trees and the repository's own records are not sources. */
        if (it->is_directory() && (StartsWith(rel, "build") || StartsWith(rel, "."))) {
            it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file()) continue;
        std::string ext = it->path().extension().string();
        if (ext != ".h" && ext != ".cpp") continue;
        if (OwnerOf(rules, rel) == nullptr) continue;
        checked.push_back(rel);
        for (const std::string& target : QuotedIncludes(it->path())) {
            if (!MayInclude(rules, rel, target)) wrong.push_back(rel + " includes " + target);
            if (!fs::exists(root / target)) wrong.push_back(rel + " includes " + target + ", which does not exist");
        }
    }
    std::sort(wrong.begin(), wrong.end());
    std::string list;
    for (const std::string& w : wrong) list += "  " + w + "\n";
    EXPECT_TRUE(wrong.empty()) << "includes against floors.txt:\n" << list;
    /* The walk found the tree: every row of the table has files. */
    for (const Rule& r : rules)
        EXPECT_TRUE(std::any_of(checked.begin(), checked.end(),
                                [&](const std::string& f) { return OwnerOf(rules, f) == &r; }))
            << "no source file belongs to " << r.folder;
}

} // namespace
