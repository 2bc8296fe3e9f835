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
    // 4294967295 is 2^32 - 1, which a signed 32-bit value could not hold, so this also shows that
    // the number is read in a wide enough type.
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

    // Options may stand between and after the file names, and the files keep their order. The bare
    // "--" ends the options, which is why the last argument is taken as a file although it begins
    // with two hyphens.
    ASSERT_TRUE(ParseCommandLine({"text", "a.wml", "--style", "b.wml", "--", "--odd-name.wml"}, &cl, &error));
    EXPECT_EQ(cl.command, Command::TEXT);
    EXPECT_TRUE(cl.style);
    // cl still holds the trace command's values from the parse above, so these lines show that
    // each parse starts again from the defaults: 1151 instead of 1162, 2 instead of 16384, 0
    // instead of 4294967295.
    EXPECT_FALSE(cl.typeGiven);
    EXPECT_EQ(cl.fileType, 1151);
    EXPECT_EQ(cl.bufferKb, 2u);
    EXPECT_EQ(cl.stopEvery, 0u);
    EXPECT_EQ(cl.files, (std::vector<std::string>{"a.wml", "b.wml", "--odd-name.wml"}));
    EXPECT_FALSE(cl.widthGiven);
    // Both ends of the allowed range. Since 0 is a valid width, it cannot stand for "not given",
    // and widthGiven has to tell the two apart.
    for (const char* width : {"0", "10000"}) {
        ASSERT_TRUE(ParseCommandLine({"text", "--width", width, "a.wml"}, &cl, &error)) << error;
        EXPECT_TRUE(cl.widthGiven);
        EXPECT_EQ(std::to_string(cl.width), width);
    }

    ASSERT_TRUE(ParseCommandLine({"html", "-o", "out", "--type", "1158", "--stop-every", "3", "a.wml", "b.wml"}, &cl,
                                 &error))
        << error;
    EXPECT_EQ(cl.command, Command::HTML);
    EXPECT_EQ(cl.outDir, "out");
    EXPECT_EQ(cl.fileType, 1158);
    EXPECT_EQ(cl.stopEvery, 3u);
    EXPECT_EQ(cl.files, (std::vector<std::string>{"a.wml", "b.wml"}));
    // A single page needs no -o, and outDir is empty again although the parse before had set it to
    // "out". With neither actions switch given, the choice stays AUTO.
    ASSERT_TRUE(ParseCommandLine({"html", "--utf8", "a.wml"}, &cl, &error)) << error;
    EXPECT_TRUE(cl.outDir.empty());
    EXPECT_EQ(cl.utf8, Utf8Choice::ON);
    EXPECT_EQ(cl.actions, ActionsChoice::AUTO);
    // The last of --actions and --no-actions wins.
    ASSERT_TRUE(ParseCommandLine({"trace", "--no-actions", "--actions", "a.wml"}, &cl, &error)) << error;
    EXPECT_EQ(cl.actions, ActionsChoice::ON);
    ASSERT_TRUE(ParseCommandLine({"text", "--actions", "--no-actions", "a.wml"}, &cl, &error)) << error;
    EXPECT_EQ(cl.actions, ActionsChoice::OFF);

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
        // Without the help option this line would fail twice, for the unknown --bogus and for the
        // lack of a file. The command stays TEXT, with help as a separate flag, so that the caller
        // can tell which command's help is wanted.
        ASSERT_TRUE(ParseCommandLine({"text", "--style", help, "--bogus"}, &cl, &error)) << error;
        EXPECT_EQ(cl.command, Command::TEXT);
        EXPECT_TRUE(cl.help);
    }
    // The help shows every command and every option, a line each, and a
    // command's help only its own options.
    std::string all = HelpText();
    // The leading line feed and two blanks make an entry match only at the start of a line, and
    // the blank at the end keeps it from matching a longer name. The two encoding names have
    // neither and may stand anywhere.
    for (const char* line : {"\n  trace ",
                             "\n  text ",
                             "\n  html ",
                             "\n  --type ID ",
                             "\n  --buffer-kb N ",
                             "\n  --stop-every N ",
                             "\n  --style ",
                             "\n  --width N ",
                             "\n  --utf8 ",
                             "\n  --no-utf8 ",
                             "\n  --actions ",
                             "\n  --no-actions ",
                             "\n  --filter PATH ",
                             "\n  --max-size N ",
                             "\n  -o, --output DIR ",
                             "\n  -j, --jobs N ",
                             "\n  -r, --recursive ",
                             "\n  -v, --verbose ",
                             "\n  -h, --help ",
                             "\n  --version ",
                             "\n  1157 ",
                             "windows-1251",
                             "\n  1158 ",
                             "koi8-r"})
        EXPECT_NE(all.find(line), std::string::npos) << line << "\n" << all;
    std::string text = CommandHelpText(Command::TEXT);
    // rfind with position 0 can match only at the very start, so this checks how the text begins.
    EXPECT_EQ(text.rfind("usage: wmlhost text [--type ID] [--stop-every N] [--style] ", 0), 0u) << text;
    EXPECT_NE(text.find("\n  --style "), std::string::npos);
    // --buffer-kb belongs to trace, so the help for text must leave it out.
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
    // Without the option the limit is 2^30 bytes, the same as 1G.
    EXPECT_EQ(cl.maxSize, uint64_t(1) << 30);
}

