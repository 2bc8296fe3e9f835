/*
** html_command.cpp: decks to pages, several at a time with -j, named in
** order.
*/
#include "wmlhost/html_command.h"

#include <memory>
#include <mutex>
#include <vector>

#include "wmlhost/deck_options.h"
#include "wmlhost/html/deck_images.h"
#include "wmlhost/html/deck_source.h"
#include "wmlhost/html/page_files.h"
#include "wmlhost/html/render_page.h"
#include "wmlhost/ordered_jobs.h"
#include "wmlhost/session/host_driver.h"
#include "wmlhost/streams/file_stream.h"

namespace {

/* One deck's page written to out; false (with the reason told) when the
** deck was not converted. *aborted: the page is what came before the
** filter's abort; *title: that of its first card that has one. */
bool ConvertOne(const CommandLine& cl, VwGetRtnsFn getRtns, const std::string& name, const HtmlCommandIo& io,
                ImageFiles* images, OutputSink& out, bool* aborted, std::string* title) {
    std::string error;
    FileStream file;
    if (!file.OpenDeck(name, &error, cl.maxSize)) {
        io.fail(name + ": " + error);
        return false;
    }
    std::string note;
    DriveOptions options = DeckOptions(cl, file, &note);
    if (cl.verbose) io.fail(name + ": " + note);
    PageOptions page;
    page.remoteImages = cl.remoteImages;
    DeckImages pictures(images, name, io.fail);
    page.images = &pictures;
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

/* One deck's page on its way into the directory, and its messages, kept
** until its turn (-j). The messages come through a function with no
** context, so each thread keeps a pointer to the deck it converts. */
struct Kept {
    PageFile file;
    bool open = false;
    std::string opened; /* why the file could not be made, when it could not */
    bool converted = false, aborted = false;
    std::string title;
    std::vector<std::string> messages;
};
thread_local Kept* tKept = nullptr;
void KeepMessage(const std::string& message) { tKept->messages.push_back(message); }

} // namespace

bool RunHtmlCommand(const CommandLine& cl, const std::vector<DeckFile>& decks, VwGetRtnsFn getRtns,
                    const HtmlCommandIo& io, const std::function<void(size_t)>& onDeck) {
    if (cl.outDir.empty()) {
        /* One deck, to standard output (the command line allows no more). */
        bool aborted = false;
        std::string title;
        ImageFiles images(nullptr, {}, nullptr);
        return ConvertOne(cl, getRtns, decks[0].path, io, &images, *io.out, &aborted, &title) && !aborted;
    }
    std::string error;
    if (!MakeDirectory(cl.outDir, &error)) {
        io.fail(cl.outDir + ": " + error);
        return false;
    }
    bool all = true;
    std::vector<std::string> unders, inputs;
    for (const DeckFile& d : decks) {
        unders.push_back(d.under);
        inputs.push_back(d.path);
    }
    std::vector<std::string> names = OutputFileNames(unders, ".html", {"index"});
    PageDirectory pages(cl.outDir, cl.force, inputs);
    /* Files are made in the directory from several threads (-j): one at a
    ** time, since making one sets the process's umask for a moment. */
    std::mutex pagesLock;
    std::vector<std::string> taken = names;
    taken.push_back("index.html");
    ImageFiles images(&pages, taken, &pagesLock, decks.size() > 1);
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
    /* Each page is written into the directory as it is made, on one of -j
    ** threads; here, in the order of the decks, each gets its name. Where
    ** no file can be made there, the deck is still converted, so that what
    ** the index says of it is true. */
    std::vector<std::unique_ptr<Kept>> kept(decks.size());
    auto work = [&](size_t i) {
        kept[i] = std::make_unique<Kept>();
        Kept& k = *kept[i];
        {
            std::lock_guard<std::mutex> held(pagesLock);
            k.open = pages.Begin(&k.file, &k.opened);
        }
        DiscardSink nowhere;
        tKept = &k;
        k.converted = ConvertOne(cl, getRtns, decks[i].path, HtmlCommandIo{&KeepMessage, nullptr}, &images,
                                 k.open ? static_cast<OutputSink&>(k.file) : nowhere, &k.aborted, &k.title);
        tKept = nullptr;
    };
    std::vector<IndexEntry> entries;
    auto deliver = [&](size_t i) {
        std::unique_ptr<Kept> k = std::move(kept[i]);
        onDeck(i);
        for (const std::string& m : k->messages) io.fail(m);
        IndexEntry entry{decks[i].path, std::string(), std::string(), false};
        if (k->converted) {
            entry.converted = true;
            std::string reason = k->opened;
            PageDirectory::Result result = PageDirectory::Result::FAILED;
            if (k->open) {
                std::lock_guard<std::mutex> held(pagesLock);
                result = pages.Finish(names[i], &k->file, &reason);
            }
            if (placed(names[i], result, reason)) {
                entry.page = names[i];
                entry.title = k->title;
            } else {
                all = false;
            }
            if (k->aborted) all = false;
        } else {
            all = false;
        }
        entries.push_back(entry);
        return true;
    };
    RunInOrder(decks.size(), JobsToRun(cl.jobs), work, deliver);
    if (!write("index.html", IndexPage(entries))) all = false;
    return all && images.AllWritten();
}
