/*
** text_renderer.h: a host that turns the filter's calls into plain text, the
** way an engine converting a deck to text would.
**
** Characters arrive as codes of the charset last announced and are turned
** into Unicode (code_converter.h); in the filter's UTF-8 mode they are the
** bytes of UTF-8, put back together there. The layout: each card's title on a line
** of its own, underlined; a blank line between cards; a line break at each
** paragraph end; tabs of preformatted text kept; a hyperlink as its text
** followed by its target in angle brackets; an image as "[image: alt]" (or
** its source); a table as aligned columns whose widths keep the proportions
** the filter measured. With the style option, bold, italic and underlined
** text are marked *so*, /so/ and _so_.
**
** The routines find their renderer through the user-data words: the first
** holds its address, the second a fixed tag; a call with any other words is
** ignored. Nothing is written for the format and charset announcements that
** start every read, since the renderer acts on states, not on the calls
** themselves; so a read stopped and resumed gives the same text.
**
** The class's work is spread over files by job: text_routines.cpp (the
** routines the filter calls), text_charset.cpp (codes to characters),
** text_lines.cpp (where text goes, and lines), text_styles.cpp (the
** markers), text_marks.cpp (titles, links, images), text_tables.cpp
** (tables). The host's strings live in a StringRegistry
** (session/string_registry.h); render_deck.h renders a whole deck.
*/
#ifndef WMLHOST_TEXT_RENDERER_H
#define WMLHOST_TEXT_RENDERER_H

#include <cstdint>
#include <string>
#include <vector>

#include "host/filter_api.h"
#include "wmlhost/session/host_side.h"
#include "wmlhost/session/string_registry.h"
#include "wmlhost/text/code_converter.h"

struct TextOptions {
    bool style = false; /* mark bold, italic and underline */
};

class TextRenderer : public HostSide {
public:
    static constexpr uint64_t kTag = 0x5445585452454E44ull; /* second user word */

    explicit TextRenderer(TextOptions options = {});
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    void Install(VwSetSoRtnFn setSoRtn, VwSetUserFn setUser, ProcRecord* rec) override;

    /* The text so far as UTF-8 (all of it once the document is finished):
    ** lines ending with a line feed, no blank line at either end. */
    std::string Text();

    /* ---- called by the routines ---- */
    void EmitChar(uint16_t code);
    void EmitSpecialChar(uint32_t code);
    uint32_t EmitBreak(uint32_t kind);
    void SetCharset(uint32_t hostCharset);
    void SetProperty(uint32_t group, uint32_t code, uint32_t value);
    void MarkBegin(uint32_t kind, const void* record);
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
    enum : unsigned { STYLE_BOLD = 1, STYLE_ITALIC = 2, STYLE_UNDERLINE = 4 };

    /* text_lines.cpp */
    std::u32string& Sink();
    void Put(char32_t c);
    void PutPlain(const std::u32string& text);
    void EndLine();
    void EndLineIfOpen();
    void AddLine(const std::u32string& line);
    void BlankLine();
    void Finish();
    /* text_charset.cpp */
    void PutConverted(const std::u32string& chars);
    void FlushRun();
    void FlushPending();
    std::u32string StringText(uint32_t id);
    /* text_styles.cpp */
    void UpdateMarkers(bool openNew);
    void CloseMarkers();
    unsigned WantedStyle() const;
    /* text_marks.cpp */
    void EndTitle();
    void EndLink();
    /* The string id the object information named, if it was given for field. */
    bool TakeTarget(const void* field, uint32_t* id);
    /* text_tables.cpp */
    void EndRow();
    void EndTable();

    TextOptions options_;
    CodeConverter conv_;
    CodeConverter stringConv_;
    std::u32string out_;  /* finished lines */
    std::u32string line_; /* the line being filled */
    StringRegistry strings_; /* each with the charset in force when the host got it */

    bool anyChar_ = false; /* a character has been converted */
    bool inTitle_ = false;
    std::u32string title_;

    bool inTable_ = false;
    std::vector<std::vector<std::u32string>> rows_;
    std::vector<std::u32string> cells_; /* the current row; its last cell is being filled */
    std::vector<uint32_t> twips_;       /* widest measure per column */
    std::vector<uint32_t> rowTwips_;    /* measures of the row being described */
    uint32_t columns_ = 0;

    bool linkOpen_ = false;
    std::u32string linkTarget_;
    bool underlineBeforeLink_ = false;

    unsigned style_ = 0; /* in force */
    unsigned shown_ = 0; /* markers open in the sink */
    bool done_ = false; /* Finish has run */
};

#endif
