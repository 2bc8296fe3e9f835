/*
** cell_measure.h: what a character of a table cell adds to its column's
** widths, while the table is measured ahead of its output.
**
** A cell's characters move five figures: the width of the cell's line so
** far, of the word being read, the widest line and the widest unbreakable
** word of the column, and the character before (two spaces measure as
** one). MeasureCellChar takes any character a token gives. A run of plain
** text read straight from the input takes MeasureRunChar for each of its
** characters and EndRun after the last: a letter of printable ASCII, most
** of what cells hold, then costs a width and two additions, and the widest
** line, which only grows inside a run, is taken once at its end. The two
** leave the same figures for every run of characters.
*/
#ifndef WML_ELEMENTS_CELL_MEASURE_H
#define WML_ELEMENTS_CELL_MEASURE_H

#include <cstdint>

#include "core/text_utils.h"
#include "elements/table_prescan.h"

namespace wml {

namespace cell_measure_detail {
constexpr uint16_t kOtherCharWidth = 700; /* everything outside 0x20-0x7F */
} // namespace cell_measure_detail

/* Widths only grow; a cell of several megabytes must not wrap a column
** back to nothing. */
inline uint32_t AddWidth(uint32_t a, uint32_t b) {
    const uint32_t sum = a + b; /* unsigned: wraps, and then is below a */
    return sum < a ? UINT32_MAX : sum;
}
inline uint32_t Larger(uint32_t a, uint32_t b) { return a > b ? a : b; }

/* A character's width at a point size (at most 255, so the product stays
** far inside 32 bits). */
inline uint32_t CharWidth(uint16_t c, uint32_t size) {
    uint32_t w = (c >= 0x20 && c <= 0x7F) ? kCharWidthTable[c - 0x20] : cell_measure_detail::kOtherCharWidth;
    return (w * size * 460u) / 5520u;
}

/* What a character of the open cell moves: the cell's line, its word, the
** character before, and its column's two widths. */
struct CellLine {
    uint32_t line;
    uint32_t word;
    uint32_t maxWidth;
    uint32_t minWidth;
    uint16_t previous;
};

/* One character of any kind. multiByte: the document's code has pairs;
** utf8: the text is read as UTF-8 bytes. */
inline void MeasureCellChar(CellLine& l, uint16_t c, uint32_t size, bool multiByte, bool utf8) {
    if (c == 0) return;
    /* Read as UTF-8, a character's width is its lead byte's: the bytes
    ** that continue the sequence add none. */
    if (utf8 && c >= 0x80 && c <= 0xBF) return;
    const uint32_t w = CharWidth(c, size);
    const bool blank = IsBlank(c);
    if (blank && l.previous == 0x20) return;
    l.previous = c;
    l.line = AddWidth(l.line, w);
    l.maxWidth = Larger(l.maxWidth, l.line);
    if (blank || (multiByte && c > 0xFF)) {
        /* An ideograph is a word of its own: a line may break on either
        ** side. The word before the break is an unbreakable piece. */
        l.minWidth = Larger(l.minWidth, l.word);
        l.word = 0;
    } else {
        l.word = AddWidth(l.word, w);
    }
}

/* One character of a run; EndRun must follow the run's last. A letter of
** printable ASCII (0x21-0x7F: not a blank, not a byte that continues a
** UTF-8 sequence, never an ideograph) only lengthens the line and the
** word; the widest line is left for EndRun. Anything else is measured in
** full, which takes the widest line as it goes: the line it compares is
** at least as long as any before it in the run. */
inline void MeasureRunChar(CellLine& l, uint16_t c, uint32_t size, bool multiByte, bool utf8) {
    if (static_cast<uint32_t>(c) - 0x21u <= 0x7Fu - 0x21u) [[likely]] {
        const uint32_t w = CharWidth(c, size);
        l.previous = c;
        l.line = AddWidth(l.line, w);
        l.word = AddWidth(l.word, w);
        return;
    }
    MeasureCellChar(l, c, size, multiByte, utf8);
}

/* A cell's widest line is never below its line when a run starts (every
** step that moves the line takes it), so taking it here alone is exact. */
inline void EndRun(CellLine& l) { l.maxWidth = Larger(l.maxWidth, l.line); }

} // namespace wml

#endif
