/*
** render_deck.h: a whole deck held in memory rendered as text, through the
** same host sequence the program runs on a file.
*/
#ifndef WMLHOST_TEXT_RENDER_DECK_H
#define WMLHOST_TEXT_RENDER_DECK_H

#include <string>

#include "host/filter_api.h"
#include "wmlhost/session/host_driver.h"
#include "wmlhost/text/text_renderer.h"

/* The text of the deck in bytes. *ok (when given) tells whether the filter
** converted it: no refusal, no abort, no read ended early. */
std::string RenderDeck(VwGetRtnsFn getRtns, const std::string& bytes, const DriveOptions& options,
                       const TextOptions& textOptions = {}, bool* ok = nullptr);

#endif
