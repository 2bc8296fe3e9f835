/*
** command_line.h: the host program's commands and options.
**
**   wmlhost trace [OPTION]... FILE
**   wmlhost text [OPTION]... FILE...
**   wmlhost html [OPTION]... FILE...
**   wmlhost --help | -h | help,  wmlhost COMMAND --help,  wmlhost --version
**
** The arguments are read by getopt_long, so they behave as in the other
** tools on the system: options and files may come in any order; "--" ends
** the options; a long option's value may follow it as the next argument or
** after "=" (--type 1158, --type=1158), a short one's also be joined to it
** (-oDIR, -j4); a long option may be shortened to any prefix that names no
** other (--out DIR). A FILE of "-" is standard input. The help texts are
** made from the same tables the parser walks, so they always list every
** command and option, and they are kept within 80 columns.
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
/* The filter's actions mode (ours) likewise: AUTO is on for text and html,
** off for a trace. */
enum class ActionsChoice { AUTO, ON, OFF };

struct CommandLine {
    Command command = Command::HELP;
    bool help = false; /* COMMAND --help: that command's help, nothing else */
    bool typeGiven = false;
    int16_t fileType = 1151; /* 0-32767 */
    uint32_t bufferKb = 2;   /* 1-16384 */
    uint32_t stopEvery = 0;  /* 1-4294967295 when given; 0 = no stops */
    bool style = false;
    bool widthGiven = false; /* text: otherwise the terminal's width, or 80 */
    uint32_t width = 80;     /* text: 0-10000 columns; 0 = no wrapping */
    Utf8Choice utf8 = Utf8Choice::AUTO;
    /* The filter's actions mode (ours): on for text and html, off for a
    ** trace, unless an option says otherwise; the last of --actions and
    ** --no-actions wins. */
    ActionsChoice actions = ActionsChoice::AUTO;
    /* trace: ask for paragraphs' wrap modes (ours; text and html always do) */
    bool wrapModes = false;
    std::string filterPath;               /* empty: the library next to the program */
    std::string outDir;                   /* text, html: where the files go; empty: standard output */
    bool force = false;                   /* with -o: replace files that were there */
    uint64_t maxSize = uint64_t(1) << 30; /* bytes a deck may have (a pipe's are copied to a file first) */
    bool remoteImages = false;            /* html: pages load http and https images */
    bool verbose = false;                 /* text, html: say how each deck's encoding was chosen */
    unsigned jobs = 0;                    /* text, html: decks converted at once; 0: one per core */
    bool recursive = false;               /* text, html: a directory stands for the .wml files under it */
    std::vector<std::string> files;
};

/* Parses the arguments after the program name. False with a one-line
** reason in *error (and out->command set when the command was known); a
** mistyped command or option gets the nearest one suggested. */
bool ParseCommandLine(const std::vector<std::string>& args, CommandLine* out, std::string* error);

/* The file type --type names by value: a number from 0 to 32767, or an
** encoding name that selects one of the eleven file types (any case:
** "windows-1251" is 1157). False for anything else. */
bool ParseFileType(const std::string& value, int16_t* type);

/* wmlhost --help: every command and every option, and the file types with
** the encoding names that select them. */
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
