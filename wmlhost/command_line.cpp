/*
** command_line.cpp: parsing the host program's arguments, and the help.
**
** Every command is one row of kCommands and every option one row of
** kOptions: its name, the commands that accept it, what value it takes,
** its line of help, where it stores, and its one-letter form if it has
** one. getopt_long walks the arguments against the command's rows, so
** adding an option is adding a row: it gets the same checks, the same
** error messages and its line in every help text.
*/
#include "wmlhost/command_line.h"

#include <getopt.h>

#include <algorithm>

#include "host/file_types.h"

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
    FOR_FILES = FOR_TEXT | FOR_HTML, /* the commands that convert several decks */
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
    NOTHING,   /* a switch */
    NUMBER,    /* a value, a number in [low, high] */
    PATH,      /* a value, not empty */
    SIZE,      /* a value, a number of bytes in [low, high], maybe with K, M or G */
    FILE_TYPE, /* a value, a file type's number or an encoding name (ParseFileType) */
};

struct Option {
    const char* name;  /* the long name, with its dashes */
    unsigned commands; /* FOR_* bits */
    Takes takes;
    uint64_t low, high;
    const char* value; /* the value's name in the help */
    const char* help;
    /* Stores the option: number is the value of a NUMBER, SIZE or
    ** FILE_TYPE, path that of a PATH. */
    void (*store)(CommandLine* cl, uint64_t number, const std::string& path);
    char letter = 0; /* its one-letter form, if it has one: -o */
};

