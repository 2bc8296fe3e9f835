// Loading the filter at run time: the library found and its entry table
// fetched, the same traces as the filter linked in, and clear failures for
// a missing file or a library that is no filter.
#include <gtest/gtest.h>

#include <string>

#include "filter/entry_points.h"
#include "tests/wmlhost/program_runner.h"
#include "wmlhost/session/filter_loader.h"
#include "wmlhost/trace/trace_deck.h"

namespace {

TEST(FilterLoader, LoadsTheBuiltLibraryAndRunsItLikeTheLinkedFilter) {
    FilterLibrary lib;
    std::string error;
    ASSERT_TRUE(lib.Load(BuildPath("libwmlfilter.so"), &error)) << error;
    ASSERT_NE(lib.GetRtns(), nullptr);
    EXPECT_NE(lib.Symbol("VwStreamRead"), nullptr);
    EXPECT_EQ(lib.Symbol("NoSuchEntryPoint"), nullptr);
    // The loaded library is a copy of its own, not the filter linked into
    // this test: both must produce the same trace.
    EXPECT_NE(reinterpret_cast<void*>(lib.GetRtns()), reinterpret_cast<void*>(&VwGetRtns));
    const std::string deck = "<wml><card title=\"T\"><p>Hi <b>there</b></p></card></wml>";
    std::string loaded = TraceDeck(lib.GetRtns(), deck);
    EXPECT_EQ(loaded, TraceDeck(&VwGetRtns, deck));
    EXPECT_NE(loaded.find("SOEmitBreak 2 0\n= VwStreamClose\n"), std::string::npos) << loaded;
}

TEST(FilterLoader, FailuresSayWhy) {
    FilterLibrary lib;
    std::string error;
    EXPECT_FALSE(lib.Load(BuildPath("no-such-library.so"), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(lib.GetRtns(), nullptr);

    // A real shared library without VwGetRtns is not a filter.
    error.clear();
    EXPECT_FALSE(lib.Load(BuildPath("libquarnel.so"), &error));
    EXPECT_NE(error.find("VwGetRtns"), std::string::npos) << error;
    EXPECT_EQ(lib.GetRtns(), nullptr);
}

TEST(FilterLoader, TheDefaultLibraryLiesNextToTheProgram) {
    std::string path = FilterLibrary::DefaultPath();
    // This test program runs from WML_BUILD_DIR/tests.
    // By its SONAME, which the runtime package has without the -dev one.
    EXPECT_EQ(path, std::string(WML_BUILD_DIR) + "/tests/libwmlfilter.so.1");
}

} // namespace
