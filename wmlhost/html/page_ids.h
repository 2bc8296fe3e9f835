/*
** page_ids.h: the element ids of a page's cards.
**
** A card's id in the page comes from its id in the deck when it has one,
** and is kept as it is when it is a plain name (a letter or '_', then
** letters, digits, '_', '-' and '.', at most kPlainIdMax of them), so that
** a link from elsewhere to page.html#name still finds it. Any other deck
** id is spelled out in such characters ("id-" and the name with every
** character but letters, digits and '-' written as its code in hex
** between two '_'), so that whatever a deck calls its cards, an id never carries
** anything but plain characters. A card without an id is "card-N", N its
** place in the deck from 1. Ids are unique in the page, and every plain id
** of the deck lands on its own card: those are given out first (the first
** of cards that share one keeps it), then the other cards with ids, in deck
** order, then those without; a taken id gets the first free "-2", "-3"...
** added (cards a, a, a-2 become a, a-3, a-2).
*/
#ifndef WMLHOST_HTML_PAGE_IDS_H
#define WMLHOST_HTML_PAGE_IDS_H

#include <cstddef>
#include <string>
#include <vector>

enum : size_t { kPlainIdMax = 64 };

/* The page's spelling of a deck's card id (not yet made unique); ASCII. */
std::string SanitisedId(const std::u32string& deckId);

struct CardIdSource {
    bool hasDeckId = false;
    std::u32string deckId;
};

/* One unique id per card, in the order given. */
std::vector<std::string> AssignCardIds(const std::vector<CardIdSource>& cards);

#endif
