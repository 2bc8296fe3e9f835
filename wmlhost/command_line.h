/*
** command_line.h: the host program's commands and options.
**
**   wmlhost trace [--type ID] [--buffer-kb N] [--stop-every N] [--utf8|--no-utf8] [--filter PATH] FILE
**   wmlhost text [--type ID] [--style] [--stop-every N] [--utf8|--no-utf8] [--filter PATH] FILE...
**   wmlhost html [--type ID] [--stop-every N] [--utf8|--no-utf8] [--filter PATH] [-o DIR] FILE...
**
** Options and files may come in any order; "--" ends the options.
*/
#ifndef WMLHOST_COMMAND_LINE_H
#define WMLHOST_COMMAND_LINE_H

#include <cstdint>
#include <string>
#include <vector>

enum class Command { TRACE, TEXT, HTML, HELP };

/* The filter's UTF-8 mode (ours): chosen per deck (text, html) or off (trace)
** unless an option forces it. The last of --utf8 and --no-utf8 wins. */
enum class Utf8Choice { AUTO, ON, OFF };

struct CommandLine {
    Command command = Command::HELP;
    bool typeGiven = false;
    int16_t fileType = 1151;  /* 0-32767 */
    uint32_t bufferKb = 2;    /* 1-16384 */
    uint32_t stopEvery = 0;   /* 1-4294967295 when given; 0 = no stops */
    bool style = false;
    Utf8Choice utf8 = Utf8Choice::AUTO;
    std::string filterPath;   /* empty: the library next to the program */
    std::string outDir;       /* html: where the pages go; empty: standard output */
    std::vector<std::string> files;
};

/* Parses the arguments after the program name. False with a one-line
** reason in *error. */
bool ParseCommandLine(const std::vector<std::string>& args, CommandLine* out, std::string* error);

/* The usage lines, each ending with a line feed. */
const char* UsageText();

#endif
