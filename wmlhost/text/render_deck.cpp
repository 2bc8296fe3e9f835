/*
** render_deck.cpp: one deck from memory to text.
*/
#include "wmlhost/text/render_deck.h"

#include "wmlhost/streams/memory_stream.h"

// Drives the filter over the bytes with a renderer receiving its calls; text gathered before a
// failure is still returned, so only ok reveals it.
std::string RenderDeck(VwGetRtnsFn getRtns, const std::string& bytes, const DriveOptions& options,
                       const TextOptions& textOptions, bool* ok) {
    // A new renderer for each deck, because Finish acts only once, guarded by done_.
    TextRenderer renderer(textOptions);
    MemoryStream stream(bytes);
    bool whole = DriveDocument(getRtns, renderer, stream.Host(), options);
    if (ok != nullptr) *ok = whole && !renderer.AbortSeen();
    return renderer.Text();
}
