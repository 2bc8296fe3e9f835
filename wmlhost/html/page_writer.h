/*
** page_writer.h: a deck written as one standalone HTML5 page, UTF-8, with
** no asset of its own outside it, card by card as the renderer hands the
** cards over (page_model.h), so that no more than one block of the deck is
** held at a time.
**
** A page needs two things before its first card can be written: the head
** names the title of the first card that has one and the style rules for
** the column widths of every table; and a link to "#name" must find the
** card the deck calls name, which may come later. So a deck is read twice:
** a PageSurvey takes that in first, keeping only the cards' ids, that
** title and the widths, and a PageWriter then writes the page as the deck
** is read again.
**
** Each card is a <section> with the card's id (page_ids.h), headed by its
** title in an <h2>; paragraphs are <p> with their alignment, preformatted
** lines make a <pre>, tables a <table> whose columns take the widths the
** filter measured as percentages of the table. A link to "#name" becomes a
** link to the card of the page that the deck calls name; one to a card
** the deck does not have keeps its text only. Any other target is kept as
** its URL, as the URL policy (url_policy.h) wrote it, when the policy
** allows it, and otherwise the link is just its text. A link's title
** becomes its title attribute. A card with nothing to show, and a deck
** without a card, get a line that says so.
*/
#ifndef WMLHOST_HTML_PAGE_WRITER_H
#define WMLHOST_HTML_PAGE_WRITER_H

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "wmlhost/html/page_ids.h"
#include "wmlhost/html/page_model.h"
#include "wmlhost/html/page_style.h"
#include "wmlhost/streams/output_sink.h"

/* The first read of a deck: what the page's head and its links need. */
class PageSurvey : public PageSink {
public:
    void CardOpened(const std::u32string& deckId) override;
    void CardTitled(const std::u32string& title) override;
    void BlockEnded(const PageBlock& block, const std::vector<PageLink>& links) override;
    bool WantsContent() const override { return false; }

    const std::vector<CardIdSource>& Cards() const { return cards_; }
    /* The title of the first card that has one, UTF-8; empty when none has. */
    const std::string& Title() const { return title_; }
    /* The column widths, in whole percent, that the page's tables use. */
    const std::set<uint32_t>& Widths() const { return widths_; }

private:
    std::vector<CardIdSource> cards_;
    std::string title_;
    std::set<uint32_t> widths_;
};

/* The second read: the page itself, written to out as it is made. Begin
** writes the head, End the rest once the deck is read. */
class PageWriter : public PageSink {
public:
    PageWriter(const PageSurvey& survey, std::string deckName, OutputSink& out,
               const PageOptions& options = PageOptions());
    PageWriter(const PageWriter&) = delete;
    PageWriter& operator=(const PageWriter&) = delete;

    void Begin();
    void CardOpened(const std::u32string& deckId) override;
    void CardTitled(const std::u32string& title) override;
    void BlockEnded(const PageBlock& block, const std::vector<PageLink>& links) override;
    bool Stopped() const override { return out_.Closed(); }
    void End();

private:
    void EndCard();
    void Run(const PageRun& run, const std::vector<PageLink>& links);
    const std::string& Opening(const std::vector<PageLink>& links, uint32_t link);
    void Table(const PageTable& table, const std::vector<PageLink>& links);
    /* Hands what is written so far to out once there is enough of it. */
    void Drain(bool all);

    const PageSurvey& survey_;
    std::string deckName_;
    OutputSink& out_;
    PageOptions options_;
    std::vector<std::string> ids_;                    /* the page's id of each card */
    std::unordered_map<std::u32string, size_t> byId_; /* a deck id's first card */
    size_t cards_ = 0;                                /* opened so far */
    bool cardOpen_ = false;
    bool cardShows_ = false; /* a block of the open card was written */
    bool inPre_ = false;
    size_t fieldsets_ = 0;              /* open in the card */
    std::vector<std::string> openings_; /* the current card's links' opening tags, once made */
    std::vector<bool> opened_;          /* which of them are made */
    std::string text_;                  /* written, not yet handed to out */
};

/* Whole percentages for measured widths, in their proportions and adding
** up to 100 (largest remainders first); all 0 when nothing was measured. */
std::vector<uint32_t> ColumnPercentages(const std::vector<uint32_t>& twips, size_t columns);

/* A table's columns: as many as its widest row. */
size_t TableColumns(const PageTable& table);

#endif
