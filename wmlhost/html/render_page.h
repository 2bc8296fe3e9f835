/*
** render_page.h: a deck to its page, written out as the deck is read: a
** first read surveys the deck, a second writes the page (page_writer.h),
** so neither the deck nor its page is ever held whole.
*/
#ifndef WMLHOST_HTML_RENDER_PAGE_H
#define WMLHOST_HTML_RENDER_PAGE_H

#include <string>

#include "host/filter_api.h"
#include "wmlhost/html/deck_source.h"
#include "wmlhost/html/page_style.h"
#include "wmlhost/session/host_driver.h"
#include "wmlhost/streams/output_sink.h"

enum class PageStatus {
    CONVERTED,
    ABORTED,        /* the filter aborted: the page stops where the filter did */
    ROUTINE_FAILED, /* a routine of ours could not do its work (out of memory) */
    READ_FAILED,    /* the deck could not be read */
    REFUSED,        /* the filter refused the file type */
    ENDED_EARLY,    /* a read ended before the document did */
};

struct PageResult {
    PageStatus status = PageStatus::CONVERTED;
    std::string failure; /* ROUTINE_FAILED, READ_FAILED: the reason */
    std::string title;   /* of the first card that has one, UTF-8 */

    /* A page was written, whole or up to the filter's abort. */
    bool Written() const { return status == PageStatus::CONVERTED || status == PageStatus::ABORTED; }
};

/* Writes the page of deck, headed by deckName, to out. When the first read
** fails nothing is written; when the second does, out has the page as far
** as it came (the result says why). */
PageResult WriteDeckPage(VwGetRtnsFn getRtns, DeckSource& deck, const DriveOptions& options,
                         const std::string& deckName, OutputSink& out, const PageOptions& page = PageOptions());

/* The page of a deck held in memory. *ok (when given) tells whether the
** filter converted it: no refusal, no abort, no read ended early. */
std::string RenderPage(VwGetRtnsFn getRtns, const std::string& bytes, const std::string& deckName,
                       const DriveOptions& options, bool* ok = nullptr, const PageOptions& page = PageOptions());

#endif
