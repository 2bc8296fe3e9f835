/*
** deck_list.cpp: files and the decks under directories.
*/
#include "wmlhost/deck_list.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "wmlhost/html/page_files.h"

namespace {

namespace fs = std::filesystem;

bool EndsInWml(const std::string& name) {
    // The shortest name that passes has one character before the extension: "a.wml" has five,
    // while a file called just ".wml" has four and is refused.
    if (name.size() < 5) return false;
    std::string ext = name.substr(name.size() - 4);
    // Only the ASCII letters A to Z are lowered, so the result doesn't depend on the locale.
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return ext == ".wml";
}

bool IsDirectory(const std::string& path) {
    // With an error code the test doesn't throw: a path that can't be examined counts as no
    // directory, and ListDecks passes it on as a plain file.
    std::error_code ec;
    return path != "-" && fs::is_directory(fs::path(path), ec);
}

/* The decks under dir, sorted by their path under it. */
void DecksUnder(const std::string& dir, std::vector<DeckFile>* out, std::vector<std::string>* problems) {
    std::vector<std::string> found; /* paths under dir, with "/" */
    std::error_code ec;
    fs::recursive_directory_iterator it(fs::path(dir), fs::directory_options::skip_permission_denied, ec), end;
    if (ec) {
        problems->push_back(dir + ": " + ec.message());
        return;
    }
    for (; it != end; it.increment(ec)) {
        if (ec) break;
        // Kept apart from ec, so an entry whose status can't be read, such as a broken link, is
        // skipped without ending the walk.
        std::error_code fileError;
        /* A link counts as what it leads to, but a directory is only entered when it is one. */
        if (!it->is_regular_file(fileError)) continue;
        std::string name = it->path().filename().string();
        if (!EndsInWml(name)) continue;
        // Worked out from the path text alone, without resolving links: "decks/sub/a.wml" under
        // "decks" gives "sub/a.wml".
        std::string under = it->path().lexically_relative(fs::path(dir)).generic_string();
        if (!under.empty() && under != ".") found.push_back(under);
    }
    if (ec) problems->push_back(dir + ": " + ec.message() + "; the decks found before it are converted");
    std::sort(found.begin(), found.end());
    // Said only after a complete walk; after a broken one, the line above has already given the
    // reason.
    if (found.empty() && !ec) problems->push_back(dir + ": no .wml file under it");
    for (const std::string& under : found) out->push_back(DeckFile{PathIn(dir, under), under});
}

} // namespace

std::vector<DeckFile> ListDecks(const std::vector<std::string>& files, bool recursive,
                                std::vector<std::string>* problems) {
    std::vector<DeckFile> decks;
    for (const std::string& file : files) {
        // Without -r a directory is listed like a file. Nothing is merged, so a deck named twice
        // appears twice.
        if (recursive && IsDirectory(file))
            DecksUnder(file, &decks, problems);
        else
            decks.push_back(DeckFile{file, BaseName(file)});
    }
    return decks;
}
