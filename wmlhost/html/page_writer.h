/*
** page_writer.h: a gathered deck (page_model.h) written as one standalone
** HTML5 page, UTF-8, with no asset of its own outside it.
**
** Each card is a <section> with the card's id (page_ids.h), headed by its
** title in an <h2>; paragraphs are <p> with their alignment, preformatted
** lines make a <pre>, tables a <table> whose columns take the widths the
** filter measured as percentages of the table. A link to "#name" becomes a
** link to the card of the page that the deck calls name; one to a card
** the deck does not have keeps its text only. Any other target is kept as
** its URL, as the URL policy (url_policy.h) wrote it, when the policy allows it, and otherwise the
** link is just its text. A link's title becomes its title attribute. A
** deck without a card gets a page that says so.
*/
#ifndef WMLHOST_HTML_PAGE_WRITER_H
#define WMLHOST_HTML_PAGE_WRITER_H

#include <cstdint>
#include <string>
#include <vector>

#include "wmlhost/html/page_model.h"
#include "wmlhost/html/page_style.h"

/* The page of a deck; deckName (UTF-8, say the deck's file name) heads it
** and is its title when no card has one. */
std::string WritePage(const PageModel& page, const std::string& deckName, const PageOptions& options = PageOptions());

/* Whole percentages for measured widths, in their proportions and adding
** up to 100 (largest remainders first); all 0 when nothing was measured. */
std::vector<uint32_t> ColumnPercentages(const std::vector<uint32_t>& twips, size_t columns);

#endif
