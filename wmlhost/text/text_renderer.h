/*
** text_renderer.h: a host that turns the filter's calls into plain text, the
** way an engine converting a deck to text would.
**
** What the text and the html renderer share is the deck renderer's
** (render/deck_renderer.h): characters in the charset last announced,
** titles, links and tables gathered, and which call ends what. The layout
** here: each card's title on a line of its own, underlined; a blank line
** between cards; a line break at each paragraph end; paragraphs wrapped at
** the width and aligned in it as the filter announces (left, centred,
** right; justified text stays flush left); preformatted text never
** wrapped, its tabs kept, and set apart by a blank line before and after;
** a hyperlink as its text followed by its target in angle brackets; an
** image as "[image: alt]" (or its source); a table as aligned columns
** whose widths keep the proportions the filter measured, within the width.
** With the style option, bold, italic and underlined text are marked *so*,
** /so/ and _so_. Nothing is written for the format and charset
** announcements that start every read, so a read stopped and resumed gives
** the same text.
**
** Finished lines go to an output sink as soon as they are laid out; the
** renderer holds only the line being filled, a card's title, and an open
** table (a table is laid out when it ends, since its columns depend on
** every row). A renderer made without a sink keeps the text (Text).
**
** The class's work is spread over files by job: text_routines.cpp (the
** routines the filter calls), text_lines.cpp (where text goes, and lines),
** text_styles.cpp (the markers), text_marks.cpp (titles, links, images),
** text_tables.cpp (tables); render_deck.h renders a whole deck.
*/
#ifndef WMLHOST_TEXT_RENDERER_H
#define WMLHOST_TEXT_RENDERER_H

#include <cstdint>
#include <string>
#include <vector>

#include "host/filter_api.h"
#include "wmlhost/render/deck_renderer.h"
#include "wmlhost/streams/output_sink.h"
#include "wmlhost/text/text_layout.h"

struct TextOptions {
    bool style = false; /* mark bold, italic and underline */
    /* Columns to lay the text out in: paragraphs wrap and align within it,
    ** tables share it; 0: no wrapping (tables as wide as they ask). */
    size_t width = TEXT_WIDTH;
};

class TextRenderer : public DeckRenderer<TextRenderer, std::u32string> {
public:
    static constexpr uint64_t kTag = 0x5445585452454E44ull; /* second user word */
    static constexpr bool kWantsCharHeight = false;         /* sizes are not shown */
    /* A link's target follows its text, wherever the text ended. */
    static constexpr bool kCardEndsLink = false;
    static constexpr bool kDirectChars = true;

    /* Keeps the text. */
    explicit TextRenderer(TextOptions options = {});
    /* Writes the text to out, which must outlive the renderer. */
    TextRenderer(TextOptions options, OutputSink& out);
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    void Install(VwSetSoRtnFn setSoRtn, VwSetUserFn setUser, ProcRecord* rec) override;

    /* Finishes (DeckRenderer::Finish lays out and writes what is still open:
    ** a line, a title, a table), and gives the text a renderer made without
    ** a sink kept, as UTF-8: lines ending with a line feed, no blank line at
    ** either end. */
    std::string Text();
    /* Some text was written (not only blank lines). */
    bool WroteText() const { return wroteText_; }

    /* ---- called by the routines, besides the deck renderer's ---- */
    /* Bold, italic and underline (text_styles.cpp), the paragraph alignment
    ** and preformatted text (text_lines.cpp). */
    void SetProperty(uint32_t group, uint32_t code, uint32_t value);
    void EmitGraphic(const WmlGraphicRecord* record);

private:
    friend class DeckRenderer<TextRenderer, std::u32string>;
    enum : unsigned { STYLE_BOLD = 1, STYLE_ITALIC = 2, STYLE_UNDERLINE = 4 };

