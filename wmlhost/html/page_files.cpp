/*
** page_files.cpp: naming and writing pages, the index.
*/
#include "wmlhost/html/page_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <system_error>
#include <utility>

#include "wmlhost/html/html_escape.h"
#include "wmlhost/html/page_style.h"
#include "wmlhost/platform/platform.h"

namespace {

// Chooses names for output files, writes the index that links them, and puts finished files into
// the output directory. Names are settled for the whole list at once, before any is written, so
// that clashes can be numbered. PageDirectory then takes each page through Begin, which opens a
// temporary file, and Finish, which checks the name against the inputs and the files written so
// far, makes subdirectories and moves the file into place. The identities gathered in inputIds_
// and written_ are what those checks rest on, so an input has to be added before the Finish that
// might hit it.
bool IsSeparator(char c) { return c == '/' || c == platform::PathSeparator(); }

// Folds ASCII letters only; bytes of UTF-8 sequences pass through unchanged.
std::string Lowered(const std::string& s) {
    std::string out = s;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

} // namespace

std::string BaseName(const std::string& path) {
    // Separators at the end are skipped first, so "a/b.wml/" gives "b.wml". A path that is only
    // "/" gives an empty name.
    size_t end = path.size();
    while (end > 1 && IsSeparator(path[end - 1])) --end;
    size_t start = end;
    while (start > 0 && !IsSeparator(path[start - 1])) --start;
    return path.substr(start, end - start);
}

std::vector<std::string> OutputFileNames(const std::vector<std::string>& names, const std::string& extension,
                                         const std::vector<std::string>& reserved) {
    std::vector<std::string> out;
    // Holds lowered names without their extension, so reserved names must be given without one
    // too.
    std::set<std::string> taken;
    for (const std::string& r : reserved) taken.insert(Lowered(r));
    for (const std::string& given : names) {
        /* The directories stay; the last part loses its extension. */
        size_t slash = given.find_last_of('/');
        std::string dirs = slash == std::string::npos ? std::string() : given.substr(0, slash + 1);
        std::string stem = slash == std::string::npos ? given : given.substr(slash + 1);
        size_t dot = stem.rfind('.');
        // A dot in first place is no extension: ".wml" stays whole, while "a.b.wml" becomes "a.b".
        if (dot != std::string::npos && dot > 0) stem.resize(dot);
        // Tested after the extension is cut, since cutting can itself leave a dot name: "..."
        // becomes "..", and so "deck".
        if (stem.empty() || stem == "." || stem == ".." || IsSeparator(stem[0])) stem = "deck";
        std::string name = dirs + stem;
        // For a.wml, A.wml and a-2.wml the names are "a", "A-2" and "a-2-2": the third finds "a-2"
        // taken by the second.
        for (unsigned n = 2; taken.count(Lowered(name)) != 0; ++n) name = dirs + stem + "-" + std::to_string(n);
        taken.insert(Lowered(name));
        out.push_back(name + extension);
    }
    return out;
}

std::vector<std::string> PageFileNames(const std::vector<std::string>& files) {
    std::vector<std::string> names;
    for (const std::string& file : files) names.push_back(BaseName(file));
    // A deck called Index.wml therefore gets "Index-2.html".
    return OutputFileNames(names, ".html", {"index"});
}

std::string PercentEncodedPath(const std::string& path) {
    std::string out;
    size_t start = 0;
    for (size_t slash; (slash = path.find('/', start)) != std::string::npos; start = slash + 1)
        out += PercentEncoded(path.substr(start, slash - start)) + "/";
    return out + PercentEncoded(path.substr(start));
}

std::string PercentEncoded(const std::string& name) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char ch : name) {
        // Unsigned, so that the shift below gives an index from 0 to 15 for bytes above 127 as
        // well: the byte C3 becomes "%C3".
        uint8_t c = static_cast<uint8_t>(ch);
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '.' || c == '_' || c == '~';
        if (plain) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string IndexPage(const std::vector<IndexEntry>& entries) {
    std::string out = PageStart("WML decks") + "<main>\n<h2>WML decks</h2>\n<ul class=\"decks\">\n";
    for (const IndexEntry& e : entries) {
        std::string name = EscapeUtf8Text(BaseName(e.file));
        if (e.page.empty()) {
            out += "<li>" + name +
                   (e.converted ? " <span>(its page was not written)</span></li>\n"
                                : " <span>(could not be converted)</span></li>\n");
            continue;
        }
        // The encoding leaves no quote or colon in the address, so it can neither end the
        // attribute nor be read as a scheme.
        out += "<li><a href=\"" + PercentEncodedPath(e.page) + "\">" + name + "</a>";
        if (!e.title.empty()) out += " <span>" + EscapeUtf8Text(e.title) + "</span>";
        out += "</li>\n";
    }
    return out + "</ul>\n</main>\n" + PageEnd();
}

bool MakeDirectory(const std::string& dir, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(dir), ec);
    // The error code decides, not the return value, which is also false when the directory was
    // there already.
    if (ec) {
        *error = ec.message();
        return false;
    }
    if (!std::filesystem::is_directory(std::filesystem::path(dir), ec)) {
        *error = "not a directory";
        return false;
    }
    return true;
}

std::string PathIn(const std::string& dir, const std::string& name) {
    // A directory given as "out/" gets no second separator.
    if (!dir.empty() && IsSeparator(dir.back())) return dir + name;
    return dir + platform::PathSeparator() + name;
}

