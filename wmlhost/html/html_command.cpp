/*
** html_command.cpp: decks to pages, one after another.
*/
#include "wmlhost/html/html_command.h"

#include <vector>

#include "wmlhost/html/html_renderer.h"
#include "wmlhost/html/page_files.h"
#include "wmlhost/session/host_driver.h"
#include "wmlhost/streams/memory_stream.h"
#include "wmlhost/text/code_converter.h"
#include "wmlhost/text/deck_encoding.h"

namespace {

// Turns decks into HTML pages, either one page to standard output or a directory of pages with an
// index. Each deck is read whole, its file type and UTF-8 mode are settled, and the filter is
// driven into a renderer made for that deck alone. Failures are reported through the io callbacks
// where they occur, and only a success flag travels back.
struct Converted {
    std::string page;
    std::string title; /* of the first card that has one */
};

/* One deck as a page; false (with the reason told) when it was not converted. */
bool ConvertOne(const CommandLine& cl, VwGetRtnsFn getRtns, const std::string& name, const HtmlCommandIo& io,
                Converted* out) {
    std::string bytes, error;
    if (!ReadDeckFile(name, &bytes, &error)) {
        io.fail("cannot read " + name + ": " + error);
        return false;
    }
    DriveOptions options;
    options.fileType = cl.typeGiven ? cl.fileType : FileTypeForDeck(bytes.substr(0, DECLARATION_SPAN));
    options.stopEvery = cl.stopEvery;
    options.utf8 = cl.utf8 == Utf8Choice::AUTO ? Utf8ModeForDeck(bytes) : cl.utf8 == Utf8Choice::ON;
    // The renderer keeps a pointer to bytes, not a copy, so bytes must outlive it and stay
    // unchanged.
    HtmlRenderer renderer(&bytes);
    MemoryStream stream(bytes);
    bool whole = DriveDocument(getRtns, renderer, stream.Host(), options);
    // An abort seen by the renderer counts as failure even when the drive itself reports success;
    // no partial page is handed out.
    if (renderer.AbortSeen() || !whole) {
        io.fail(name + ": the filter could not convert it (file type " + std::to_string(options.fileType) + ")");
        return false;
    }
    out->page = renderer.Page(BaseName(name));
    for (const PageCard& c : renderer.Model().cards)
        if (!c.title.empty()) {
            out->title = ToUtf8(c.title);
            break;
        }
    return true;
}

} // namespace

// Without an output directory, files must hold at least one name, since the first is taken
// unchecked.
bool RunHtmlCommand(const CommandLine& cl, VwGetRtnsFn getRtns, const HtmlCommandIo& io) {
    if (cl.outDir.empty()) {
        /* One deck, to standard output (the command line allows no more). */
        Converted one;
        if (!ConvertOne(cl, getRtns, cl.files[0], io, &one)) return false;
        io.write(one.page);
        return true;
    }
    std::string error;
    if (!MakeDirectory(cl.outDir, &error)) {
        io.fail("cannot make the directory " + cl.outDir + ": " + error);
        return false;
    }
    bool all = true;
    std::vector<std::string> names = PageFileNames(cl.files);
    std::vector<IndexEntry> entries;
    for (size_t i = 0; i < cl.files.size(); ++i) {
        // The page name stays empty until the page is on disk, so a failed deck still gets its
        // entry, in command line order, but with no page.
        IndexEntry entry{cl.files[i], std::string(), std::string()};
        Converted one;
        if (ConvertOne(cl, getRtns, cl.files[i], io, &one)) {
            std::string path = PathIn(cl.outDir, names[i]);
            if (WritePageFile(path, one.page, &error)) {
                entry.page = names[i];
                entry.title = one.title;
            } else {
                io.fail("cannot write " + path + ": " + error);
                all = false;
            }
        } else {
            all = false;
        }
        entries.push_back(entry);
    }
    // The index is written even when decks failed, and its own failure also makes the result
    // false.
    std::string index = PathIn(cl.outDir, "index.html");
    if (!WritePageFile(index, IndexPage(entries), &error)) {
        io.fail("cannot write " + index + ": " + error);
        all = false;
    }
    return all;
}
