/*
** command_line.cpp: parsing the host program's arguments, and the help.
**
** Every command is one row of kCommands and every option one row of
** kOptions: its name, the commands that accept it, what value it takes,
** its line of help, and where it stores. One loop walks the arguments
** against those tables, so adding an option is adding a row: it gets the
** same checks, the same error messages and its line in every help text.
*/
#include "wmlhost/command_line.h"

#ifndef WML_VERSION
#  define WML_VERSION "unknown"
#endif

namespace {

/* A decimal number of digits only (no sign, no blanks) within [low, high]. */
bool ParseNumber(const std::string& text, uint64_t low, uint64_t high, uint64_t* value) {
    if (text.empty() || text.size() > 20) return false;
    uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        uint64_t digit = static_cast<uint64_t>(c - '0');
        if (v > (UINT64_MAX - digit) / 10) return false;
        v = v * 10 + digit;
    }
    if (v < low || v > high) return false;
    *value = v;
    return true;
}

/* A number of bytes: digits, then K, M or G (1024, 1024², 1024³) if any. */
bool ParseSize(const std::string& text, uint64_t low, uint64_t high, uint64_t* value) {
    std::string digits = text;
    unsigned shift = 0;
    if (!digits.empty()) {
        const char* units = "KMG";
        for (unsigned i = 0; i < 3; ++i)
            if (digits.back() == units[i] || digits.back() == units[i] - 'A' + 'a') shift = 10 * (i + 1);
        if (shift != 0) digits.pop_back();
    }
    uint64_t n = 0;
    if (!ParseNumber(digits, 0, UINT64_MAX >> shift, &n) || (n << shift) < low || (n << shift) > high) return false;
    *value = n << shift;
    return true;
}

/* The converting commands, as bits, so that an option can name those that
** accept it. */
enum : unsigned {
    FOR_TRACE = 1,
    FOR_TEXT = 2,
    FOR_HTML = 4,
    FOR_ALL = FOR_TRACE | FOR_TEXT | FOR_HTML,
};

struct CommandRow {
    const char* name;
    Command command;
    unsigned bit;         /* 0 for help and version, which take no options */
    const char* operands; /* what follows the options in its usage */
    const char* summary;  /* its line of help; null for a second name of the same */
};

const CommandRow kCommands[] = {
    {"trace", Command::TRACE, FOR_TRACE, "FILE", "Print the exact trace of the filter's calls for one deck"},
    {"text", Command::TEXT, FOR_TEXT, "FILE...", "Render decks as UTF-8 text, one after another"},
    {"html", Command::HTML, FOR_HTML, "FILE...", "Write decks as standalone web pages (several need -o DIR)"},
    {"help", Command::HELP, 0, "", nullptr},
    {"--help", Command::HELP, 0, "", nullptr},
    {"-h", Command::HELP, 0, "", nullptr},
    {"--version", Command::VERSION, 0, "", nullptr},
};

enum class Takes {
    NOTHING, /* a switch */
    NUMBER,  /* a value, a number in [low, high] */
    PATH,    /* a value, not empty */
    SIZE,    /* a value, a number of bytes in [low, high], maybe with K, M or G */
};

struct Option {
    const char* name;
    unsigned commands; /* FOR_* bits */
    Takes takes;
    uint64_t low, high;
    const char* value; /* the value's name in the help */
    const char* help;
    /* Stores the option: number is the value of a NUMBER, path that of a PATH. */
    void (*store)(CommandLine* cl, uint64_t number, const std::string& path);
};