PageDirectory::PageDirectory(std::string dir, bool force, const std::vector<std::string>& inputs)
    : dir_(std::move(dir)), force_(force) {
    for (const std::string& file : inputs) AddInput(file);
}

void PageDirectory::AddInput(const std::string& file) {
    if (file == "-") {
        // Standard input has no path to compare, so its identity alone is kept.
        inputIds_.push_back(platform::IdentityOfStandardInput());
        return;
    }
    inputIds_.push_back(platform::IdentityOf(file, true));
    std::error_code ec;
    std::filesystem::path canonical = std::filesystem::canonical(std::filesystem::path(file), ec);
    // This needs the file to exist; when it fails, the identity above is the only record of the
    // input.
    if (!ec) inputPaths_.push_back(canonical);
}

bool PageDirectory::IsInput(const std::string& path) const {
    /* The name itself (a hard link to a deck) and what a link there leads
    ** to: the page would go over the link, not the deck, but a page put
    ** where the deck was named is never what was meant. */
    platform::FileId at = platform::IdentityOf(path, false), through = platform::IdentityOf(path, true);
    for (const platform::FileId& id : inputIds_)
        if (id == at || id == through) return true;
    std::error_code ec;
    // The weak form also resolves a path whose last parts do not exist yet, as is usual for a page
    // about to be written.
    std::filesystem::path canonical = std::filesystem::weakly_canonical(std::filesystem::path(path), ec);
    if (ec) return false;
    for (const std::filesystem::path& p : inputPaths_)
        if (p == canonical) return true;
    return false;
}

// Compares the file at the name itself with the identities Finish recorded, so two spellings that
// the file system treats as one name are found out.
bool PageDirectory::WrittenHere(const std::string& path) const {
    platform::FileId at = platform::IdentityOf(path, false);
    for (const platform::FileId& id : written_)
        if (id == at) return true;
    return false;
}

PageDirectory::Result PageDirectory::Write(const std::string& name, const std::string& bytes, std::string* reason) {
    PageFile page;
    if (!Begin(&page, reason)) return Result::FAILED;
    page.Write(bytes);
    return Finish(name, &page, reason);
}

// The temporary file is opened in dir_ itself, even for a name with subdirectories.
bool PageDirectory::Begin(PageFile* page, std::string* reason) { return page->file_.Open(dir_, reason); }

PageDirectory::Result PageDirectory::Finish(const std::string& name, PageFile* page, std::string* reason) {
    std::string path = PathIn(dir_, name);
    // Both refusals come before any directory is made, so a refused name leaves no new directories
    // behind.
    if (IsInput(path)) {
        page->file_.Discard();
        *reason = "is one of the files read; never written over";
        return Result::REFUSED;
    }
    /* Page names are unique in a run, without regard to case, but a file
    ** system may fold more than ASCII: a page of this run is kept. */
    if (force_ && WrittenHere(path)) {
        page->file_.Discard();
        *reason = "written by this run already; not replaced";
        return Result::REFUSED;
    }
    /* "sub/a.txt" (-r): its directories are made in DIR first. */
    size_t slash = name.find_last_of('/');
    if (slash != std::string::npos && !MakeDirectoriesFor(name.substr(0, slash), reason)) {
        page->file_.Discard();
        return Result::FAILED;
    }
    std::string error;
    platform::Placed placed = page->file_.Place(name, force_, &error);
    switch (placed) {
    case platform::Placed::EXISTS: *reason = "exists; not replaced without --force"; return Result::REFUSED;
    case platform::Placed::FAILED: *reason = error; return Result::FAILED;
    case platform::Placed::NEW:
    case platform::Placed::REPLACED: break;
    }
    // Taken after the move, when the name leads to the new file; WrittenHere looks it up for later
    // pages.
    written_.push_back(platform::IdentityOf(path, false));
    // For a plain new file *reason is left as it was.
    if (placed == platform::Placed::NEW) return Result::WRITTEN;
    *reason = "replaced the file that was there (--force)";
    return Result::REPLACED;
}

bool PageDirectory::MakeDirectoriesFor(const std::string& dirs, std::string* reason) const {
    /* One part at a time, so that a link put where a directory is to be
    ** (leading out of DIR) is found, and not followed. */
    std::string path = dir_;
    size_t start = 0;
    // For "sub/deeper" the passes handle "sub", then "deeper"; start then lies past the size and
    // the loop ends. Empty parts, from doubled or trailing slashes, are skipped.
    while (start <= dirs.size()) {
        size_t end = dirs.find('/', start);
        if (end == std::string::npos) end = dirs.size();
        std::string part = dirs.substr(start, end - start);
        start = end + 1;
        if (part.empty()) continue;
        path = PathIn(path, part);
        std::error_code ec;
        // Looks at the entry itself, not at what a link leads to. The error code is not tested
        // here: a status that cannot be read counts as not existing, and the creation below then
        // reports the error.
        std::filesystem::file_status st = std::filesystem::symlink_status(std::filesystem::path(path), ec);
        if (std::filesystem::is_symlink(st)) {
            *reason = path + " is a link; not followed";
            return false;
        }
        if (std::filesystem::exists(st)) {
            if (!std::filesystem::is_directory(st)) {
                *reason = path + " is not a directory";
                return false;
            }
            continue;
        }
        // False without an error means that a directory was there by now, which is accepted.
        if (!std::filesystem::create_directory(std::filesystem::path(path), ec) && ec) {
            *reason = "cannot make " + path + ": " + ec.message();
            return false;
        }
    }
    return true;
}