    /* text_lines.cpp */
    std::u32string& Sink();
    static char32_t Shown(char32_t c);
    void Put(char32_t c);
    std::u32string* DirectSink() { return masked_ || options_.style ? nullptr : &Sink(); }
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
    /* The deck renderer's calls. */
    void EndBlock() { EndLineIfOpen(); }
    void ParagraphBreak() { EndLine(); }
    void CellLineBreak();
    void CellEnds() { CloseMarkers(); }
    void SeparateCards();
    void AfterFinish();
    void SetAlignment(uint32_t value);
    void SetPreformatted(bool on);
    void SetNowrap(bool on);
    /* text_styles.cpp */
    void UpdateMarkers(bool openNew);
    void CloseMarkers();
    unsigned WantedStyle() const;
    bool Underlined() const { return (style_ & STYLE_UNDERLINE) != 0; }
    /* text_marks.cpp */
    /* A string as the text shows it: control codes are blanks. */
    std::u32string PlainString(uint32_t id);
    void OpenCard(uint32_t) {}
    void TitleEnded(std::u32string title);
    void OpenLink(const WmlLinkMarkRecord* mark, bool known, uint32_t target);
    void CloseLink();
    /* The actions mode's fields, lists, options, group titles, variables. */
    void OpenField(const WmlFieldMarkRecord* record);
    void CloseField();
    /* text_tables.cpp */
    void TableBegun() { rows_.clear(); }
    void RowEnded(std::vector<std::u32string> row, size_t columns);
    bool CellShows(const std::u32string& cell) const { return !Trimmed(cell).empty(); }
    void TableEnded();

    TextOptions options_;
    StringSink kept_;          /* the text, when no sink was given */
    OutputSink* out_;          /* where finished lines go */
    size_t outLength_ = 0;     /* how much has been appended, counted up to 2 */
    char32_t outTail_[2] = {}; /* its last two characters (the last in [1]) */
    size_t heldFeeds_ = 0;     /* line feeds appended but not yet written */
    std::string utf8_;         /* room for what goes out, as UTF-8 */
    bool wroteText_ = false;
    std::u32string line_;                   /* the line being filled */
    Alignment align_ = Alignment::LEFT;     /* in force */
    Alignment lineAlign_ = Alignment::LEFT; /* line_'s: in force when its text began */
    bool pre_ = false;                      /* preformatted text */
    bool preShown_ = false;                 /* a line of the block went out */
    size_t preBlanks_ = 0;                  /* its blank lines since, held */
    bool nowrap_ = false;                   /* a nowrap paragraph's, in force */
    bool lineNowrap_ = false;               /* line_'s, like lineAlign_ */
    std::vector<LaidLine> laidOut_;         /* line_ as lines */
    std::u32string shownLine_;              /* one of them moved in, or its tabs blank */

    std::vector<std::vector<std::u32string>> rows_; /* the open table's */

    std::u32string linkTarget_;

    struct OpenFieldState {
        uint32_t kind;
        size_t start;   /* where its text began in the sink */
        uint32_t width; /* an input's: the room it shows */
    };
    std::vector<OpenFieldState> fields_; /* the open WML_MARK_FIELD ranges, innermost last */
    bool listMultiple_ = false;          /* the open list lets several options be chosen */
    bool masked_ = false;                /* a password's text is being shown */

    unsigned style_ = 0; /* in force */
    unsigned shown_ = 0; /* markers open in the sink */
};

/* Every character of the text passes here: defined where the callers can
** have it inline. */
inline std::u32string& TextRenderer::Sink() {
    if (inTitle_) return title_;
    if (inTable_) return cells_.back();
    return line_;
}

inline char32_t TextRenderer::Shown(char32_t c) {
    /* Control codes would upset a terminal; they are blanks in text. */
    return (c < 0x20 && c != U'\t' && c != U'\n') || c == 0x7F ? U' ' : c;
}

inline void TextRenderer::Put(char32_t c) {
    c = Shown(c);
    if (masked_ && c != U' ') c = U'*';
    if (options_.style) UpdateMarkers(c != U' ' && c != U'\t');
    Sink() += c;
}

#endif
