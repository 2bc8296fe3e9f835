/*
** text_layout.h: the pieces of laying text out in fixed-width columns:
** display widths (East Asian wide characters take two columns), word
** wrapping, and tables whose columns keep the proportions the filter
** measured.
*/
#ifndef WMLHOST_TEXT_LAYOUT_H
#define WMLHOST_TEXT_LAYOUT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

/* Columns a character takes on a terminal: 0, 1 or 2. */
size_t CharWidth(char32_t c);
size_t TextWidth(const std::u32string& text);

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
** with no text are left out. */
std::u32string LayoutTable(const std::vector<std::vector<std::u32string>>& rows, const std::vector<uint32_t>& twips,
                           size_t maxWidth);

enum : size_t { TEXT_WIDTH = 78, COLUMN_GAP = 2 };

#endif
