/*
** render_page.cpp: one deck to a page in two reads.
*/
#include "wmlhost/html/render_page.h"

#include <cstring>

#include "wmlhost/html/html_renderer.h"
#include "wmlhost/html/page_writer.h"

namespace {

/* One read of the deck through a renderer that hands it to sink. */
PageResult ReadInto(VwGetRtnsFn getRtns, DeckSource& deck, const DriveOptions& options, PageSink& sink, DeckBytes* ids,
                    const PageOptions& page) {
    HtmlRenderer renderer(sink, ids, page);
    bool whole = DriveDocument(getRtns, renderer, deck.Rewound(), options);
    /* What came before an abort or a failure is kept. */
    if (!renderer.Failed()) renderer.Finish();
    PageResult result;
    if (renderer.Failed()) {
        result.status = PageStatus::ROUTINE_FAILED;
        result.failure = renderer.Failure();
    } else if (deck.ReadError() != 0) {
        result.status = PageStatus::READ_FAILED;
        result.failure = std::strerror(deck.ReadError());
    } else if (renderer.AbortSeen() && !renderer.Finished()) {
        result.status = PageStatus::REFUSED;
    } else if (!whole && !sink.Stopped()) {
        result.status = PageStatus::ENDED_EARLY;
    } else if (renderer.AbortSeen()) {
        result.status = PageStatus::ABORTED;
    }
    return result;
}

} // namespace

PageResult WriteDeckPage(VwGetRtnsFn getRtns, DeckSource& deck, const DriveOptions& options,
                         const std::string& deckName, OutputSink& out, const PageOptions& page) {
    PageSurvey survey;
    PageResult surveyed = ReadInto(getRtns, deck, options, survey, &deck, page);
    if (!surveyed.Written()) return surveyed;
    /* The ids are the survey's: the second read need not read them again. */
    PageWriter writer(survey, deckName, out, page);
    writer.Begin();
    PageResult written = ReadInto(getRtns, deck, options, writer, nullptr, page);
    writer.End();
    written.title = survey.Title();
    return written;
}

std::string RenderPage(VwGetRtnsFn getRtns, const std::string& bytes, const std::string& deckName,
                       const DriveOptions& options, bool* ok, const PageOptions& page) {
    MemoryDeck deck(bytes);
    StringSink out;
    PageResult result = WriteDeckPage(getRtns, deck, options, deckName, out, page);
    if (ok != nullptr) *ok = result.status == PageStatus::CONVERTED;
    return out.Text();
}