const Option kOptions[] = {
    {"--type", FOR_ALL, Takes::NUMBER, 0, 32767, "ID",
     "Open as this file type (default: text and html read the declaration, trace 1151)",
     [](CommandLine* cl, uint64_t number, const std::string&) {
         cl->typeGiven = true;
         cl->fileType = static_cast<int16_t>(number);
     }},
    {"--buffer-kb", FOR_TRACE, Takes::NUMBER, 1, 16384, "N", "The filter's input buffer in kilobytes (2)",
     [](CommandLine* cl, uint64_t number, const std::string&) { cl->bufferKb = static_cast<uint32_t>(number); }},
    {"--stop-every", FOR_ALL, Takes::NUMBER, 1, UINT32_MAX, "N",
     "Stop the filter at every Nth paragraph or row break and resume",
     [](CommandLine* cl, uint64_t number, const std::string&) { cl->stopEvery = static_cast<uint32_t>(number); }},
    {"--style", FOR_TEXT, Takes::NOTHING, 0, 0, nullptr, "Mark *bold*, /italic/ and _underlined_ text",
     [](CommandLine* cl, uint64_t, const std::string&) { cl->style = true; }},
    {"--utf8", FOR_ALL, Takes::NOTHING, 0, 0, nullptr, "Read plain decks as UTF-8 (the filter's UTF-8 mode, ours)",
     [](CommandLine* cl, uint64_t, const std::string&) { cl->utf8 = Utf8Choice::ON; }},
    {"--no-utf8", FOR_ALL, Takes::NOTHING, 0, 0, nullptr,
     "Never the UTF-8 mode (by default text and html choose per deck, trace never)",
     [](CommandLine* cl, uint64_t, const std::string&) { cl->utf8 = Utf8Choice::OFF; }},
    {"--filter", FOR_ALL, Takes::PATH, 0, 0, "PATH",
     "Load this filter library (default: beside wmlhost, or where it was installed)",
     [](CommandLine* cl, uint64_t, const std::string& path) { cl->filterPath = path; }},
    {"--max-size", FOR_ALL, Takes::SIZE, 1, UINT64_MAX, "N",
     "Read no deck larger than N bytes; K, M, G: times 1024 (default 1G)",
     [](CommandLine* cl, uint64_t number, const std::string&) { cl->maxSize = number; }},
    {"-o", FOR_HTML, Takes::PATH, 0, 0, "DIR", "Write each page to DIR, with an index.html linking them all",
     [](CommandLine* cl, uint64_t, const std::string& path) { cl->outDir = path; }},
    {"--force", FOR_HTML, Takes::NOTHING, 0, 0, nullptr, "With -o: replace files already in DIR (never an input deck)",
     [](CommandLine* cl, uint64_t, const std::string&) { cl->force = true; }},
    {"--remote-images", FOR_HTML, Takes::NOTHING, 0, 0, nullptr,
     "Load http and https images (default: a link under the alt text, nothing fetched)",
     [](CommandLine* cl, uint64_t, const std::string&) { cl->remoteImages = true; }},
};

/* The option called name that the command accepts; null when there is none
** (an option of the other command counts as unknown). */
const Option* FindOption(const std::string& name, unsigned command) {
    for (const Option& o : kOptions)
        if (name == o.name && (o.commands & command) != 0) return &o;
    return nullptr;
}

const CommandRow* FindCommand(const std::string& name) {
    for (const CommandRow& c : kCommands)
        if (name == c.name) return &c;
    return nullptr;
}

const CommandRow& RowOf(Command command) {
    for (const CommandRow& c : kCommands)
        if (c.command == command) return c;
    return kCommands[0];
}

bool IsHelp(const std::string& a) { return a == "--help" || a == "-h"; }

std::string Padded(std::string text, size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text + ' ';
}

std::string OptionLabel(const Option& o) { return o.value != nullptr ? std::string(o.name) + " " + o.value : o.name; }

/* "usage: wmlhost text [--type ID] ... FILE...\n" */
std::string UsageLine(const CommandRow& c, const char* lead) {
    std::string line = std::string(lead) + "wmlhost " + c.name;
    for (const Option& o : kOptions)
        if ((o.commands & c.bit) != 0) line += " [" + OptionLabel(o) + "]";
    return line + " " + c.operands + "\n";
}

std::string CommandsOf(unsigned bits) {
    std::string names;
    for (const CommandRow& c : kCommands)
        if (c.bit != 0 && (bits & c.bit) != 0) names += names.empty() ? c.name : std::string(", ") + c.name;
    return names;
}

const char kExitStatus[] =
    "Exit status: 0 all converted; 1 a deck not converted, or an I/O error; 2 bad usage or no filter.\n";

} // namespace

std::string VersionText() { return "wmlhost " WML_VERSION "\n"; }

std::string ShownName(const std::string& file) { return file == "-" ? "standard input" : file; }

std::string UsageText(Command command) {
    std::string out;
    const char* lead = "usage: ";
    for (const CommandRow& c : kCommands) {
        if (c.bit == 0 || (command != Command::HELP && command != Command::VERSION && c.command != command)) continue;
        out += UsageLine(c, lead);
        lead = "       ";
    }
    return out + "Run 'wmlhost --help' for every command and option.\n";
}

