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
** Finished lines go to an output sink as soon as they are laid out; the
** renderer holds only the line being filled, a card's title, and an open
** table (a table is laid out when it ends, since its columns depend on
** every row). A renderer made without a sink keeps the text (Text).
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
#include "wmlhost/charset/code_converter.h"
#include "wmlhost/render/host_strings.h"
#include "wmlhost/session/host_side.h"
#include "wmlhost/streams/output_sink.h"

struct TextOptions {
    bool style = false; /* mark bold, italic and underline */
};

class TextRenderer : public HostSide {
public:
    static constexpr uint64_t kTag = 0x5445585452454E44ull; /* second user word */
    static constexpr bool kWantsCharHeight = false;         /* sizes are not shown */

    /* Keeps the text. */
    explicit TextRenderer(TextOptions options = {});
    /* Writes the text to out, which must outlive the renderer. */
    TextRenderer(TextOptions options, OutputSink& out);
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    void Install(VwSetSoRtnFn setSoRtn, VwSetUserFn setUser, ProcRecord* rec) override;

    /* Lays out and writes what is still open (a line, a title, a table):
    ** the end of the document does this, and a host whose document did not
    ** end (the filter gave up, or the host did) calls it to keep what came. */
    void Finish();
    /* Finishes, and gives the text a renderer made without a sink kept, as
    ** UTF-8: lines ending with a line feed, no blank line at either end. */
    std::string Text();
    /* Some text was written (not only blank lines). */
    bool WroteText() const { return wroteText_; }

    /* ---- called by the routines ---- */
    void EmitChar(uint16_t code);
    void EmitSpecialChar(uint32_t code);
    uint32_t EmitBreak(uint32_t kind);
    void SetCharset(uint32_t hostCharset);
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
    enum : unsigned { STYLE_BOLD = 1, STYLE_ITALIC = 2, STYLE_UNDERLINE = 4 };

    /* text_lines.cpp */
    std::u32string& Sink();
    void Put(char32_t c);
    void PutPlain(const std::u32string& text);
    void EndLine();
    void EndLineIfOpen();
    void AddLine(std::u32string_view line);
    void BlankLine();
    /* Appends to the output: what ends it in line feeds is held back until
    ** more text follows, so that the text never ends in a blank line. */
    void Append(std::u32string_view text);
    /* The output so far ends with an empty line (or is empty). */
    bool AtBlankLine() const;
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
    /* text_tables.cpp */
    void EndRow();
    void EndTable();

    TextOptions options_;
    CodeConverter conv_;
    StringSink kept_;     /* the text, when no sink was given */
    OutputSink* out_;     /* where finished lines go */
    size_t outLength_ = 0;   /* how much has been appended, counted up to 2 */
    char32_t outTail_[2] = {}; /* its last two characters (the last in [1]) */
    size_t heldFeeds_ = 0;   /* line feeds appended but not yet written */
    std::string utf8_;       /* room for what goes out, as UTF-8 */
    bool wroteText_ = false;
    std::u32string line_; /* the line being filled */
    HostStrings strings_; /* the host's strings, read back in their charset */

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

/* Every character of the text passes here: defined where the callers can
** have it inline. */
inline std::u32string& TextRenderer::Sink() {
    if (inTitle_) return title_;
    if (inTable_) return cells_.back();
    return line_;
}

inline void TextRenderer::Put(char32_t c) {
    /* Control codes would upset a terminal; they are blanks in text. */
    if ((c < 0x20 && c != U'\t' && c != U'\n') || c == 0x7F) c = U' ';
    if (options_.style) UpdateMarkers(c != U' ' && c != U'\t');
    Sink() += c;
}

#endif
