/*
** html_command.h: the html command's work, from the files on the command
** line to pages, each written as its deck is read (html/render_page.h):
** with one file and no output directory the page goes to standard output;
** with -o DIR each deck becomes DIR/NAME.html
** (page_files.h) and DIR/index.html links to them all. A deck that cannot
** be read or converted, or a page that cannot be written or whose name is
** taken (PageDirectory: without --force nothing there is replaced, and an
** input never is), is reported and the rest go on. With -j the decks are
** converted several at a time, and their pages named in order. The
** pictures beside a deck go into DIR with its page, by the same rules
** (html/deck_images.h).
*/
#ifndef WMLHOST_HTML_COMMAND_H
#define WMLHOST_HTML_COMMAND_H

#include <functional>
#include <string>
#include <vector>

#include "host/filter_api.h"
#include "wmlhost/command_line.h"
#include "wmlhost/deck_list.h"
#include "wmlhost/streams/output_sink.h"

struct HtmlCommandIo {
    void (*fail)(const std::string& message); /* a one-line report */
    OutputSink* out;                          /* standard output */
};

/* True when every deck was converted and every page written. decks are
** the command line's (deck_list.h), one without -o; onDeck(i) is called as
** deck i's page takes its name (for the progress line). */
bool RunHtmlCommand(const CommandLine& cl, const std::vector<DeckFile>& decks, VwGetRtnsFn getRtns,
                    const HtmlCommandIo& io, const std::function<void(size_t)>& onDeck);

#endif
