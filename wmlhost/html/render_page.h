/*
** render_page.h: a whole deck held in memory rendered as a page, through
** the same host sequence the program runs on a file.
*/
#ifndef WMLHOST_HTML_RENDER_PAGE_H
#define WMLHOST_HTML_RENDER_PAGE_H

#include <string>

#include "host/filter_api.h"
#include "wmlhost/html/page_style.h"
#include "wmlhost/session/host_driver.h"

/* The page of the deck in bytes, headed by deckName. *ok (when given)
** tells whether the filter converted it: no refusal, no abort, no read
** ended early. */
std::string RenderPage(VwGetRtnsFn getRtns, const std::string& bytes, const std::string& deckName,
                       const DriveOptions& options, bool* ok = nullptr, const PageOptions& page = PageOptions());

#endif
