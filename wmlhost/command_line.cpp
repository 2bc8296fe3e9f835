/*
** command_line.cpp: parsing the host program's arguments.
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

struct NumberOption {
    const char* name;
    uint64_t low, high;
};
const NumberOption kType = {"--type", 0, 32767};
const NumberOption kBufferKb = {"--buffer-kb", 1, 16384};
const NumberOption kStopEvery = {"--stop-every", 1, UINT32_MAX};

} // namespace

const char* UsageText() {
    return "usage: wmlhost trace [--type ID] [--buffer-kb N] [--stop-every N] [--filter PATH] FILE\n"
           "       wmlhost text [--type ID] [--style] [--stop-every N] [--filter PATH] FILE...\n";
}

bool ParseCommandLine(const std::vector<std::string>& args, CommandLine* out, std::string* error) {
    *out = CommandLine();
    if (args.empty()) {
        *error = "no command given";
        return false;
    }
    const std::string& command = args[0];
    if (command == "--help" || command == "-h" || command == "help") {
        out->command = Command::HELP;
        return true;
    }
    if (command == "trace")
        out->command = Command::TRACE;
    else if (command == "text")
        out->command = Command::TEXT;
    else {
        *error = "unknown command '" + command + "'";
        return false;
    }
    bool trace = out->command == Command::TRACE;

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
        if (a == "--style" && !trace) {
            out->style = true;
            continue;
        }
        const NumberOption* number = nullptr;
        if (a == kType.name)
            number = &kType;
        else if (a == kStopEvery.name)
            number = &kStopEvery;
        else if (a == kBufferKb.name && trace)
            number = &kBufferKb;
        else if (a != "--filter") {
            *error = "unknown option '" + a + "' for " + command;
            return false;
        }
        if (i + 1 >= args.size()) {
            *error = "option " + a + " needs a value";
            return false;
        }
        const std::string& value = args[++i];
        if (number == nullptr) {
            if (value.empty()) {
                *error = "option --filter needs a path";
                return false;
            }
            out->filterPath = value;
            continue;
        }
        uint64_t v = 0;
        if (!ParseNumber(value, number->low, number->high, &v)) {
            *error = "option " + a + " takes a number from " + std::to_string(number->low) + " to " +
                     std::to_string(number->high) + ", not '" + value + "'";
            return false;
        }
        if (number == &kType) {
            out->typeGiven = true;
            out->fileType = static_cast<int16_t>(v);
        } else if (number == &kBufferKb) {
            out->bufferKb = static_cast<uint32_t>(v);
        } else {
            out->stopEvery = static_cast<uint32_t>(v);
        }
    }
    if (out->files.empty()) {
        *error = "no file given";
        return false;
    }
    if (trace && out->files.size() > 1) {
        *error = "trace reads one file, not " + std::to_string(out->files.size());
        return false;
    }
    return true;
}
