/*
** html_command.cpp: decks to pages, one after another.
*/
#include "wmlhost/html_command.h"

#include <vector>

#include "wmlhost/deck_options.h"
#include "wmlhost/html/deck_source.h"
#include "wmlhost/html/page_files.h"
#include "wmlhost/html/render_page.h"
#include "wmlhost/session/host_driver.h"
#include "wmlhost/streams/file_stream.h"

namespace {

/* One deck's page written to out; false (with the reason told) when the
** deck was not converted. *aborted: the page is what came before the
** filter's abort; *title: that of its first card that has one. */
bool ConvertOne(const CommandLine& cl, VwGetRtnsFn getRtns, const std::string& name, const HtmlCommandIo& io,
                OutputSink& out, bool* aborted, std::string* title) {
    std::string error;
    FileStream file;
    if (!file.OpenDeck(name, &error, cl.maxSize)) {
        io.fail(name + ": " + error);
        return false;
    }
    DriveOptions options = DeckOptions(cl, file);
    PageOptions page;
    page.remoteImages = cl.remoteImages;
    FileDeck deck(file);
    PageResult result = WriteDeckPage(getRtns, deck, options, name == "-" ? ShownName(name) : BaseName(name), out,
                                      page);
    switch (result.status) {
    case PageStatus::CONVERTED: break;
    case PageStatus::ABORTED:
        /* A deck the filter aborted (out of memory, too many tables) still
        ** finished: its page keeps what was converted, and the abort is told. */
        io.fail(name + ": the filter aborted the conversion (out of memory, or too many tables); "
                       "the page stops where it did");
        break;
    case PageStatus::ROUTINE_FAILED:
    case PageStatus::READ_FAILED: io.fail(name + ": " + result.failure); return false;
    case PageStatus::REFUSED:
        io.fail(name + ": the filter refused file type " + std::to_string(options.fileType));
        return false;
    case PageStatus::ENDED_EARLY: io.fail(name + ": the filter ended a read early"); return false;
    }
    *aborted = result.status == PageStatus::ABORTED;
    *title = result.title;
    return true;
}

} // namespace

bool RunHtmlCommand(const CommandLine& cl, VwGetRtnsFn getRtns, const HtmlCommandIo& io) {
    if (cl.outDir.empty()) {
        /* One deck, to standard output (the command line allows no more). */
        bool aborted = false;
        std::string title;
        return ConvertOne(cl, getRtns, cl.files[0], io, *io.out, &aborted, &title) && !aborted;
    }
    std::string error;
    if (!MakeDirectory(cl.outDir, &error)) {
        io.fail(cl.outDir + ": " + error);
        return false;
    }
    bool all = true;
    std::vector<std::string> names = PageFileNames(cl.files);
    PageDirectory pages(cl.outDir, cl.force, cl.files);
    /* A page or the index that was not written fails the run; one that
    ** replaced a file (--force) is only said. */
    auto placed = [&](const std::string& name, PageDirectory::Result result, const std::string& reason) {
        if (result != PageDirectory::Result::WRITTEN) io.fail(PathIn(cl.outDir, name) + ": " + reason);
        return result == PageDirectory::Result::WRITTEN || result == PageDirectory::Result::REPLACED;
    };
    auto write = [&](const std::string& name, const std::string& bytes) {
        std::string reason;
        PageDirectory::Result result = pages.Write(name, bytes, &reason);
        return placed(name, result, reason);
    };
    std::vector<IndexEntry> entries;
    for (size_t i = 0; i < cl.files.size(); ++i) {
        IndexEntry entry{cl.files[i], std::string(), std::string(), false};
        /* The page is written into the directory as it is made. Where no
        ** file can be made there, the deck is still converted, so that
        ** what the index says of it is true. */
        PageFile file;
        DiscardSink nowhere;
        std::string opened;
        bool open = pages.Begin(&file, &opened);
        bool aborted = false;
        std::string title;
        if (ConvertOne(cl, getRtns, cl.files[i], io, open ? static_cast<OutputSink&>(file) : nowhere, &aborted,
                       &title)) {
            entry.converted = true;
            std::string reason = opened;
            if (open ? placed(names[i], pages.Finish(names[i], &file, &reason), reason)
                     : placed(names[i], PageDirectory::Result::FAILED, reason)) {
                entry.page = names[i];
                entry.title = title;
            } else {
                all = false;
            }
            if (aborted) all = false;
        } else {
            all = false;
        }
        entries.push_back(entry);
    }
    if (!write("index.html", IndexPage(entries))) all = false;
    return all;
}