TEST(CommandLine, BadArgumentsAreRefusedWithAReason) {
    // Several rows sit just past a limit that another test accepts, such as width 10001 after
    // 10000. The rows with -1, a leading blank or trailing letters matter because the C library's
    // number functions would take them in whole or in part. 17179869184G is 2^34 * 2^30 = 2^64,
    // which would wrap to 0 in 64 bits, so the overflow has to be noticed and not just the product
    // compared.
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
        {"trace", "-o", "out", "a"}, // text and html only
        {"trace", "-j", "2", "a"},
        {"text", "-j", "0", "a"},
        {"text", "-j1x", "a"},
        {"text", "--type", "iso-8859-1", "a"}, // a name the filter knows, of no file type's encoding
        {"text", "--type", "", "a"},
        {"text", "--s", "a"}, // --stop-every or --style
        {"text", "--max-size", "0", "a"},
        {"text", "--max-size", "1T", "a"},
        {"text", "--max-size", "K", "a"},
        {"text", "--max-size", "1KB", "a"},
        {"text", "--max-size", "-1", "a"},
        {"text", "--max-size", "16777216T", "a"},
        {"text", "--max-size", "17179869184G", "a"}, // 2^64: one past the largest
        {"text", "--width", "10001", "a"},
        {"text", "--width", "-1", "a"},
        {"html", "--width", "80", "a"}, // text only
        {"trace", "--width", "80", "a"},
    };
    for (const auto& args : bad) {
        CommandLine cl;
        std::string error;
        std::string shown;
        // The brackets make empty arguments and blanks visible in a failure message: an empty
        // filter path shows as " [text] [--filter] [] [a]".
        for (const std::string& a : args) shown += " [" + a + "]";
        EXPECT_FALSE(ParseCommandLine(args, &cl, &error)) << shown;
        EXPECT_FALSE(error.empty()) << shown;
        // The reason must fit on one line, so a line feed anywhere in it fails the row.
        EXPECT_EQ(error.find('\n'), std::string::npos) << shown;
    }
}

// The spellings getopt_long allows all mean the same.
TEST(CommandLine, EverySpellingOfAnOptionMeansTheSame) {
    // A long option may be shortened as long as only one option of that command begins that way:
    // --o is enough for --output, while --s is refused in another test because it fits two. In
    // -rvj2 the switches r and v take no value, so j gets the rest, 2. A jobs value of 0 means the
    // option was absent, since -j 0 itself is refused. The type may be a number or an encoding
    // name, and the aliases windows-1251 and CP1251 both give 1157.
    const struct {
        std::vector<std::string> args;
        std::string outDir;
        unsigned jobs;
        int16_t type;
    } cases[] = {
        {{"html", "-o", "D", "a"}, "D", 0, 1151},
        {{"html", "-oD", "a"}, "D", 0, 1151},
        {{"html", "--output=D", "a"}, "D", 0, 1151},
        {{"html", "--output", "D", "a"}, "D", 0, 1151},
        {{"html", "--out=D", "a"}, "D", 0, 1151},
        {{"text", "a", "--o", "D"}, "D", 0, 1151},
        {{"text", "-j4", "a"}, "", 4, 1151},
        {{"text", "-j", "4", "a"}, "", 4, 1151},
        {{"text", "--jobs=4", "a"}, "", 4, 1151},
        {{"text", "--jo", "4", "a"}, "", 4, 1151},
        {{"text", "-rvj2", "-oD", "a"}, "D", 2, 1151}, // switches bundled, the last taking a value
        {{"trace", "--type", "1157", "a"}, "", 0, 1157},
        {{"trace", "--type=windows-1251", "a"}, "", 0, 1157},
        {{"trace", "--ty", "CP1251", "a"}, "", 0, 1157},
        {{"text", "--type", "KOI8-R", "a"}, "", 0, 1158},
        {{"text", "--type", "Shift_JIS", "a"}, "", 0, 1160},
        {{"html", "--type", "euc-kr", "a"}, "", 0, 1162},
        {{"html", "--type", "us-ascii", "a"}, "", 0, 1151},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const std::string& a : c.args) shown += " [" + a + "]";
        CommandLine cl;
        std::string error;
        // ASSERT ends the whole test at the first refused row, because the fields checked below
        // mean nothing after a failed parse.
        ASSERT_TRUE(ParseCommandLine(c.args, &cl, &error)) << shown << ": " << error;
        EXPECT_EQ(cl.outDir, c.outDir) << shown;
        EXPECT_EQ(cl.jobs, c.jobs) << shown;
        EXPECT_EQ(cl.fileType, c.type) << shown;
        EXPECT_EQ(cl.files, std::vector<std::string>{"a"}) << shown;
    }
    // The table has no columns for switches, so the bundled form is parsed once more to see that r
    // and v took effect as well as j.
    CommandLine cl;
    std::string error;
    ASSERT_TRUE(ParseCommandLine({"text", "-rvj2", "a"}, &cl, &error)) << error;
    EXPECT_TRUE(cl.recursive);
    EXPECT_TRUE(cl.verbose);
}

