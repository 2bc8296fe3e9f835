// The shipped library's dynamic symbol table: the entry points an engine
// looks up, and nothing else; and what it asks of others: nothing of the
// C++ runtime, which a library built without exceptions and run-time type
// information has no use for, so that an engine in any language can load it.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/wmlhost/program_runner.h"

namespace {

/* What nm -D prints for the shipped library with these options. */
std::string DynamicSymbols(const char* options) {
    std::string command = std::string("nm -D ") + options + " '" + BuildPath("libwmlfilter.so") + "'";
    FILE* p = popen(command.c_str(), "r");
    if (p == nullptr) return std::string();
    std::string listing;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) listing.append(buf, n);
    if (pclose(p) != 0) return std::string();
    return listing;
}

TEST(Exports, TheLibraryExportsExactlyItsEntryPoints) {
    std::string listing = DynamicSymbols("--defined-only");
    ASSERT_FALSE(listing.empty()) << "nm -D found no symbols";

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
        "WmlFilterVersion",
    };
    EXPECT_EQ(names, want) << listing;
    // The dummy's three other names are the same function.
    for (const char* alias : {"VwGetSectionDataFunc", "VwSetSectionDataFunc", "VwStreamReadRecord"})
        EXPECT_EQ(addressOf[alias], addressOf["SODummy"]) << alias;
}

TEST(Exports, TheLibraryNeedsNothingOfTheCxxRuntime) {
    std::string listing = DynamicSymbols("--undefined-only");
    ASSERT_NE(listing.find("malloc"), std::string::npos) << listing; /* the listing is the imports */
    /* C++ names (mangled: _Z...), the exception runtime (__cxa_throw and
    ** the rest, the personality routines, the unwinder) and type
    ** information; __cxa_finalize is the C library's, for any shared
    ** object. */
    std::vector<std::string> wrong;
    std::istringstream in(listing);
    std::string line;
    while (std::getline(in, line)) {
        std::string name = line.substr(line.find_last_of(' ') + 1);
        name = name.substr(0, name.find('@'));
        bool cxx = name.rfind("_Z", 0) == 0 || (name.rfind("__cxa_", 0) == 0 && name != "__cxa_finalize") ||
                   name.find("personality") != std::string::npos || name.rfind("_Unwind_", 0) == 0 ||
                   name.find("dynamic_cast") != std::string::npos;
        if (cxx) wrong.push_back(name);
    }
    EXPECT_TRUE(wrong.empty()) << listing;
}

} // namespace
