// The width of the terminal the output goes to: a pseudo-terminal says the
// width it was given; a pipe or a file is no terminal.
#include <gtest/gtest.h>

#include <pty.h>
#include <unistd.h>

#include <cstdio>

#include "wmlhost/platform/platform.h"

namespace {

TEST(TerminalColumns, ATerminalSaysItsWidthAPipeOrAFileNone) {
    for (unsigned short columns : {40, 123}) {
        int master = -1, slave = -1;
        struct winsize size = {};
        size.ws_col = columns;
        size.ws_row = 24;
        ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, &size), 0);
        std::FILE* f = fdopen(slave, "w");
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(platform::TerminalColumns(f), columns);
        std::fclose(f);
        close(master);
    }
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    std::FILE* w = fdopen(p[1], "w");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(platform::TerminalColumns(w), 0u);
    std::fclose(w);
    close(p[0]);
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(platform::TerminalColumns(file), 0u);
    std::fclose(file);
}

} // namespace
