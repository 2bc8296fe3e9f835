/*
** command_line.cpp: parsing the host program's arguments.
**
** Every option is one row of kOptions: its name, the commands that accept
** it, what value it takes, and where it stores. One loop walks the
** arguments against that table, so adding an option is adding a row, and
** every option gets the same checks and the same error messages.
*/
#include "wmlhost/command_line.h"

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

/* The commands, as bits, so that an option can name those that accept it. */
enum : unsigned {
    FOR_TRACE = 1,
    FOR_TEXT = 2,
    FOR_HTML = 4,
    FOR_ALL = FOR_TRACE | FOR_TEXT | FOR_HTML,
};

const struct {
    const char* name;
    Command command;
    unsigned bit; /* 0 for help, which takes no options */
} kCommands[] = {
    {"trace", Command::TRACE, FOR_TRACE},
    {"text", Command::TEXT, FOR_TEXT},
    {"html", Command::HTML, FOR_HTML},
    {"help", Command::HELP, 0},
    {"--help", Command::HELP, 0},
    {"-h", Command::HELP, 0},
};

enum class Takes {
    NOTHING, /* a switch */
    NUMBER,  /* the next argument, a number in [low, high] */
    PATH,    /* the next argument, not empty */
};

struct Option {
    const char* name;
    unsigned commands; /* FOR_* bits */
    Takes takes;
    uint64_t low, high;
    /* Stores the option: number is the value of a NUMBER, path that of a PATH. */
    void (*store)(CommandLine* cl, uint64_t number, const std::string& path);
};

const Option kOptions[] = {
    {"--type", FOR_ALL, Takes::NUMBER, 0, 32767,
     [](CommandLine* cl, uint64_t number, const std::string&) {
         cl->typeGiven = true;
         cl->fileType = static_cast<int16_t>(number);
     }},
    {"--buffer-kb", FOR_TRACE, Takes::NUMBER, 1, 16384,
     [](CommandLine* cl, uint64_t number, const std::string&) { cl->bufferKb = static_cast<uint32_t>(number); }},
    {"--stop-every", FOR_ALL, Takes::NUMBER, 1, UINT32_MAX,
     [](CommandLine* cl, uint64_t number, const std::string&) { cl->stopEvery = static_cast<uint32_t>(number); }},
    {"--style", FOR_TEXT, Takes::NOTHING, 0, 0,
     [](CommandLine* cl, uint64_t, const std::string&) { cl->style = true; }},
    {"--utf8", FOR_ALL, Takes::NOTHING, 0, 0,
     [](CommandLine* cl, uint64_t, const std::string&) { cl->utf8 = Utf8Choice::ON; }},
    {"--no-utf8", FOR_ALL, Takes::NOTHING, 0, 0,
     [](CommandLine* cl, uint64_t, const std::string&) { cl->utf8 = Utf8Choice::OFF; }},
    {"--filter", FOR_ALL, Takes::PATH, 0, 0,
     [](CommandLine* cl, uint64_t, const std::string& path) { cl->filterPath = path; }},
    {"-o", FOR_HTML, Takes::PATH, 0, 0,
     [](CommandLine* cl, uint64_t, const std::string& path) { cl->outDir = path; }},
};

/* The option called name that the command accepts; null when there is none
** (an option of the other command counts as unknown). */
const Option* FindOption(const std::string& name, unsigned command) {
    for (const Option& o : kOptions)
        if (name == o.name && (o.commands & command) != 0) return &o;
    return nullptr;
}

} // namespace

const char* UsageText() {
    return "usage: wmlhost trace [--type ID] [--buffer-kb N] [--stop-every N] [--utf8|--no-utf8] [--filter PATH] FILE\n"
           "       wmlhost text [--type ID] [--style] [--stop-every N] [--utf8|--no-utf8] [--filter PATH] FILE...\n"
           "       wmlhost html [--type ID] [--stop-every N] [--utf8|--no-utf8] [--filter PATH] [-o DIR] FILE...\n";
}

bool ParseCommandLine(const std::vector<std::string>& args, CommandLine* out, std::string* error) {
    *out = CommandLine();
    if (args.empty()) {
        *error = "no command given";
        return false;
    }
    const std::string& command = args[0];
    unsigned commandBit = 0;
    bool known = false;
    for (const auto& c : kCommands)
        if (command == c.name) {
            out->command = c.command;
            commandBit = c.bit;
            known = true;
            break;
        }
    if (!known) {
        *error = "unknown command '" + command + "'";
        return false;
    }
    if (out->command == Command::HELP) return true;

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
        const Option* option = FindOption(a, commandBit);
        if (option == nullptr) {
            *error = "unknown option '" + a + "' for " + command;
            return false;
        }
        std::string value;
        if (option->takes != Takes::NOTHING) {
            if (i + 1 >= args.size()) {
                *error = "option " + a + " needs a value";
                return false;
            }
            value = args[++i];
        }
        uint64_t number = 0;
        if (option->takes == Takes::NUMBER && !ParseNumber(value, option->low, option->high, &number)) {
            *error = "option " + a + " takes a number from " + std::to_string(option->low) + " to " +
                     std::to_string(option->high) + ", not '" + value + "'";
            return false;
        }
        if (option->takes == Takes::PATH && value.empty()) {
            *error = "option " + a + " needs a path";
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
