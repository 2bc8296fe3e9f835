/*
** page_files.h: the files of the html command, and of text with -o DIR:
** the name of each deck's file in the output directory, the index page
** that links html's pages, and files written out, never over a file that
** was there unless asked, nor ever over an input.
*/
#ifndef WMLHOST_HTML_PAGE_FILES_H
#define WMLHOST_HTML_PAGE_FILES_H

#include <filesystem>
#include <string>
#include <vector>

#include "wmlhost/platform/platform.h"
#include "wmlhost/streams/output_sink.h"

/* The last part of a path: its name without the directories. */
std::string BaseName(const std::string& path);

/* The page name of each deck in the output directory: its file's name
** without the directories and the last extension, then ".html"
** ("deck.html" for a name that leaves nothing). Names are unique without
** regard to case (a second "a" becomes "a-2"), and none is "index.html",
** which is the index's. */
std::vector<std::string> PageFileNames(const std::vector<std::string>& files);

/* The same for any command: each deck's file name from the name it has
** under the output directory (its file's name, or its path under a
** directory read with -r, "/" between the parts), the last extension
** replaced by extension (".txt"); unique without regard to case, and none
** one of reserved. */
std::vector<std::string> OutputFileNames(const std::vector<std::string>& names, const std::string& extension,
                                         const std::vector<std::string>& reserved);

/* A relative path ("sub/a b.html") as a URL path: each part percent-encoded,
** the slashes kept. */
std::string PercentEncodedPath(const std::string& path);

struct IndexEntry {
    std::string file;       /* as given on the command line */
    std::string page;       /* its page's file name; empty when it was not converted or not written */
    std::string title;      /* the title of its first card that has one, UTF-8 */
    bool converted = false; /* with no page: converted, but the page could not take its name */
};

/* The index page: one item per deck, a link to its page (or a note that it
** could not be converted, or that its page was not written). */
std::string IndexPage(const std::vector<IndexEntry>& entries);

/* A name as a relative URL path: every byte but letters, digits and
** "-._~" percent-encoded. */
std::string PercentEncoded(const std::string& name);

/* Makes the directory and any missing parents; false with a reason. */
bool MakeDirectory(const std::string& dir, std::string* error);
/* dir and name joined. */
std::string PathIn(const std::string& dir, const std::string& name);

/* A page on its way into the output directory: what is written to it goes
** to a temporary file there (platform::NewFile). */
class PageFile : public OutputSink {
public:
    void Write(std::string_view bytes) override {
        if (!file_.Write(bytes.data(), bytes.size())) failed_ = true;
    }
    bool Closed() const override { return failed_; }

private:
    friend class PageDirectory;
    platform::NewFile file_;
    bool failed_ = false;
};

/* The output directory of one run, and the rules its files are written by.
** A page goes to a temporary file in the directory and is then moved to
** its name, so a link at the name is never followed and nothing outside
** the directory is written. A name that is taken is left alone unless
** force is given; then it is replaced and that is said. Never replaced,
** even with force: one of the run's input files (the same file by device
** and number, through links or not, or by canonical path), and a file
** this run wrote itself. A name with directories in it ("sub/a.txt") has
** them made; one that is there as a link is not followed. */
class PageDirectory {
public:
    PageDirectory(std::string dir, bool force, const std::vector<std::string>& inputs);

    enum class Result {
        WRITTEN,
        REPLACED, /* with force; the notice is in *reason */
        REFUSED,  /* the name is taken, or is an input; dir/name is untouched */
        FAILED,
    };
    /* Writes dir/name; *reason says why when it was not written, or what was
    ** replaced. */
    Result Write(const std::string& name, const std::string& bytes, std::string* reason);
    /* The same in two steps, for a page written as it is made: Begin opens
    ** *page in the directory (false with the reason when it cannot), and
    ** Finish gives it its name, by the same rules. */
    bool Begin(PageFile* page, std::string* reason);
    Result Finish(const std::string& name, PageFile* page, std::string* reason);

    /* One more file the run read (a deck's picture), never to be written over. */
    void AddInput(const std::string& path);
    const std::string& Directory() const { return dir_; }

private:
    bool IsInput(const std::string& path) const;
    bool WrittenHere(const std::string& path) const;
    /* Makes the directories dirs ("sub/deeper") under dir_; false with a reason. */
    bool MakeDirectoriesFor(const std::string& dirs, std::string* reason) const;

    std::string dir_;
    bool force_;
    std::vector<platform::FileId> inputIds_, written_;
    std::vector<std::filesystem::path> inputPaths_; /* canonical */
};
#endif