// A typo gets the nearest command, option or encoding name; what is far
// from all gets none, and what belongs elsewhere says where.
TEST(CommandLine, MistakesAreExplained) {
    // Each said is a part of the message, not all of it, so the text around it may change without
    // breaking the row. The name quoted back is the option as typed but without its value:
    // --max-szie=1K is reported as '--max-szie'.
    const struct {
        std::vector<std::string> args;
        const char* said;
    } cases[] = {
        {{"txet", "a"}, "unknown command 'txet' (did you mean text?)"},
        {{"htm", "a"}, "unknown command 'htm' (did you mean html?)"},
        {{"frobnicate", "a"}, "unknown command 'frobnicate'"},
        {{"text", "--stlye", "a"}, "unknown option '--stlye' for text (did you mean --style?)"},
        {{"text", "--max-szie=1K", "a"}, "unknown option '--max-szie' for text (did you mean --max-size?)"},
        {{"text", "--colour", "a"}, "unknown option '--colour' for text"},
        {{"text", "--s", "a"}, "option '--s' is ambiguous: --stop-every, --style"},
        {{"html", "--style", "a"}, "option --style is for text only"},
        {{"trace", "-o", "D", "a"}, "option -o is for text, html only"},
        {{"text", "-x", "a"}, "unknown option '-x' for text"},
        {{"text", "--style=yes", "a"}, "option --style takes no value"},
        {{"text", "a", "--output"}, "option --output needs a value"},
        {{"text", "a", "-o"}, "option -o needs a value"},
        {{"text", "-j", "none", "a"}, "option -j takes a number from 1 to 1024, not 'none'"},
        {{"text", "--type", "koi9-r", "a"}, "not 'koi9-r' (did you mean koi8-r?)"},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const std::string& a : c.args) shown += " [" + a + "]";
        CommandLine cl;
        std::string error;
        EXPECT_FALSE(ParseCommandLine(c.args, &cl, &error)) << shown;
        EXPECT_NE(error.find(c.said), std::string::npos) << shown << ": " << error;
        // Finding the expected part does not rule out more text after it: "unknown option
        // '--colour' for text" would also be found in a message that went on with a suggestion.
        // Rows that expect no suggestion therefore check for its absence.
        if (std::string(c.said).find("did you mean") == std::string::npos) {
            EXPECT_EQ(error.find("did you mean"), std::string::npos) << shown << ": " << error;
        }
    }
}

// Every help and usage text fits a terminal of 80 columns.
TEST(CommandLine, HelpFitsEightyColumns) {
    // Each text is paired with a label, which names it in the failure messages below.
    std::vector<std::pair<std::string, std::string>> texts = {{"--help", HelpText()},
                                                              {"usage", UsageText(Command::HELP)}};
    for (Command c : {Command::TRACE, Command::TEXT, Command::HTML}) {
        texts.emplace_back("command help", CommandHelpText(c));
        texts.emplace_back("command usage", UsageText(c));
    }
    for (const auto& [what, text] : texts) {
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            // This has to be an ASSERT. With no line feed found, end is npos, and end + 1 would
            // wrap to 0 and start the loop over without end.
            ASSERT_NE(end, std::string::npos) << what << " ends without a line feed";
            // The line feed is not counted, so a line of exactly 80 bytes passes. EXPECT lets the
            // loop go on and report every line that is too long.
            EXPECT_LE(end - start, 80u) << what << ": " << text.substr(start, end - start);
            start = end + 1;
        }
    }
}

} // namespace
