/*
** html_renderer.h: a host that turns the filter's calls into a web page.
**
** What it shares with the text renderer is the deck renderer's
** (render/deck_renderer.h): characters in the charset last announced,
** titles, links and tables gathered, and which call ends what.
** What it makes of them it hands, a block at a time, to a page sink
** (page_model.h), which is the survey of a first read or the page writer
** of a second one (page_writer.h):
** - a card's bookmark opens a card, whose title is the text inside the
**   mark; its id is read from the deck at the bookmark's position
**   (card_id_reader.h), when the renderer was given the deck's bytes;
** - a paragraph opens with its alignment (SOSetProperty 12), which ends
**   the one before; inside it a paragraph break ends a line, and two in a
**   row leave a blank line (the filter breaks the same way for a <br/> and
**   a paragraph's end; breaks that end a paragraph show nothing);
**   preformatted text (SOSetProperty 88 1170) makes one line per paragraph
**   break, and a change between the two kinds in the middle of a
**   paragraph ends it there;
** - bold, italic and underline are the character properties (8/2, 8/3,
**   8/4); big and small are a character height above or below that of the
**   paragraph kind (24 half points, 20 in preformatted text); inside a
**   hyperlink, the underline the filter adds for the link is the link's
**   own and only an underline from before it shows;
** - a hyperlink's target and title come through the object information
**   and the string ids; an image's source and alt text likewise, and its
**   size in twips when the filter gives both; a remote image, unless the
**   options allow those, becomes a link to it under its alt text; one
**   with a relative source is the picture beside the deck, written out
**   with the page, or a placeholder when there is none (deck_images.h);
** - a table's cells arrive as the text between cell breaks, its measures
**   in the row and cell descriptions, each row ended by a row break.
**
** The work is spread over files by job: html_routines.cpp (the routines),
** html_content.cpp (cards, paragraphs, styles, links, images, fields),
** html_lists.cpp (the actions mode's lists), html_tables.cpp (tables).
*/
#ifndef WMLHOST_HTML_RENDERER_H
#define WMLHOST_HTML_RENDERER_H

#include <cstdint>
#include <string>
#include <vector>

#include "host/filter_api.h"
#include "wmlhost/html/card_id_reader.h"
#include "wmlhost/html/inline_builder.h"
#include "wmlhost/html/page_model.h"
#include "wmlhost/html/page_style.h"
#include "wmlhost/render/deck_renderer.h"

class HtmlRenderer : public DeckRenderer<HtmlRenderer, InlineBuilder> {
public:
    static constexpr uint64_t kTag = 0x48544D4C52454E44ull; /* second user word: "HTMLREND" */
    static constexpr bool kWantsCharHeight = true;          /* big and small text */
    /* A link's anchor ends with its card. */
    static constexpr bool kCardEndsLink = true;
    static constexpr bool kDirectChars = false; /* every character goes into the page model with its style */

    /* Hands the deck to sink. deck: the deck's bytes, where the cards' ids
    ** are read; null gives every card none. Both must outlive the renderer. */
    HtmlRenderer(PageSink& sink, DeckBytes* deck, const PageOptions& options = PageOptions());
    HtmlRenderer(const HtmlRenderer&) = delete;
    HtmlRenderer& operator=(const HtmlRenderer&) = delete;

    void Install(VwSetSoRtnFn setSoRtn, VwSetUserFn setUser, ProcRecord* rec) override;

    /* ---- called by the routines, besides the deck renderer's ---- */
    void SetCharHeight(uint32_t halfPoints);
    void SetProperty(uint32_t group, uint32_t code, uint32_t value);
    void EmitGraphic(const WmlGraphicRecord* record);

private:
    friend class DeckRenderer<HtmlRenderer, InlineBuilder>;

    /* html_content.cpp */
    void Put(char32_t c);
    InlineBuilder& Target();
    InlineStyle Style() const;
    /* A block ended: to the sink, in the card it belongs to. */
    void Emit(PageBlock block);
    void EnsureCard();
    void EndParagraph(bool atBreak);
    std::u32string DeckIdAt(uint32_t position);
    /* The deck renderer's calls. */
    void EndBlock() { EndParagraph(false); }
    void ParagraphBreak();
    void CellLineBreak() { cells_.back().LineBreak(); }
    void CellEnds() {}
    void SeparateCards() { EndParagraph(false); }
    void AfterFinish() {}
    bool Underlined() const { return underline_; }
    void OpenCard(uint32_t id);
    void TitleEnded(std::u32string title);
    void OpenLink(const WmlLinkMarkRecord* mark, bool known, uint32_t target);
    void CloseLink();
    /* The actions mode's fields, lists, options, group titles, variables:
    ** disabled controls and marked text, never a form that submits. */
    void OpenField(const WmlFieldMarkRecord* record);
    void CloseField();
    /* html_tables.cpp */
    void TableBegun() { table_ = PageTable(); }
    void RowEnded(std::vector<InlineBuilder> cells, size_t columns);
    bool CellShows(const InlineBuilder& cell) const { return cell.Visible(); }
    void TableEnded();

    PageSink& sink_;
    const bool content_; /* the sink wants the blocks' content */
    DeckBytes* deck_;
    PageOptions options_;
    bool cardOpen_ = false;
    std::vector<PageLink> links_; /* the card's links */
    std::vector<PageBlock> held_; /* blocks that ended inside the card's title, kept for after it */

    InlineBuilder para_;
    bool pre_ = false;
    uint32_t align_ = ALIGN_NONE;
    bool nowrap_ = false;

    bool bold_ = false, italic_ = false, underline_ = false;
    uint32_t height_ = 24;

    uint32_t link_ = InlineStyle::kNoLink; /* the open link's place in the card's links */

    /* An open input, group title or variable: its text is gathered here
    ** and written as one piece of markup when it ends. */
    bool capturing_ = false;
    std::u32string captured_;
    WmlFieldMarkRecord field_{};
    std::vector<uint32_t> openFields_; /* kinds, innermost last */
    /* Each open fieldset: whether it frames its blocks (outside tables
    ** and lists), and whether its title's range, which follows, is shown
    ** by the legend already. */
    std::vector<bool> fieldsets_;
    bool legendShown_ = false;

    /* html_lists.cpp: a list is gathered whole and written when it ends,
    ** as a disabled <select>, or as a list of links when its options pick
    ** (a select cannot hold links). */
    struct ListItem {
        bool group = false;  /* an option group's title, which holds the next count options */
        uint32_t count = 0;  /* group */
        bool chosen = false; /* option */
        uint32_t value = 0xFFFFFFFFu;
        uint32_t link = InlineStyle::kNoLink;
        std::u32string text;
    };
    struct ListState {
        bool open = false;
        bool inOption = false;
        bool multiple = false;
        std::u32string title;
        std::vector<ListItem> items;
    };
    void OpenList(const WmlFieldMarkRecord* record);
    void CloseList();
    std::string SelectMarkup();
    void LinkList(InlineBuilder& out);
    ListState list_;

    PageTable table_;
};

#endif
