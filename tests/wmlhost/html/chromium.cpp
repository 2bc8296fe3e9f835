/*
** chromium.cpp: running Chromium headless and reading what it printed.
*/
#include "tests/wmlhost/html/chromium.h"

#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "tests/wmlhost/program_runner.h"

namespace fs = std::filesystem;

namespace {

bool Executable(const std::string& path) { return !path.empty() && access(path.c_str(), X_OK) == 0; }

// Works in one pass from left to right, so what a replacement puts out is not read again:
// "&amp;lt;" becomes "&lt;" and not "<". An entity outside the table, or one cut short by the end
// of the string, is copied as it stands.
std::string Unescaped(const std::string& v) {
    const std::pair<const char*, const char*> kEscapes[] = {
        {"&quot;", "\""}, {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&nbsp;", "\xC2\xA0"}, {"&#39;", "'"},
    };
    std::string out;
    for (size_t i = 0; i < v.size();) {
        bool done = false;
        for (const auto& [from, to] : kEscapes)
            if (v.compare(i, std::char_traits<char>::length(from), from) == 0) {
                out += to;
                i += std::char_traits<char>::length(from);
                done = true;
                break;
            }
        if (!done) out += v[i++];
    }
    return out;
}

bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == ':';
}

} // namespace

// WML_CHROMIUM, once set, decides alone: if it is empty or cannot be executed the result is empty
// and PATH is not tried. On PATH the name counts before the directory, so chromium in the last
// directory is taken before google-chrome in the first.
std::string FindChromium() {
    if (const char* given = std::getenv("WML_CHROMIUM")) return Executable(given) ? given : std::string();
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
    for (const char* name : {"chromium", "chromium-browser", "google-chrome", "google-chrome-stable"}) {
        size_t start = 0;
        // With "/a:/b" start goes 0, 3, 6, and 6 is past the size of 5, which ends the loop. An
        // empty entry is passed over below, since it would make the candidate "/chromium" in the
        // root directory.
        while (start <= dirs.size()) {
            size_t end = dirs.find(':', start);
            if (end == std::string::npos) end = dirs.size();
            std::string candidate = dirs.substr(start, end - start) + "/" + name;
            if (end > start && Executable(candidate)) return candidate;
            start = end + 1;
        }
    }
    return std::string();
}

LoadedPage LoadInChromium(const std::string& chromium, const std::string& path, const std::string& netLog) {
    LoadedPage page;
    // mkdtemp fills in the X's in place, so this must be a writable array, and profile points into
    // it.
    char pattern[] = "/tmp/wmlhost-chromium-XXXXXX";
    const char* profile = mkdtemp(pattern);
    if (profile == nullptr) {
        page.error = "no profile directory";
        return page;
    }
    std::vector<std::string> args = {
        "--headless",
        "--disable-gpu",
        "--disable-quic",
        "--no-first-run",
        "--disable-background-networking",
        "--disable-component-update",
        "--disable-sync",
        "--host-resolver-rules=MAP * ~NOTFOUND",
        std::string("--user-data-dir=") + profile,
        "--enable-logging=stderr",
        "--v=0",
    };
    if (geteuid() == 0) args.push_back("--no-sandbox");
    if (!netLog.empty()) {
        args.push_back("--log-net-log=" + netLog);
        args.push_back("--net-log-capture-mode=Everything");
    }
    args.push_back("--dump-dom");
    args.push_back("file://" + fs::absolute(path).string());
    ProgramResult r = RunProgram(chromium, args, 120);
    // The profile goes before the result is judged, so a failed run leaves none behind either.
    // With an error code, a removal that fails does not throw.
    std::error_code ec;
    fs::remove_all(profile, ec);
    if (r.status != 0 || r.out.find("<html") == std::string::npos) {
        page.error = "status " + std::to_string(r.status) + ": " + r.err.substr(0, 2000);
        return page;
    }
    page.ran = true;
    page.dom = r.out;
    size_t start = 0;
    while (start < r.err.size()) {
        size_t end = r.err.find('\n', start);
        if (end == std::string::npos) end = r.err.size();
        std::string line = r.err.substr(start, end - start);
        if (line.find(":CONSOLE") != std::string::npos) page.console.push_back(line);
        start = end + 1;
    }
    return page;
}

// The first match wins, and null means absent, unlike an attribute with an empty value. The
// comparison is exact, so ask in lower case for elements from ReadElements. The pointer is into
// this element and lasts no longer than its attributes.
const std::string* DomElement::Attribute(const std::string& attr) const {
    for (const auto& a : attributes)
        if (a.first == attr) return &a.second;
    return nullptr;
}

std::vector<DomElement> ReadElements(const std::string& m) {
    std::vector<DomElement> elements;
    size_t i = 0;
    while ((i = m.find('<', i)) != std::string::npos) {
        ++i;
        // End tags, comments and the doctype drop out here, as no letter follows their '<'.
        if (i >= m.size() || !((m[i] >= 'a' && m[i] <= 'z') || (m[i] >= 'A' && m[i] <= 'Z'))) continue;
        DomElement e;
        while (i < m.size() && IsNameChar(m[i]))
            e.name += static_cast<char>(std::tolower(static_cast<unsigned char>(m[i++])));
        for (;;) {
            while (i < m.size() && (m[i] == ' ' || m[i] == '\n' || m[i] == '\t' || m[i] == '/')) ++i;
            if (i >= m.size() || m[i] == '>') break;
            std::string name;
            while (i < m.size() && m[i] != '=' && m[i] != '>' && m[i] != ' ' && m[i] != '/')
                name += static_cast<char>(std::tolower(static_cast<unsigned char>(m[i++])));
            std::string value;
            if (i < m.size() && m[i] == '=') {
                ++i;
                if (i < m.size() && m[i] == '"') {
                    size_t close = m.find('"', i + 1);
                    // An unclosed quote takes the rest of the markup as its value. That leaves i
                    // one past the end, which the bounds checks and the next find allow for.
                    if (close == std::string::npos) close = m.size();
                    value = Unescaped(m.substr(i + 1, close - i - 1));
                    i = close + 1;
                } else {
                    while (i < m.size() && m[i] != ' ' && m[i] != '>') value += m[i++];
                }
            }
            if (name.empty()) {
                ++i;
                continue;
            }
            e.attributes.emplace_back(name, value);
        }
        // A '<' in a style sheet must not be taken for a tag, so the scan resumes at "</style>",
        // which is then dropped as an end tag. If it is never closed, nothing after it is read.
        if (e.name == "style") {
            size_t end = m.find("</style>", i);
            i = end == std::string::npos ? m.size() : end;
        }
        elements.push_back(std::move(e));
    }
    return elements;
}
