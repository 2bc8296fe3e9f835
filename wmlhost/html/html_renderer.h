/*
** html_renderer.h: a host that turns the filter's calls into a web page.
**
** Like the text renderer it acts on states, not on the calls themselves, so
** that a read stopped and resumed gives the same page; and characters go
** the same way, through the converter for the charset last announced
** (html_charset.cpp), UTF-8 included in the filter's UTF-8 mode.
** What it makes of them is a page model (page_model.h) which the page
** writer turns into markup once the deck is read:
** - a card's bookmark opens a card, whose title is the text inside the
**   mark; its id is read from the deck at the bookmark's position
**   (card_id_reader.h), when the renderer was given the deck;
** - a paragraph break ends a paragraph, with the alignment last announced
**   (SOSetProperty 12); preformatted text (SOSetProperty 88 1170) makes
**   one line per paragraph break, and a change between the two kinds in
**   the middle of a paragraph ends it there;
** - bold, italic and underline are the character properties (8/2, 8/3,
**   8/4); big and small are a character height above or below that of the
**   paragraph kind (24 half points, 20 in preformatted text); inside a
**   hyperlink, the underline the filter adds for the link is the link's
**   own and only an underline from before it shows;
** - a hyperlink's target and title come through the object information
**   and the string ids; an image's source and alt text likewise, and its
**   size in twips when the filter gives both;
** - a table's cells arrive as the text between cell breaks, its measures
**   in the row and cell descriptions, each row ended by a row break.
**
** The routines find their renderer through the user-data words: the first
** holds its address, the second a fixed tag; calls with other words are
** ignored. The work is spread over files by job: html_routines.cpp (the
** routines), html_charset.cpp (codes to characters), html_content.cpp
** (cards, paragraphs, styles, links, images), html_tables.cpp (tables).
*/
#ifndef WMLHOST_HTML_RENDERER_H
#define WMLHOST_HTML_RENDERER_H

#include <cstdint>
#include <string>
#include <vector>

#include "host/filter_api.h"
#include "wmlhost/charset/code_converter.h"
#include "wmlhost/html/inline_builder.h"
#include "wmlhost/html/page_model.h"
#include "wmlhost/render/host_strings.h"
#include "wmlhost/session/host_side.h"

class HtmlRenderer : public HostSide {
public:
    static constexpr uint64_t kTag = 0x48544D4C52454E44ull; /* second user word: "HTMLREND" */
    static constexpr bool kWantsCharHeight = true;          /* big and small text */

    /* deck: the deck's bytes, where the cards' ids are read; null gives
    ** every card an id from its place. It must outlive the renderer. */
    explicit HtmlRenderer(const std::string* deck = nullptr);
    HtmlRenderer(const HtmlRenderer&) = delete;
    HtmlRenderer& operator=(const HtmlRenderer&) = delete;

    void Install(VwSetSoRtnFn setSoRtn, VwSetUserFn setUser, ProcRecord* rec) override;

    /* The deck as gathered so far (all of it once the document is finished). */
    const PageModel& Model();
    /* The page, headed by deckName (page_writer.h). */
    std::string Page(const std::string& deckName);

    /* ---- called by the routines ---- */
    void EmitChar(uint16_t code);
    void EmitSpecialChar(uint32_t code);
    uint32_t EmitBreak(uint32_t kind);
    void SetCharset(uint32_t hostCharset);
    void SetCharHeight(uint32_t halfPoints);
    void SetProperty(uint32_t group, uint32_t code, uint32_t value);
    void MarkBegin(uint32_t kind, uint32_t id, const void* record);
    void MarkEnd(uint32_t kind);
    uint32_t StringToId(const uint16_t* text);
    void ObjectInfoBegin(const uint32_t* field);
    void ObjectInfoAdd(uint32_t code, uint32_t value);
    void EmitGraphic(const GraphicRecord* record);
    void TableBegin();
    void TableEnd();
    void TableRowDescribe(const RowRecord* record);
    void TableCellDescribe(const CellRecord* record);

private:
    /* html_charset.cpp */
    void PutConverted(const std::u32string& chars);
    void FlushRun();
    void FlushPending();
    std::u32string StringText(uint32_t id);
    /* html_content.cpp */
    void Put(char32_t c);
    InlineBuilder& Target();
    InlineStyle Style() const;
    PageCard& Card();
    void EndParagraph(bool atBreak);
    void EndTitle();
    void EndLink();
    void Finish();
    std::u32string DeckIdAt(uint32_t position);
    /* html_tables.cpp */
    void EndRow();
    void EndTable();

    const std::string* deck_;
    PageModel page_;

    CodeConverter conv_;
    bool anyChar_ = false; /* a character has been converted */
    HostStrings strings_; /* the host's strings, read back in their charset */

    bool inTitle_ = false;
    std::u32string title_;

    InlineBuilder para_;
    bool pre_ = false;
    uint32_t align_ = ALIGN_NONE;

    bool bold_ = false, italic_ = false, underline_ = false;
    uint32_t height_ = 24;

    uint32_t link_ = InlineStyle::kNoLink;
    bool underlineBeforeLink_ = false;

    bool inTable_ = false;
    PageTable table_;
    std::vector<InlineBuilder> cells_; /* the current row; its last cell is being filled */
    std::vector<uint32_t> rowTwips_;   /* measures of the row being described */
    uint32_t columns_ = 0;

    bool done_ = false;
};

#endif
