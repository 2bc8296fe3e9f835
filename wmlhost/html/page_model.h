/*
** page_model.h: a deck as the HTML renderer gathers it, ready to be written
** as a page (page_writer.h).
**
** A card holds its title and a list of blocks: paragraphs, lines of
** preformatted text (one block per line; consecutive lines make one
** <pre>) and tables. The inline content of a paragraph, a line or a table
** cell is a run of pieces: finished markup, already escaped, and the
** places where a hyperlink opens and closes. Links stay open questions
** until the whole deck is read, since a link may name a card that comes
** later: the writer decides then whether a link becomes an <a> to a card
** of the page, an <a> to its URL, or nothing but its text.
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
    uint32_t link = 0;  /* LINK_OPEN, LINK_CLOSE: an index into PageModel::links */
};
using PageRun = std::vector<PagePiece>;

/* Paragraph alignment as the filter announces it. */
enum : uint32_t { ALIGN_NONE = 0, ALIGN_TO_LEFT = 1, ALIGN_TO_RIGHT = 2, ALIGN_TO_CENTER = 3, ALIGN_TO_JUSTIFY = 4 };

struct PageTable {
    std::vector<std::vector<PageRun>> rows; /* each row with one run per column */
    std::vector<uint32_t> twips;            /* the widest measure of each column (0: not measured) */
};

struct PageBlock {
    enum Kind : uint8_t { PARAGRAPH, PRE_LINE, TABLE };
    Kind kind = PARAGRAPH;
    uint32_t align = ALIGN_NONE; /* PARAGRAPH */
    PageRun run;                 /* PARAGRAPH, PRE_LINE */
    PageTable table;             /* TABLE */
};

struct PageCard {
    bool hasDeckId = false;
    std::u32string deckId; /* as the deck spells it, references decoded */
    std::u32string title;
    std::vector<PageBlock> blocks;
};

struct PageLink {
    std::u32string target; /* as the deck means it (url_policy.h: DeckUrl) */
    bool hasTitle = false;
    std::u32string title;
};

struct PageModel {
    std::vector<PageCard> cards;
    std::vector<PageLink> links;
};

#endif
