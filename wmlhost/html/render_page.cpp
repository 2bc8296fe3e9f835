/*
** render_page.cpp: one deck from memory to a page.
*/
#include "wmlhost/html/render_page.h"

#include "wmlhost/html/html_renderer.h"
#include "wmlhost/streams/memory_stream.h"

std::string RenderPage(VwGetRtnsFn getRtns, const std::string& bytes, const std::string& deckName,
                       const DriveOptions& options, bool* ok, const PageOptions& page) {
    HtmlRenderer renderer(&bytes, page);
    MemoryStream stream(bytes);
    bool whole = DriveDocument(getRtns, renderer, stream.Host(), options);
    if (ok != nullptr) *ok = whole && !renderer.AbortSeen();
    return renderer.Page(deckName);
}
