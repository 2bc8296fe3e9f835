// Parsing the host program's arguments: what each option sets, the ranges
// of the numbers, and which options belong to which command.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "wmlhost/command_line.h"

namespace {

TEST(CommandLine, OptionsSetTheirFields) {
    CommandLine cl;
    std::string error;
    ASSERT_TRUE(ParseCommandLine({"trace", "--type", "1162", "--buffer-kb", "16384", "--stop-every", "4294967295",
                                  "--filter", "/x/lib.so", "deck.wml"},
                                 &cl, &error))
        << error;
    EXPECT_EQ(cl.command, Command::TRACE);
    EXPECT_TRUE(cl.typeGiven);
    EXPECT_EQ(cl.fileType, 1162);
    EXPECT_EQ(cl.bufferKb, 16384u);
    EXPECT_EQ(cl.stopEvery, 4294967295u);
    EXPECT_EQ(cl.filterPath, "/x/lib.so");
    EXPECT_EQ(cl.files, std::vector<std::string>{"deck.wml"});

    ASSERT_TRUE(ParseCommandLine({"text", "a.wml", "--style", "b.wml", "--", "--odd-name.wml"}, &cl, &error));
    EXPECT_EQ(cl.command, Command::TEXT);
    EXPECT_TRUE(cl.style);
    EXPECT_FALSE(cl.typeGiven);
    EXPECT_EQ(cl.fileType, 1151);
    EXPECT_EQ(cl.bufferKb, 2u);
    EXPECT_EQ(cl.stopEvery, 0u);
    EXPECT_EQ(cl.files, (std::vector<std::string>{"a.wml", "b.wml", "--odd-name.wml"}));

    ASSERT_TRUE(ParseCommandLine({"html", "-o", "out", "--type", "1158", "--stop-every", "3", "a.wml", "b.wml"}, &cl,
                                 &error))
        << error;
    EXPECT_EQ(cl.command, Command::HTML);
    EXPECT_EQ(cl.outDir, "out");
    EXPECT_EQ(cl.fileType, 1158);
    EXPECT_EQ(cl.stopEvery, 3u);
    EXPECT_EQ(cl.files, (std::vector<std::string>{"a.wml", "b.wml"}));
    ASSERT_TRUE(ParseCommandLine({"html", "--utf8", "a.wml"}, &cl, &error)) << error;
    EXPECT_TRUE(cl.outDir.empty());
    EXPECT_EQ(cl.utf8, Utf8Choice::ON);

    // A lone "-" is a file name (standard input), and so is "0".
    ASSERT_TRUE(ParseCommandLine({"text", "--type", "0", "-"}, &cl, &error));
    EXPECT_EQ(cl.fileType, 0);
    EXPECT_EQ(cl.files, std::vector<std::string>{"-"});

    // --name=value is --name value; the value may itself hold "=".
    ASSERT_TRUE(ParseCommandLine({"trace", "--type=1158", "--stop-every=3", "--filter=/a=b/lib.so", "d"}, &cl, &error))
        << error;
    EXPECT_EQ(cl.fileType, 1158);
    EXPECT_EQ(cl.stopEvery, 3u);
    EXPECT_EQ(cl.filterPath, "/a=b/lib.so");
}

TEST(CommandLine, HelpAndVersion) {
    CommandLine cl;
    std::string error;
    for (const char* help : {"help", "--help", "-h"}) {
        ASSERT_TRUE(ParseCommandLine({help}, &cl, &error)) << help;
        EXPECT_EQ(cl.command, Command::HELP);
    }
    ASSERT_TRUE(ParseCommandLine({"--version"}, &cl, &error));
    EXPECT_EQ(cl.command, Command::VERSION);
    // A command's help needs no file and outranks what follows it.
    for (const char* help : {"--help", "-h"}) {
        ASSERT_TRUE(ParseCommandLine({"text", "--style", help, "--bogus"}, &cl, &error)) << error;
        EXPECT_EQ(cl.command, Command::TEXT);
        EXPECT_TRUE(cl.help);
    }
    // The help shows every command and every option, a line each, and a
    // command's help only its own options.
    std::string all = HelpText();
    for (const char* line :
         {"\n  trace ", "\n  text ", "\n  html ", "\n  --type ID ", "\n  --buffer-kb N ", "\n  --stop-every N ",
          "\n  --style ", "\n  --utf8 ", "\n  --no-utf8 ", "\n  --filter PATH ", "\n  --max-size N ", "\n  -o DIR ",
          "\n  -h, --help ", "\n  --version "})
        EXPECT_NE(all.find(line), std::string::npos) << line << "\n" << all;
    std::string text = CommandHelpText(Command::TEXT);
    EXPECT_EQ(
        text.rfind("usage: wmlhost text [--type ID] [--stop-every N] [--style] [--utf8] [--no-utf8] [--filter PATH] "
                   "[--max-size N] FILE...\n",
                   0),
        0u)
        << text;
    EXPECT_NE(text.find("\n  --style "), std::string::npos);
    EXPECT_EQ(text.find("--buffer-kb"), std::string::npos);
    EXPECT_EQ(VersionText(), "wmlhost 1.0.0\n");
}

TEST(CommandLine, MaxSizeTakesBytesOrKMG) {
    const struct {
        const char* value;
        uint64_t bytes;
    } cases[] = {
        {"1", 1},
        {"1000", 1000},
        {"64K", 65536},
        {"64k", 65536},
        {"3M", 3u << 20},
        {"2g", uint64_t(2) << 30},
        {"17179869183G", UINT64_MAX - (uint64_t(1) << 30) + 1},
        {"18446744073709551615", UINT64_MAX},
    };
    for (const auto& c : cases) {
        CommandLine cl;
        std::string error;
        ASSERT_TRUE(ParseCommandLine({"trace", std::string("--max-size=") + c.value, "a"}, &cl, &error)) << error;
        EXPECT_EQ(cl.maxSize, c.bytes) << c.value;
    }
    CommandLine cl;
    std::string error;
    ASSERT_TRUE(ParseCommandLine({"html", "a"}, &cl, &error));
    EXPECT_EQ(cl.maxSize, uint64_t(1) << 30);
}

TEST(CommandLine, BadArgumentsAreRefusedWithAReason) {
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"trace"},
        {"text"},
        {"trace", "a", "b"},
        {"text", "--buffer-kb", "2", "a"}, // trace only
        {"trace", "--style", "a"},         // text only
        {"text", "--type", "1151x", "a"},
        {"text", "--type", " 1151", "a"},
        {"text", "--stop-every", "0", "a"},
        {"text", "--filter", "", "a"},
        {"text", "-x", "a"},
        {"text", "a", "--stop-every"},
        {"text", "--style=yes", "a"}, // a switch takes no value
        {"text", "--stop-every=", "a"},
        {"text", "--bogus=1", "a"},
        {"--help", "text"},
        {"--version", "x"},
        {"html"},
        {"html", "a", "b"}, // several pages need -o DIR
        {"html", "-o", "", "a"},
        {"html", "-o"},
        {"html", "--style", "a"}, // text only
        {"html", "--buffer-kb", "2", "a"},
        {"text", "-o", "out", "a"}, // html only
        {"text", "--max-size", "0", "a"},
        {"text", "--max-size", "1T", "a"},
        {"text", "--max-size", "K", "a"},
        {"text", "--max-size", "1KB", "a"},
        {"text", "--max-size", "-1", "a"},
        {"text", "--max-size", "16777216T", "a"},
        {"text", "--max-size", "17179869184G", "a"}, // 2^64: one past the largest
    };
    for (const auto& args : bad) {
        CommandLine cl;
        std::string error;
        std::string shown;
        for (const std::string& a : args) shown += " [" + a + "]";
        EXPECT_FALSE(ParseCommandLine(args, &cl, &error)) << shown;
        EXPECT_FALSE(error.empty()) << shown;
        EXPECT_EQ(error.find('\n'), std::string::npos) << shown;
    }
}

} // namespace