const Option kOptions[] = {
    {"--type", FOR_ALL, Takes::FILE_TYPE, 0, 32767, "ID",
     "Open as this file type, by number or encoding name (listed below; default: text and html read the "
     "declaration or guess, trace 1151)",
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
    {"--width", FOR_TEXT, Takes::NUMBER, 0, 10000, "N",
     "Wrap at N columns, 0: never (default: the terminal's width, else 80)",
     [](CommandLine* cl, uint64_t number, const std::string&) {
         cl->widthGiven = true;
         cl->width = static_cast<uint32_t>(number);
     }},
    {"--utf8", FOR_ALL, Takes::NOTHING, 0, 0, nullptr, "Read plain decks as UTF-8 (the filter's UTF-8 mode, ours)",
     [](CommandLine* cl, uint64_t, const std::string&) { cl->utf8 = Utf8Choice::ON; }},
    {"--no-utf8", FOR_ALL, Takes::NOTHING, 0, 0, nullptr,
     "Never the UTF-8 mode (by default text and html choose per deck, trace never)",
     [](CommandLine* cl, uint64_t, const std::string&) { cl->utf8 = Utf8Choice::OFF; }},
    {"--actions", FOR_ALL, Takes::NOTHING, 0, 0, nullptr,
     "Show what decks do: soft keys, anchors, fields, timers (ours; default for text and html)",
     [](CommandLine* cl, uint64_t, const std::string&) { cl->actions = ActionsChoice::ON; }},
    {"--no-actions", FOR_ALL, Takes::NOTHING, 0, 0, nullptr, "Without the actions mode (the default for trace)",
     [](CommandLine* cl, uint64_t, const std::string&) { cl->actions = ActionsChoice::OFF; }},
    {"--wrap-modes", FOR_TRACE, Takes::NOTHING, 0, 0, nullptr,
     "Ask for paragraphs' wrap modes (ours; text and html always do)",
     [](CommandLine* cl, uint64_t, const std::string&) { cl->wrapModes = true; }},
    {"--filter", FOR_ALL, Takes::PATH, 0, 0, "PATH",
     "Load this filter library (default: beside wmlhost, or where it was installed)",
     [](CommandLine* cl, uint64_t, const std::string& path) { cl->filterPath = path; }},
    {"--max-size", FOR_ALL, Takes::SIZE, 1, UINT64_MAX, "N",
     "Read no deck larger than N bytes; K, M, G: times 1024 (default 1G)",
     [](CommandLine* cl, uint64_t number, const std::string&) { cl->maxSize = number; }},
    {"--output", FOR_FILES, Takes::PATH, 0, 0, "DIR",
     "Write each deck to its own file in DIR (html: with an index.html linking them all)",
     [](CommandLine* cl, uint64_t, const std::string& path) { cl->outDir = path; }, 'o'},
    {"--force", FOR_FILES, Takes::NOTHING, 0, 0, nullptr, "With -o: replace files already in DIR (never an input deck)",
     [](CommandLine* cl, uint64_t, const std::string&) { cl->force = true; }},
    {"--recursive", FOR_FILES, Takes::NOTHING, 0, 0, nullptr,
     "A directory stands for every .wml file under it; -o DIR mirrors its tree",
     [](CommandLine* cl, uint64_t, const std::string&) { cl->recursive = true; }, 'r'},
    {"--jobs", FOR_FILES, Takes::NUMBER, 1, 1024, "N",
     "Convert N decks at a time (default: one per core); the output keeps the order",
     [](CommandLine* cl, uint64_t number, const std::string&) { cl->jobs = static_cast<unsigned>(number); }, 'j'},
    {"--verbose", FOR_FILES, Takes::NOTHING, 0, 0, nullptr,
     "Say how each deck's encoding was chosen (declared, UTF-8, guessed)",
     [](CommandLine* cl, uint64_t, const std::string&) { cl->verbose = true; }, 'v'},
    {"--remote-images", FOR_HTML, Takes::NOTHING, 0, 0, nullptr,
     "Load http and https images (default: a link under the alt text, nothing fetched)",
     [](CommandLine* cl, uint64_t, const std::string&) { cl->remoteImages = true; }},
};

/* The file types and the encoding names that select each, from the
** contract's tables. */
struct TypeRow {
    int16_t id;
    const char* name;
    uint16_t encoding;
};
#define WML_HOST_TYPE_ROW(id, name, encoding) {id, name, encoding},
const TypeRow kTypes[] = {WML_FILE_TYPES(WML_HOST_TYPE_ROW)};
#undef WML_HOST_TYPE_ROW

struct NameRow {
    const char* name;
    uint16_t encoding;
};
#define WML_HOST_NAME_ROW(name, encoding) {name, encoding},
const NameRow kEncodingNames[] = {WML_ENCODING_NAMES(WML_HOST_NAME_ROW)};
#undef WML_HOST_NAME_ROW

std::string Lowered(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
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

/* The edit distance of a and b, a swap of two neighbours counting as one
** edit: "txet" is one from "text". */
size_t Distance(const std::string& a, const std::string& b) {
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (size_t i = 1; i <= a.size(); ++i)
        for (size_t j = 1; j <= b.size(); ++j) {
            size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

/* The candidate nearest to typed, when it is near enough to be what was
** meant (a third of its letters wrong at most, and at least one allowed);
** empty when none is, or when two are equally near. */
std::string Nearest(const std::string& typed, const std::vector<std::string>& candidates) {
    std::string best;
    size_t bestDistance = SIZE_MAX;
    bool tie = false;
    for (const std::string& c : candidates) {
        size_t d = Distance(Lowered(typed), c);
        if (d < bestDistance) {
            best = c;
            bestDistance = d;
            tie = false;
        } else if (d == bestDistance) {
            tie = true;
        }
    }
    size_t allowed = std::max<size_t>(1, typed.size() / 3);
    if (best.empty() || tie || bestDistance > allowed) return std::string();
    return best;
}

std::string Suggestion(const std::string& nearest) {
    return nearest.empty() ? std::string() : " (did you mean " + nearest + "?)";
}

std::string Padded(std::string text, size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text + ' ';
}

std::string OptionLabel(const Option& o) {
    std::string label = o.letter != 0 ? std::string("-") + o.letter + ", " + o.name : o.name;
    return o.value != nullptr ? label + " " + o.value : label;
}

/* How an option shows in a usage line: its short form when it has one. */
std::string UsageLabel(const Option& o) {
    std::string name = o.letter != 0 ? std::string("-") + o.letter : o.name;
    return "[" + (o.value != nullptr ? name + " " + o.value : name) + "]";
}

enum : size_t { HELP_WIDTH = 80, LABEL_WIDTH = 20 };

/* words laid out in lines of at most HELP_WIDTH columns: the first starts
** with first, the others with indent blanks. A word longer than a line
** has one to itself. */
std::string Wrapped(const std::string& first, const std::string& words, size_t indent) {
    std::string out, line = first;
    size_t p = 0;
    bool lineHasWord = false;
    while (p < words.size()) {
        size_t end = words.find(' ', p);
        if (end == std::string::npos) end = words.size();
        std::string word = words.substr(p, end - p);
        p = end + 1;
        if (word.empty()) continue;
        if (lineHasWord && line.size() + 1 + word.size() > HELP_WIDTH) {
            out += line + "\n";
            line = std::string(indent, ' ');
            lineHasWord = false;
        }
        line += (lineHasWord ? " " : "") + word;
        lineHasWord = true;
    }
    return out + line + "\n";
}

/* "  LABEL   help text, wrapped under itself" */
std::string HelpItem(const std::string& label, const std::string& help) {
    std::string first = "  " + Padded(label, LABEL_WIDTH);
    if (first.size() > 2 + LABEL_WIDTH + 1) return "  " + label + "\n" + Wrapped(std::string(23, ' '), help, 23);
    return Wrapped(first, help, 23);
}

/* "usage: wmlhost text [--type ID] ... FILE...\n", wrapped under the command. */
std::string UsageLine(const CommandRow& c, const char* lead) {
    std::string first = std::string(lead) + "wmlhost " + c.name + " ";
    std::string words;
    for (const Option& o : kOptions)
        if ((o.commands & c.bit) != 0) {
            /* A label is one word for the wrapping: its blank is a no-break space for now. */
            std::string label = UsageLabel(o);
            std::replace(label.begin(), label.end(), ' ', '\x1F');
            words += label + " ";
        }
    std::string out = Wrapped(first, words + c.operands, first.size());
    std::replace(out.begin(), out.end(), '\x1F', ' ');
    return out;
}

std::string CommandsOf(unsigned bits) {
    std::string names;
    for (const CommandRow& c : kCommands)
        if (c.bit != 0 && (bits & c.bit) != 0) names += names.empty() ? c.name : std::string(", ") + c.name;
    return names;
}

/* The encoding names of a file type, as the table spells them. */
std::string NamesOf(const TypeRow& t) {
    std::string names;
    for (const NameRow& n : kEncodingNames)
        if (n.encoding == t.encoding) names += names.empty() ? n.name : std::string(", ") + n.name;
    return names;
}

std::string FileTypesHelp() {
    std::string out = "File types for --type, by number or by any of their encoding names (any case):\n";
    for (const TypeRow& t : kTypes) {
        std::string names = NamesOf(t);
        out += HelpItem(std::to_string(t.id), std::string(t.name) + ": " + (names.empty() ? "by number only" : names));
    }
    return out;
}

const char kExitStatus[] = "Exit status: 0 all converted; 1 a deck not converted, or an I/O error;\n"
                           "2 bad usage or no filter.\n";

/* The command's options as getopt_long wants them: each long option's
** value is its row's index past 256 (clear of every letter), and --help
** is 'h'. */
enum : int { FIRST_ROW = 256 };

struct GetoptTables {
    std::vector<option> longs;
    std::string shorts;
    std::vector<std::string> names; /* the long names without their dashes, kept alive for longs */
};

void MakeGetoptTables(unsigned command, GetoptTables* t) {
    /* "-": every file comes back in its place, as the value of code 1, so
    ** options and files mix whatever POSIXLY_CORRECT says; ":": a missing
    ** value is told apart from an unknown option. */
    t->shorts = "-:h";
    size_t count = sizeof kOptions / sizeof kOptions[0];
    t->names.reserve(count + 1);
    for (size_t i = 0; i < count; ++i) {
        const Option& o = kOptions[i];
        if ((o.commands & command) == 0) continue;
        t->names.emplace_back(o.name + 2);
        t->longs.push_back(option{t->names.back().c_str(), o.takes == Takes::NOTHING ? no_argument : required_argument,
                                  nullptr, FIRST_ROW + static_cast<int>(i)});
        if (o.letter != 0)
            t->shorts += o.takes == Takes::NOTHING ? std::string(1, o.letter) : o.letter + std::string(":");
    }
    t->longs.push_back(option{"help", no_argument, nullptr, 'h'});
    t->longs.push_back(option{nullptr, 0, nullptr, 0});
}

const Option* RowOfCode(int code) {
    size_t count = sizeof kOptions / sizeof kOptions[0];
    if (code >= FIRST_ROW && static_cast<size_t>(code - FIRST_ROW) < count) return &kOptions[code - FIRST_ROW];
    for (const Option& o : kOptions)
        if (o.letter != 0 && o.letter == code) return &o;
    return nullptr;
}

/* What to say of an option getopt_long did not take: ambiguous, of
** another command, or unknown (with the nearest the command has). */
std::string UnknownOption(const std::string& arg, int letter, const CommandRow& command) {
    if (letter != 0) {
        std::string name = std::string("-") + static_cast<char>(letter);
        for (const Option& o : kOptions)
            if (o.letter == letter) return "option " + name + " is for " + CommandsOf(o.commands) + " only";
        return "unknown option '" + name + "' for " + command.name;
    }
    std::string name = arg.substr(0, arg.find('='));
    std::vector<std::string> prefixed, names;
    for (const Option& o : kOptions) {
        if ((o.commands & command.bit) == 0) continue;
        names.push_back(o.name);
        if (name.size() > 2 && std::string(o.name).compare(0, name.size(), name) == 0) prefixed.push_back(o.name);
    }
    names.push_back("--help");
    if (prefixed.size() > 1) {
        std::string list;
        for (const std::string& p : prefixed) list += (list.empty() ? "" : ", ") + p;
        return "option '" + name + "' is ambiguous: " + list;
    }
    for (const Option& o : kOptions)
        if (name == o.name) return "option " + name + " is for " + CommandsOf(o.commands) + " only";
    return "unknown option '" + name + "' for " + command.name + Suggestion(Nearest(name, names));
}

/* The long name the argument at index spelled, for messages: "--stop-every"
** for "--stop=3"; the short form for "-j". */
std::string ShownOption(const Option& o, const std::string& arg) {
    if (arg.compare(0, 2, "--") == 0 || o.letter == 0) return o.name;
    return std::string("-") + o.letter;
}

} // namespace

bool ParseFileType(const std::string& value, int16_t* type) {
    uint64_t number = 0;
    if (ParseNumber(value, 0, 32767, &number)) {
        *type = static_cast<int16_t>(number);
        return true;
    }
    std::string folded = Lowered(value);
    for (const NameRow& n : kEncodingNames) {
        if (Lowered(n.name) != folded) continue;
        for (const TypeRow& t : kTypes)
            if (t.encoding == n.encoding) {
                *type = t.id;
                return true;
            }
        return false;
    }
    return false;
}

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
    std::string out = "usage: wmlhost COMMAND [OPTION]... FILE...\n"
                      "Loads the WML filter library as a document engine would, and converts decks\n"
                      "with it.\n"
                      "A FILE of - is standard input.\n\nCommands:\n";
    for (const CommandRow& c : kCommands)
        if (c.summary != nullptr) out += HelpItem(c.name, c.summary);
    out += "\nOptions:\n";
    /* An option of every command says nothing more; the others name theirs. */
    for (const Option& o : kOptions)
        out += HelpItem(OptionLabel(o),
                        std::string(o.help) +
                            (o.commands == FOR_ALL ? std::string() : " (" + CommandsOf(o.commands) + " only)"));
    out += HelpItem("-h, --help", "Show this help; after a command, that command's help");
    out += HelpItem("--version", "Print the version");
    out += "\n" + FileTypesHelp() + "\n";
    out += kExitStatus;
    return out + "More in the manual page: man wmlhost\n";
}

std::string CommandHelpText(Command command) {
    const CommandRow& c = RowOf(command);
    std::string out = UsageLine(c, "usage: ");
    if (c.summary != nullptr) out += std::string(c.summary) + ".\n";
    out += "\n";
    for (const Option& o : kOptions)
        if ((o.commands & c.bit) != 0) out += HelpItem(OptionLabel(o), o.help);
    out += HelpItem("-h, --help", "Show this help");
    out += "\n" + FileTypesHelp() + "\n";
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
        std::vector<std::string> names;
        for (const CommandRow& c : kCommands)
            if (c.summary != nullptr) names.push_back(c.name);
        *error = "unknown command '" + command + "'" + Suggestion(Nearest(command, names));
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

    GetoptTables tables;
    MakeGetoptTables(row->bit, &tables);
    /* getopt_long reads a C argument vector and may reorder its pointers
    ** (never the strings): a copy of each. */
    std::vector<std::string> storage(args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : storage) argv.push_back(a.data());
    argv.push_back(nullptr);
    int argc = static_cast<int>(storage.size());
    opterr = 0; /* the messages are ours */
    optind = 0; /* 0, not 1: the parser starts afresh, whatever it parsed before */
    int code;
    while ((code = getopt_long(argc, argv.data(), tables.shorts.c_str(), tables.longs.data(), nullptr)) != -1) {
        /* The argument just taken: the one before optind, or the last of a
        ** value that followed it. */
        const std::string arg = optind >= 1 && optind <= argc ? storage[static_cast<size_t>(optind - 1)] : "";
        if (code == 1) {
            out->files.emplace_back(optarg);
            continue;
        }
        if (code == 'h') {
            out->help = true;
            return true;
        }
        if (code == '?') {
            const Option* switchWithValue = RowOfCode(optopt);
            if (optopt >= FIRST_ROW && switchWithValue != nullptr) {
                *error = "option " + std::string(switchWithValue->name) + " takes no value";
                return false;
            }
            *error = UnknownOption(arg, optopt, *row);
            return false;
        }
        if (code == ':') {
            const Option* o = RowOfCode(optopt);
            *error = "option " + (o != nullptr ? ShownOption(*o, arg) : arg) + " needs a value";
            return false;
        }
        const Option* option = RowOfCode(code);
        if (option == nullptr) {
            *error = "unknown option '" + arg + "' for " + command;
            return false;
        }
        std::string name = ShownOption(*option, arg);
        std::string value = option->takes == Takes::NOTHING || optarg == nullptr ? std::string() : optarg;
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
        int16_t type = 0;
        if (option->takes == Takes::FILE_TYPE) {
            if (!ParseFileType(value, &type)) {
                std::vector<std::string> names;
                for (const NameRow& n : kEncodingNames) names.push_back(Lowered(n.name));
                *error = "option " + name + " takes a file type from 0 to 32767 or the name of one's encoding, not '" +
                         value + "'" + Suggestion(Nearest(value, names)) + "; wmlhost --help lists them";
                return false;
            }
            number = static_cast<uint64_t>(type);
        }
        if (option->takes == Takes::PATH && value.empty()) {
            *error = "option " + name + " needs a path";
            return false;
        }
        option->store(out, number, value);
    }
    /* After "--": files, whatever they look like. */
    for (int i = optind; i < argc; ++i) out->files.push_back(storage[static_cast<size_t>(i)]);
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
