// Which folder may include which. The library is built in floors, and an
// include only runs down them:
//
//   host/          the host's contract: nothing of ours below it
//   filter/core/   what every subsystem shares: host/ and itself
//   input/         + core
//   markup/        + input
//   format/        + markup
//   elements/      + format
//   filter/        the entry points and the read loop: everything
//
// Outside the library, quarnel/ (our stand-in for the host's utility
// library) sees only the contract, and the host program sees the contract,
// quarnel/, itself, and the one table of the filter it shares: the charset
// names it chooses a deck's file type by. Tests, benchmarks and the fuzzer
// drive everything and are not checked.
//
// The test reads every source file's `#include "..."` lines, so the rule
// stays true without anyone watching.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Rule {
    const char* folder;
    std::vector<std::string> mayInclude; /* folders, or single files */
};

/* The most specific folder first: filter/core/ before filter/. */
const std::vector<Rule>& Rules() {
    static const std::vector<Rule> rules = {
        {"host/", {"host/"}},
        {"filter/core/", {"host/", "filter/core/"}},
        {"input/", {"host/", "filter/core/", "input/"}},
        {"markup/", {"host/", "filter/core/", "input/", "markup/"}},
        {"format/", {"host/", "filter/core/", "input/", "markup/", "format/"}},
        {"elements/", {"host/", "filter/core/", "input/", "markup/", "format/", "elements/"}},
        {"filter/", {"host/", "filter/", "input/", "markup/", "format/", "elements/"}},
        {"quarnel/", {"host/", "quarnel/"}},
        {"wmlhost/", {"host/", "quarnel/", "wmlhost/", "markup/name_tables.h"}},
    };
    return rules;
}

bool StartsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

const Rule* RuleFor(const std::string& file) {
    for (const Rule& r : Rules())
        if (StartsWith(file, r.folder)) return &r;
    return nullptr;
}

/* Whether a file (path from the tree's root) may include target. Files
** outside the checked folders may include anything. */
bool MayInclude(const std::string& file, const std::string& target) {
    const Rule* rule = RuleFor(file);
    if (rule == nullptr) return true;
    for (const std::string& allowed : rule->mayInclude) {
        bool folder = allowed.back() == '/';
        if (folder ? StartsWith(target, allowed) : target == allowed) return true;
    }
    return false;
}

/* The targets of a source file's quoted includes. */
std::vector<std::string> QuotedIncludes(const fs::path& path) {
    std::vector<std::string> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        size_t p = line.find_first_not_of(" \t");
        if (p == std::string::npos || line[p] != '#') continue;
        p = line.find_first_not_of(" \t", p + 1);
        if (p == std::string::npos || line.compare(p, 7, "include") != 0) continue;
        size_t open = line.find('"', p + 7);
        if (open == std::string::npos) continue;
        size_t close = line.find('"', open + 1);
        if (close != std::string::npos) out.push_back(line.substr(open + 1, close - open - 1));
    }
    return out;
}

TEST(IncludeRules, TheTableSaysWhichWayAnIncludeMayRun) {
    struct Case {
        const char* file;
        const char* target;
        bool allowed;
    } cases[] = {
        {"input/decoder.cpp", "filter/core/charset.h", true},
        {"input/input_stream.cpp", "filter/entry_points.h", false}, /* up into the top floor */
        {"filter/core/output_helpers.cpp", "input/decoder.h", false}, /* the ground floor looks up */
        {"markup/tag_scanner.cpp", "input/input_stream.h", true},
        {"input/decoder.cpp", "markup/name_tables.h", false},
        {"format/element_stack.cpp", "markup/name_tables.h", true},
        {"markup/attr_values.cpp", "format/record_array.h", false},
        {"elements/tables.cpp", "format/record_array.h", true},
        {"filter/read_loop.cpp", "elements/start_tag.h", true},
        {"filter/core/heap.cpp", "filter/core/heap.h", true},
        {"host/filter_api.h", "filter/core/proc_record.h", false},
        {"wmlhost/main.cpp", "markup/name_tables.h", true},
        {"wmlhost/main.cpp", "markup/tag_scanner.h", false},
        {"wmlhost/main.cpp", "filter/core/proc_record.h", false},
        {"quarnel/quarnel.cpp", "wmlhost/main.cpp", false},
        {"tests/filter/resume_test.cpp", "filter/entry_points.h", true},
    };
    for (const Case& c : cases) EXPECT_EQ(MayInclude(c.file, c.target), c.allowed) << c.file << " -> " << c.target;
}

TEST(IncludeRules, EverySourceFileIncludesOnlyDownward) {
    const fs::path root(WML_SOURCE_DIR);
    std::vector<std::string> checked;
    std::vector<std::string> wrong;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (!e.is_regular_file()) continue;
        std::string ext = e.path().extension().string();
        if (ext != ".h" && ext != ".cpp") continue;
        std::string rel = fs::relative(e.path(), root).generic_string();
        if (RuleFor(rel) == nullptr) continue;
        checked.push_back(rel);
        for (const std::string& target : QuotedIncludes(e.path())) {
            if (!MayInclude(rel, target)) wrong.push_back(rel + " includes " + target);
            if (!fs::exists(root / target)) wrong.push_back(rel + " includes " + target + ", which does not exist");
        }
    }
    std::sort(wrong.begin(), wrong.end());
    std::string list;
    for (const std::string& w : wrong) list += "  " + w + "\n";
    EXPECT_TRUE(wrong.empty()) << "includes against the floors:\n" << list;
    /* The walk found the tree: every floor has files. */
    for (const Rule& r : Rules())
        EXPECT_TRUE(std::any_of(checked.begin(), checked.end(), [&](const std::string& f) { return StartsWith(f, r.folder); }))
            << "no source file under " << r.folder;
}

} // namespace
