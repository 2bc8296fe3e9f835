// The shipped library's dynamic symbol table: the entry points an engine
// looks up, and nothing else.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "tests/wmlhost/program_runner.h"

namespace {

TEST(Exports, TheLibraryExportsExactlyItsEntryPoints) {
    std::string command = "nm -D --defined-only '" + BuildPath("libwmlfilter.so") + "'";
    FILE* p = popen(command.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string listing;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) listing.append(buf, n);
    ASSERT_EQ(pclose(p), 0) << listing;

    // Lines are "address type name"; the name is the last field.
    std::set<std::string> names;
    std::map<std::string, std::string> addressOf;
    std::istringstream in(listing);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string field, first, last;
        while (fields >> field) {
            if (first.empty()) first = field;
            last = field;
        }
        if (!last.empty()) names.insert(last);
        addressOf[last] = first;
    }
    const std::set<std::string> want = {
        "VwGetRtns",
        "VwAllocProc",
        "VwFreeProc",
        "VwSetSoRtn",
        "VwSetUser",
        "VwGetInfo",
        "VwGetData",
        "VwSetData",
        "VwDoSpecial",
        "SODummy",
        "VwGetSectionDataFunc",
        "VwSetSectionDataFunc",
        "VwStreamReadRecord",
        "VwStreamOpen",
        "VwStreamSection",
        "VwStreamClose",
        "VwStreamRead",
        "VwLocalUp",
        "VwLocalDown",
        "VwStreamTell",
        "VwStreamSeek",
    };
    EXPECT_EQ(names, want) << listing;
    // The dummy's three other names are the same function.
    for (const char* alias : {"VwGetSectionDataFunc", "VwSetSectionDataFunc", "VwStreamReadRecord"})
        EXPECT_EQ(addressOf[alias], addressOf["SODummy"]) << alias;
}

} // namespace
