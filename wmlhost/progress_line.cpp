/*
** progress_line.cpp: the line, drawn with a carriage return and blanks
** only, which every terminal understands.
*/
#include "wmlhost/progress_line.h"

#include <cstdio>

#include "wmlhost/message_line.h"
#include "wmlhost/platform/platform.h"

namespace {

/* The line stays within a terminal of 80 columns: it is never wrapped,
** which would leave its first part behind. */
constexpr size_t kWidth = 79;

/* Bytes that start a UTF-8 character count as a column each. */
size_t Columns(const std::string& s) {
    size_t n = 0;
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

/* The last columns of s that fit in width, from a character's start. */
std::string LastColumns(const std::string& s, size_t width) {
    size_t cols = Columns(s);
    size_t at = 0;
    while (cols > width && at < s.size()) {
        ++at;
        while (at < s.size() && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80) ++at;
        --cols;
    }
    return s.substr(at);
}

} // namespace

ProgressLine::ProgressLine(size_t total, bool outputToFiles)
    : enabled_(total > 1 && platform::IsTerminal(stderr) && (outputToFiles || !platform::IsTerminal(stdout))),
      total_(total), start_(std::chrono::steady_clock::now()), last_(start_) {}

void ProgressLine::Show(size_t index, const std::string& file) {
    if (!enabled_) return;
    auto now = std::chrono::steady_clock::now();
    if (now - start_ < std::chrono::seconds(1) || (shownWidth_ != 0 && now - last_ < std::chrono::milliseconds(100)))
        return;
    last_ = now;
    std::string count = "wmlhost: " + std::to_string(index + 1) + "/" + std::to_string(total_) + " ";
    std::string line = count + LastColumns(EscapedForMessage(file), kWidth - count.size());
    size_t width = Columns(line);
    std::string out = "\r" + line;
    if (width < shownWidth_) out.append(shownWidth_ - width, ' ');
    std::fputs(out.c_str(), stderr);
    std::fflush(stderr);
    shownWidth_ = width > shownWidth_ ? width : shownWidth_;
}

void ProgressLine::Clear() {
    if (shownWidth_ == 0) return;
    std::string blank = "\r" + std::string(shownWidth_, ' ') + "\r";
    std::fputs(blank.c_str(), stderr);
    std::fflush(stderr);
    shownWidth_ = 0;
}
