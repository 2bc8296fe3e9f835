/*
** page_files.h: the files of the html command: the name of each deck's
** page in the output directory, the index page that links them all, and pages
** written out.
*/
#ifndef WMLHOST_HTML_PAGE_FILES_H
#define WMLHOST_HTML_PAGE_FILES_H

#include <string>
#include <vector>

/* The last part of a path: its name without the directories. */
std::string BaseName(const std::string& path);

/* The page name of each deck in the output directory: its file's name
** without the directories and the last extension, then ".html"
** ("deck.html" for a name that leaves nothing). Names are unique without
** regard to case (a second "a" becomes "a-2"), and none is "index.html",
** which is the index's. */
std::vector<std::string> PageFileNames(const std::vector<std::string>& files);

struct IndexEntry {
    std::string file;  /* as given on the command line */
    std::string page;  /* its page's file name; empty when it was not converted */
    std::string title; /* the title of its first card that has one, UTF-8 */
};

/* The index page: one item per deck, a link to its page (or a note that it
** could not be converted). */
std::string IndexPage(const std::vector<IndexEntry>& entries);

/* A name as a relative URL path: every byte but letters, digits and
** "-._~" percent-encoded. */
std::string PercentEncoded(const std::string& name);

/* Makes the directory and any missing parents; false with a reason. */
bool MakeDirectory(const std::string& dir, std::string* error);
/* Writes bytes to path, replacing the file; false with a reason. */
bool WritePageFile(const std::string& path, const std::string& bytes, std::string* error);
/* dir and name joined. */
std::string PathIn(const std::string& dir, const std::string& name);

#endif