std::string HelpText() {
    const size_t width = 18;
    std::string out = "usage: wmlhost COMMAND [OPTION]... FILE...\n"
                      "Loads the WML filter library as a document engine would and converts decks with it.\n"
                      "A FILE of - is standard input.\n\nCommands:\n";
    for (const CommandRow& c : kCommands)
        if (c.summary != nullptr) out += "  " + Padded(c.name, width) + c.summary + "\n";
    out += "\nOptions:\n";
    /* An option of every command says nothing more; the others name theirs. */
    for (const Option& o : kOptions)
        out += "  " + Padded(OptionLabel(o), width) + o.help +
               (o.commands == FOR_ALL ? std::string() : " (" + CommandsOf(o.commands) + " only)") + "\n";
    out += "  " + Padded("-h, --help", width) + "Show this help; after a command, that command's help\n";
    out += "  " + Padded("--version", width) + "Print the version\n\n";
    out += kExitStatus;
    return out + "More in the manual page: man wmlhost\n";
}

std::string CommandHelpText(Command command) {
    const size_t width = 18;
    const CommandRow& c = RowOf(command);
    std::string out = UsageLine(c, "usage: ");
    if (c.summary != nullptr) out += std::string(c.summary) + ".\n";
    out += "\n";
    for (const Option& o : kOptions)
        if ((o.commands & c.bit) != 0) out += "  " + Padded(OptionLabel(o), width) + o.help + "\n";
    out += "  " + Padded("-h, --help", width) + "Show this help\n\n";
    return out + kExitStatus;
}

bool ParseCommandLine(const std::vector<std::string>& args, CommandLine* out, std::string* error) {
    *out = CommandLine();
    if (args.empty()) {
        *error = "no command given";
        return false;
    }
    const std::string& command = args[0];
    const CommandRow* row = FindCommand(command);
    if (row == nullptr) {
        *error = "unknown command '" + command + "'";
        return false;
    }
    out->command = row->command;
    if (row->bit == 0) {
        if (args.size() > 1) {
            *error = command + " takes nothing after it";
            return false;
        }
        return true;
    }

    bool optionsEnded = false;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (optionsEnded || a.size() < 2 || a[0] != '-') {
            out->files.push_back(a);
            continue;
        }
        if (a == "--") {
            optionsEnded = true;
            continue;
        }
        if (IsHelp(a)) {
            out->help = true;
            return true;
        }
        /* --name=value is --name value. */
        std::string name = a;
        bool inlineValue = false;
        std::string value;
        size_t eq = a.find('=');
        if (a.compare(0, 2, "--") == 0 && eq != std::string::npos) {
            name = a.substr(0, eq);
            value = a.substr(eq + 1);
            inlineValue = true;
        }
        const Option* option = FindOption(name, row->bit);
        if (option == nullptr) {
            *error = "unknown option '" + name + "' for " + command;
            return false;
        }
        if (option->takes == Takes::NOTHING && inlineValue) {
            *error = "option " + name + " takes no value";
            return false;
        }
        if (option->takes != Takes::NOTHING && !inlineValue) {
            if (i + 1 >= args.size()) {
                *error = "option " + name + " needs a value";
                return false;
            }
            value = args[++i];
        }
        uint64_t number = 0;
        if (option->takes == Takes::NUMBER && !ParseNumber(value, option->low, option->high, &number)) {
            *error = "option " + name + " takes a number from " + std::to_string(option->low) + " to " +
                     std::to_string(option->high) + ", not '" + value + "'";
            return false;
        }
        if (option->takes == Takes::SIZE && !ParseSize(value, option->low, option->high, &number)) {
            *error = "option " + name + " takes a number of bytes (with K, M or G if you like), not '" + value + "'";
            return false;
        }
        if (option->takes == Takes::PATH && value.empty()) {
            *error = "option " + name + " needs a path";
            return false;
        }
        option->store(out, number, value);
    }
    if (out->files.empty()) {
        *error = "no file given";
        return false;
    }
    if (out->command == Command::TRACE && out->files.size() > 1) {
        *error = "trace reads one file, not " + std::to_string(out->files.size());
        return false;
    }
    if (out->command == Command::HTML && out->outDir.empty() && out->files.size() > 1) {
        *error = "html writes one page to standard output; give -o DIR for " + std::to_string(out->files.size()) +
                 " files";
        return false;
    }
    return true;
}
