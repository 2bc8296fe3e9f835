/*
** card_id_reader.h: a card's id, read from the deck itself.
**
** The filter names a card only by its input position: the id of the
** card's bookmark is the position just after the card's start tag. The
** host holds the deck, so it reads the start tag that ends there and takes
** its id attribute. The deck is untrusted, so the reading is bounded: the
** tag must begin within kTagLookBack bytes before the position, only the
** nearest few "<card" openings are tried, and one counts only when a tag
** read from it, with quotes honoured, ends exactly at the position (at its
** '>', or at a '/' that ends it as the filter's scanner ends it).
*/
#ifndef WMLHOST_HTML_CARD_ID_READER_H
#define WMLHOST_HTML_CARD_ID_READER_H

#include <cstddef>
#include <cstdint>
#include <string>

enum : size_t { kTagLookBack = 65536, kTagCandidates = 8 };

/* The raw bytes of the id attribute of the card start tag that ends at
** position in deck (quotes taken off, references left as they are). False
** when no such tag is found or it has no id. */
bool CardIdAt(const std::string& deck, uint32_t position, std::string* id);

/* Where a deck's bytes are read back from while the filter reads it. */
class DeckBytes {
public:
    virtual ~DeckBytes() = default;
    /* The bytes [from, from + n) of the deck (fewer at its end) in *out;
    ** false when they cannot be read. */
    virtual bool Read(uint64_t from, size_t n, std::string* out) = 0;
};

/* CardIdAt on a deck that is not held in memory. A card's start tag is
** nearly always short, so a short stretch before the position is read
** first, and the whole look-back only when that does not decide. */
bool CardIdIn(DeckBytes& deck, uint32_t position, std::string* id);

#endif
