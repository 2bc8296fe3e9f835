/*
** text_layout.h: the pieces of laying text out in fixed-width columns:
** display widths (East Asian wide characters and most emoji take two
** columns, combining marks none), paragraphs wrapped and aligned within a
** width, word wrapping in table cells, and tables whose columns keep the
** proportions the filter measured.
*/
#ifndef WMLHOST_TEXT_LAYOUT_H
#define WMLHOST_TEXT_LAYOUT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "wmlhost/platform/platform.h"

/* Columns a character takes on a terminal: 0, 1 or 2, as the C library's
** wcwidth says (platform::DisplayWidth); printable ASCII the short way. */
inline size_t CharWidth(char32_t c) { return c >= 0x20 && c < 0x7F ? 1 : platform::DisplayWidth(c); }
size_t TextWidth(std::u32string_view text);

/* How a paragraph's lines stand in the width: flush left, centred, or flush
** right. */
enum class Alignment { LEFT, CENTER, RIGHT };

/* A paragraph as lines of at most width columns: split at its line feeds,
** each piece broken at spaces, a word wider than the line on a line of its
** own, uncut. Left aligned, a paragraph of one line that fits is kept as it
** is (tabs included); otherwise a tab is a space, and centred or right
** aligned lines lose their outer blanks and are moved in by half the room
** left, or all of it. width 0: no wrapping and no alignment, each piece as
** it is. wrap false (a nowrap paragraph): a piece that does not fit is one
** line, flush left, never broken. */
std::vector<std::u32string> LayoutParagraph(std::u32string_view text, size_t width, Alignment alignment,
                                            bool wrap = true);

/* The same lines as places in the text, so that a renderer laying out line
** after line copies nothing it need not: each is length characters of the
** text from start, moved in by pad spaces, its tabs shown as spaces when
** blankTabs says so. lines is cleared first. */
struct LaidLine {
    size_t start, length, pad;
    bool blankTabs;
};
void LayoutParagraph(std::u32string_view text, size_t width, Alignment alignment, std::vector<LaidLine>& lines,
                     bool wrap = true);
/* The same, every character measured: the way any text takes, which the
** short way for printable ASCII must match (the tests hold them together). */
void LayoutParagraphMeasured(std::u32string_view text, size_t width, Alignment alignment, std::vector<LaidLine>& lines,
                             bool wrap = true);
/* The line as it shows, into out. */
void LineText(std::u32string_view text, const LaidLine& line, std::u32string& out);

/* Splits text at its line feeds and wraps each line at spaces to at most
** width columns (a word longer than that is cut). Leading and trailing
** spaces of each line go. width 0 counts as 1. */
std::vector<std::u32string> WrapText(const std::u32string& text, size_t width);

/* Column widths in characters for measured widths twips (0: not measured)
** and the content's natural widths (its longest line per column). Exactly
** proportional to twips, just wide enough for the content, when that fits
** in maxWidth with the two-column gaps; otherwise the line is shared in
** those proportions, with each column kept at least as wide as its content
** when all content fits, and at least half an even share of the line (or
** its content, if narrower) when it does not. Unmeasured columns take their
** natural width when they can. */
std::vector<size_t> ColumnWidths(const std::vector<uint32_t>& twips, const std::vector<size_t>& natural,
                                 size_t maxWidth);

/* A table as lines of text, each ending with a line feed: every row's cells
** wrapped to their column's width, padded and joined with two spaces. Rows
** with no text are left out. maxWidth SIZE_MAX: as wide as the content and
** the measures ask. */
std::u32string LayoutTable(const std::vector<std::vector<std::u32string>>& rows, const std::vector<uint32_t>& twips,
                           size_t maxWidth);

/* The width text is laid out in when no terminal says otherwise. */
enum : size_t { TEXT_WIDTH = 80, COLUMN_GAP = 2 };

#endif
