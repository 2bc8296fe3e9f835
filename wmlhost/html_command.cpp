/*
** html_command.cpp: decks to pages, one after another.
*/
#include "wmlhost/html_command.h"

#include <vector>

#include "wmlhost/charset/code_converter.h"
#include "wmlhost/charset/deck_encoding.h"
#include "wmlhost/html/html_renderer.h"
#include "wmlhost/html/page_files.h"
#include "wmlhost/session/host_driver.h"
#include "wmlhost/streams/file_stream.h"
#include "wmlhost/streams/memory_stream.h"

namespace {

struct Converted {
    std::string page;
    std::string title;    /* of the first card that has one */
    bool aborted = false; /* the page is what came before the filter's abort */
};

/* One deck as a page; false (with the reason told) when it was not converted. */
bool ConvertOne(const CommandLine& cl, VwGetRtnsFn getRtns, const std::string& name, const HtmlCommandIo& io,
                Converted* out) {
    std::string bytes, error;
    FileStream file;
    if (!file.OpenDeck(name, &error, cl.maxSize) || !file.ReadAll(&bytes, &error)) {
        io.fail(name + ": " + error);
        return false;
    }
    file.Close(); /* and with it a copy of a pipe */
    DriveOptions options;
    options.fileType = cl.typeGiven ? cl.fileType : FileTypeForDeck(bytes.substr(0, DECLARATION_SPAN));
    options.stopEvery = cl.stopEvery;
    options.utf8 = cl.utf8 == Utf8Choice::AUTO ? Utf8ModeForDeck(bytes) : cl.utf8 == Utf8Choice::ON;
    PageOptions page;
    page.remoteImages = cl.remoteImages;
    HtmlRenderer renderer(&bytes, page);
    MemoryStream stream(bytes);
    bool whole = DriveDocument(getRtns, renderer, stream.Host(), options);
    if (renderer.Failed()) {
        io.fail(name + ": " + renderer.Failure());
        return false;
    }
    if (renderer.AbortSeen() && !renderer.Finished()) {
        io.fail(name + ": the filter refused file type " + std::to_string(options.fileType));
        return false;
    }
    if (!whole) {
        io.fail(name + ": the filter ended a read early");
        return false;
    }
    /* A deck the filter aborted (out of memory, too many tables) still
    ** finished: its page keeps what was converted, and the abort is told. */
    out->aborted = renderer.AbortSeen();
    if (out->aborted)
        io.fail(name + ": the filter aborted the conversion (out of memory, or too many tables); "
                       "the page stops where it did");
    out->page = renderer.Page(name == "-" ? ShownName(name) : BaseName(name));
    for (const PageCard& c : renderer.Model().cards)
        if (!c.title.empty()) {
            out->title = ToUtf8(c.title);
            break;
        }
    return true;
}

} // namespace

bool RunHtmlCommand(const CommandLine& cl, VwGetRtnsFn getRtns, const HtmlCommandIo& io) {
    if (cl.outDir.empty()) {
        /* One deck, to standard output (the command line allows no more). */
        Converted one;
        if (!ConvertOne(cl, getRtns, cl.files[0], io, &one)) return false;
        io.write(one.page);
        return !one.aborted;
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
    auto write = [&](const std::string& name, const std::string& bytes) {
        std::string reason;
        PageDirectory::Result result = pages.Write(name, bytes, &reason);
        if (result != PageDirectory::Result::WRITTEN) io.fail(PathIn(cl.outDir, name) + ": " + reason);
        return result == PageDirectory::Result::WRITTEN || result == PageDirectory::Result::REPLACED;
    };
    std::vector<IndexEntry> entries;
    for (size_t i = 0; i < cl.files.size(); ++i) {
        IndexEntry entry{cl.files[i], std::string(), std::string(), false};
        Converted one;
        if (ConvertOne(cl, getRtns, cl.files[i], io, &one)) {
            entry.converted = true;
            if (write(names[i], one.page)) {
                entry.page = names[i];
                entry.title = one.title;
            } else {
                all = false;
            }
            if (one.aborted) all = false;
        } else {
            all = false;
        }
        entries.push_back(entry);
    }
    if (!write("index.html", IndexPage(entries))) all = false;
    return all;
}
