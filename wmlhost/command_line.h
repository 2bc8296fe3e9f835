/*
** command_line.h: the host program's commands and options.
**
**   wmlhost trace [--type ID] [--buffer-kb N] [--stop-every N] [--utf8] [--no-utf8] [--filter PATH] [--max-size N] FILE
**   wmlhost text [--type ID] [--stop-every N] [--style] [--utf8] [--no-utf8] [--filter PATH] [--max-size N] FILE...
**   wmlhost html [--type ID] [--stop-every N] [--utf8] [--no-utf8] [--filter PATH] [--max-size N] [-o DIR] [--force]
**                [--remote-images] FILE...
**   wmlhost --help | -h | help,  wmlhost COMMAND --help,  wmlhost --version
**
** Options and files may come in any order; "--" ends the options; an
** option's value may follow it as the next argument or after "=" (--type
** 1158, --type=1158). A FILE of "-" is standard input. The help texts are
** made from the same tables the parser walks, so they always list every
** command and option.
*/
#ifndef WMLHOST_COMMAND_LINE_H
#define WMLHOST_COMMAND_LINE_H

#include <cstdint>
#include <string>
#include <vector>

enum class Command { TRACE, TEXT, HTML, HELP, VERSION };

/* The filter's UTF-8 mode (ours): chosen per deck (text, html) or off (trace)
** unless an option forces it. The last of --utf8 and --no-utf8 wins. */
enum class Utf8Choice { AUTO, ON, OFF };

struct CommandLine {
    Command command = Command::HELP;
    bool help = false; /* COMMAND --help: that command's help, nothing else */
    bool typeGiven = false;
    int16_t fileType = 1151; /* 0-32767 */
    uint32_t bufferKb = 2;   /* 1-16384 */
    uint32_t stopEvery = 0;  /* 1-4294967295 when given; 0 = no stops */
    bool style = false;
    Utf8Choice utf8 = Utf8Choice::AUTO;
    std::string filterPath;               /* empty: the library next to the program */
    std::string outDir;                   /* html: where the pages go; empty: standard output */
    bool force = false;                   /* html -o: replace files that were there */
    uint64_t maxSize = uint64_t(1) << 30; /* bytes a deck may have (a pipe's are copied to a file first) */
    bool remoteImages = false;            /* html: pages load http and https images */
    std::vector<std::string> files;
};

/* Parses the arguments after the program name. False with a one-line
** reason in *error (and out->command set when the command was known). */
bool ParseCommandLine(const std::vector<std::string>& args, CommandLine* out, std::string* error);

/* wmlhost --help: every command and every option, one line each. */
std::string HelpText();
/* wmlhost COMMAND --help: the command's usage and its options. */
std::string CommandHelpText(Command command);
/* After a usage error: the usage line of the command (or of every command
** for HELP), and where the help is. */
std::string UsageText(Command command);
/* wmlhost --version */
std::string VersionText();

/* The name a file is shown by in headings ("standard input" for "-"). */
std::string ShownName(const std::string& file);

#endif
