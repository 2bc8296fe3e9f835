/*
** page_model.h: a deck as the HTML renderer hands it over, one piece at a
** time, to what makes the page of it (page_writer.h).
**
** The renderer never holds the deck: a card is announced when it opens,
** then its title, then its blocks one by one as each ends: a paragraph, a
** line of preformatted text (one block per line; consecutive lines make
** one <pre>) or a table. The inline content of a paragraph, a line or a
** table cell is a run of pieces: finished markup, already escaped, and the
** places where a hyperlink opens and closes. A link is an index into the
** links of its card, which the renderer keeps until the card ends (a card
** ends every link that is open): what its anchor becomes (an <a> to a
** card of the page, one to its URL, or nothing but its text) depends on
** the cards the whole deck has, which the page's writer learns beforehand.
*/
#ifndef WMLHOST_HTML_PAGE_MODEL_H
#define WMLHOST_HTML_PAGE_MODEL_H

#include <cstdint>
#include <string>
#include <vector>

struct PagePiece {
    enum Kind : uint8_t { MARKUP, LINK_OPEN, LINK_CLOSE };
    Kind kind = MARKUP;
    std::string markup; /* MARKUP: escaped text and our own elements */
    uint32_t link = 0;  /* LINK_OPEN, LINK_CLOSE: an index into the card's links */
};
using PageRun = std::vector<PagePiece>;

/* Paragraph alignment as the filter announces it. */
enum : uint32_t { ALIGN_NONE = 0, ALIGN_TO_LEFT = 1, ALIGN_TO_RIGHT = 2, ALIGN_TO_CENTER = 3, ALIGN_TO_JUSTIFY = 4 };

struct PageTable {
    std::vector<std::vector<PageRun>> rows; /* each row with one run per column */
    std::vector<uint32_t> twips;            /* the widest measure of each column (0: not measured) */
};

struct PageBlock {
    /* LIST: a list of our own (the actions mode's picks), written as its
    ** run holds it, outside any paragraph. FIELDSET_OPEN, FIELDSET_CLOSE:
    ** a fieldset of the actions mode begins (with its legend) and ends
    ** around the blocks between; the card's end closes one left open. */
    enum Kind : uint8_t { PARAGRAPH, PRE_LINE, TABLE, LIST, FIELDSET_OPEN, FIELDSET_CLOSE };
    Kind kind = PARAGRAPH;
    uint32_t align = ALIGN_NONE; /* PARAGRAPH */
    bool nowrap = false;         /* PARAGRAPH: its lines are never broken to fit */
    PageRun run;                 /* PARAGRAPH, PRE_LINE, LIST */
    PageTable table;             /* TABLE */
    std::u32string legend;       /* FIELDSET_OPEN: the fieldset's title, empty for none */
};

struct PageLink {
    std::u32string target; /* as the deck means it (url_policy.h: DeckUrl) */
    bool hasTitle = false;
    std::u32string title;
    bool softKey = false; /* a soft key (the actions mode): it shows as a key */
};

/* What the renderer hands the deck to, in deck order. Content that comes
** before the first card (the filter shows none) opens a card without an id
** first. */
class PageSink {
public:
    virtual ~PageSink() = default;
    /* A card opens; deckId is its id as the deck spells it, references
    ** decoded (empty: it has none, or the renderer was not asked to read
    ** ids). */
    virtual void CardOpened(const std::u32string& deckId) = 0;
    /* The card's title, when it has one: after CardOpened, before any block. */
    virtual void CardTitled(const std::u32string& title) = 0;
    /* A block of the card has ended; links are the card's links so far. */
    virtual void BlockEnded(const PageBlock& block, const std::vector<PageLink>& links) = 0;
    /* Nothing more can be written: the renderer stops the read. */
    virtual bool Stopped() const { return false; }
    /* Whether the blocks' content is wanted, or only which blocks there are
    ** and the measures of tables (their runs are then empty). */
    virtual bool WantsContent() const { return true; }
};

#endif
