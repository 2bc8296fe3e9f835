/*
** trace_lines.cpp: trace lines, joined, split and compared across reads.
*/
#include "wmlhost/trace/trace_lines.h"

// Turns trace lines into one text and back, and filters them so that a read resumed after stops
// can be compared with an uninterrupted one.
std::string JoinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        // A last line without a line feed is kept, and a final line feed adds no empty line:
        // "a\nb\n" gives a and b.
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::vector<std::string> WithoutReannouncements(const std::vector<std::string>& lines,
                                                std::vector<size_t>* readStarts) {
    std::vector<std::string> out;
    int reads = 0;
    bool skipping = false;
    for (const std::string& l : lines) {
        if (l == "= VwStreamRead") {
            if (++reads > 1) {
                skipping = true;
                if (readStarts != nullptr) readStarts->push_back(out.size());
            }
            continue;
        }
        // The early-end error is the one marker that passes here, and the skipping below still
        // drops it inside a repeated announcement.
        if (l.rfind("= ", 0) == 0 && l != "= error read ended early") continue;
        if (skipping) {
            if (l.rfind("SOSetCharset ", 0) == 0) skipping = false;
            continue;
        }
        out.push_back(l);
    }
    return out;
}
