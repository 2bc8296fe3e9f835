/*
** tables.cpp: a table to the host, row by row.
**
** The host gets SOTableBegin; then for each row the content of its cells,
** every cell after the first preceded by a cell break, the row filled up
** with cell breaks so that each of the table's columns has been ended by
** one, the row's description with one cell description per column, and a
** row break; finally SOTableEnd. A row is described after its content, so
** it ends at the next tr or at the table's end, never at its own end tag.
**
** The table's index and its row and cell counters live in SaveData, so a
** read that the host stopped at a row break can resume inside the table.
** That state comes back from the host: every column index is bounded by
** the 64 tracked columns, and a table whose record cannot be found (a
** resumed read on a store that lacks it) is treated as a table of no
** columns rather than read through a missing record.
*/
#include "elements/tables.h"

#include <cstdint>

#include "core/host_call.h"
#include "core/output_helpers.h"
#include "core/record_array.h"
#include "core/stack_view.h"
#include "core/status.h"
#include "elements/table_prescan.h"
#include "format/element_stack.h"
#include "format/format_change.h"
#include "input/input_stream.h"
#include "markup/name_tables.h"
#include "markup/plain_tag.h"
#include "markup/table_tags.h"

namespace wml {

namespace {

constexpr uint32_t kCellColorStarted = 0xFFFFFF;
constexpr uint32_t kRowMetricNone = 15;

/* The current table's column count, never above the tracked columns; 0
** when there is no current record. */
uint16_t ColumnCount(const ProcRecord* rec) {
    const TableRecord* t = rec->table;
    if (t == nullptr) return 0;
    return t->columnCount > TABLE_COLUMNS_MAX ? static_cast<uint16_t>(TABLE_COLUMNS_MAX) : t->columnCount;
}

uint32_t RowAlignment(uint16_t tableFlags) {
    if (tableFlags & TABLE_ALIGN_CENTER) return 3;
    if (tableFlags & TABLE_ALIGN_RIGHT) return 2;
    return 1;
}

/* Fills the row up so that every column has been ended by a cell break,
** then describes it. atTableEnd: an empty table (no row, no cell) has only
** its columns to end. A row with more cells than columns gets no filling. */
void FillAndEndRow(ProcRecord* rec, bool atTableEnd) {
    const uint16_t n = ColumnCount(rec);
    const uint16_t k = rec->save.cellsStarted;
    if (k <= n) {
        bool untouched = atTableEnd && k == 0 && rec->save.rowsStarted == 0;
        EmitCellBreaks(untouched ? n : static_cast<uint16_t>(n - k + 1u), rec);
    }
    RowEnd(rec);
}

} // namespace

void TableStart(Token* token, ProcRecord* rec) {
    SaveData& s = rec->save;
    if (s.parseMode & MODE_TABLE) {
        /* A table inside a table is not started; it only stands on the
        ** stack, so that its end tag finds it. */
        PushElement(token, rec);
        return;
    }
    s.parseMode |= MODE_TABLE;
    s.rowColor = s.defaultRowColor;
    s.rowsStarted = 0;
    s.cellsStarted = 0;
    for (int k = 0; k < TABLE_COLUMNS_MAX; ++k) {
        rec->columnStarted[k] = 0;
        rec->columnColor[k] = s.rowColor;
    }
    rec->table = nullptr;

    uint16_t i = TablePrescan(rec);
    s.tableIndex = i;
    TableRecord* t = i < rec->tableStore.count ? static_cast<TableRecord*>(RecordArrayAt(&rec->tableStore, i))
                                               : nullptr;
    if (t == nullptr) {
        /* Refused: its rows and cells have no effect, its text flows on. */
        s.tableIndex = NO_INDEX;
        s.parseMode &= ~static_cast<uint32_t>(MODE_TABLE);
        return;
    }
    rec->table = t;
    /* Back to just after the start tag, to read the table again for output. */
    StreamSetPos(t->startPos, rec);

    EndOpenParagraph(rec);
    ParagraphBreak(rec);
    CallHost<WML_RTN_SET_PROPERTY>(rec, PROPERTY_ALIGNMENT, HOST_ALIGN_LEFT, 0u, 0u);
    CallHost<WML_RTN_TABLE_BEGIN>(rec);
}

uint16_t CellStart(Token* /*token*/, ProcRecord* rec) {
    SaveData& s = rec->save;
    if ((s.parseMode & MODE_TABLE) == 0) return 0;
    const uint16_t k = s.cellsStarted;
    /* Cells past the column count are refused: their content goes on in
    ** the row's last accepted cell. */
    if (k >= ColumnCount(rec)) return 0;
    s.cellsStarted = static_cast<uint16_t>(k + 1u);
    if (k != 0) EmitCellBreaks(1, rec); /* ends the previous cell */
    rec->columnColor[k] = kCellColorStarted;
    rec->columnStarted[k] = 1;
    return 1;
}

void RowEnd(ProcRecord* rec) {
    SaveData& s = rec->save;
    const TableRecord* t = rec->table;
    const uint16_t n = ColumnCount(rec);

    WmlRowRecord row{};
    row.hostFixed12 = WML_ROW_FIXED12;
    row.rowMetric = t != nullptr ? t->rowMetric : kRowMetricNone;
    row.alignment = RowAlignment(t != nullptr ? t->tableFlags : 0);
    row.columnCount = n;
    (void)CallHost<WML_RTN_TABLE_ROW_DESCRIBE>(rec, static_cast<const WmlRowRecord*>(&row));

    /* The row's cells differ in their width and color alone: the rest is
    ** made once, and each cell gets a copy of its own, so that nothing a
    ** host does to one record reaches the next. */
    if (n != 0) {
        const uint32_t edgeColor = ~s.defaultRowColor & 0xFFFFFFu;
        WmlCellRecord common{};
        common.size = sizeof(WmlCellRecord);
        common.hostFixed24 = WML_CELL_FIXED24;
        common.hostFixed28 = WML_CELL_FIXED28;
        common.rowColor = s.rowColor;
        for (WmlCellEdge& e : common.edges) {
            e.width = t->cellEdgeWidth;
            e.color = edgeColor;
        }
        for (uint16_t k = 0; k < n; ++k) {
            WmlCellRecord cell = common;
            cell.width = t->columnWidth[k];
            cell.cellColor = rec->columnStarted[k] ? rec->columnColor[k] : s.rowColor;
            (void)CallHost<WML_RTN_TABLE_CELL_DESCRIBE>(rec, static_cast<const WmlCellRecord*>(&cell));
        }
    }
    for (uint16_t k = 0; k < n; ++k) rec->columnStarted[k] = 0;

    s.cellsStarted = 0;
    s.lastChar = 0;
    uint32_t answer = CallHost<WML_RTN_EMIT_BREAK>(rec, uint32_t{WML_BREAK_TABLE_ROW}, uint32_t{0});
    /* The host may stop the read at a row boundary. */
    (void)HeedBreakAnswer(answer, rec);
}

void RowStart(Token* /*token*/, ProcRecord* rec) {
    SaveData& s = rec->save;
    if ((s.parseMode & MODE_TABLE) == 0) return;
    /* Only "first row or not" is asked of the count: it stops at its
    ** largest value instead of wrapping back to a first row. */
    if (s.rowsStarted != 0xFFFF) s.rowsStarted = static_cast<uint16_t>(s.rowsStarted + 1u);
    if (s.rowsStarted == 1) return; /* the first row has nothing before it to close */
    FillAndEndRow(rec, false);
}

bool CellStartWithRow(Token* token, ProcRecord* rec) {
    SaveData& s = rec->save;
    if ((s.parseMode & MODE_TABLE) == 0) {
        s.parseMode &= ~static_cast<uint32_t>(MODE_CELL);
        return false;
    }
    int16_t top = StackTop(rec);
    bool inRow = false;
    for (int16_t d = top; d >= 0; --d) {
        if (s.stack[d].elementId == EL_TR) {
            inRow = true;
            break;
        }
    }
    if (!inRow) {
        /* A cell outside any row opens one. */
        Token tr{};
        tr.elementId = EL_TR;
        tr.flags = 0;
        tr.formatIndex = NO_INDEX;
        tr.formatClass = 0;
        RowStart(&tr, rec);
        PushElement(&tr, rec);
    }
    return CellStart(token, rec) == 1;
}

/* The general path walks the open elements for each of these tags: a td or
** tr closes the cell (and the row) open above the table's entry, and a td
** outside any row opens one. Where the stack holds what a well-nested
** table leaves (the table, its row, the row's cell on top) the walks come
** to a fixed outcome, and that is done here at once:
** - "<td>" on a row just inside the table closes nothing and finds its
**   row: the cell starts and, when accepted, takes its format, then is
**   pushed;
** - "<tr>" on the table's own entry closes nothing: the row starts (the
**   one before it ended) and is pushed;
** - "</td>" on a cell in a row, "</tr>" on a row just inside the table:
**   the entry on top is taken out, as the general path takes it, without
**   a format change (the pop of the tag itself then finds another element
**   on top and does nothing).
** The ending of an entry (EndTag) does nothing for a td or tr. Any other
** shape, and every other place, takes the general path. */
bool TablePartStraight(ProcRecord* rec) {
    SaveData& s = rec->save;
    const uint32_t mode = s.parseMode;
    constexpr uint32_t kNeeded = MODE_TABLE | MODE_CARD;
    /* Outside a card or inside the head StartTag does nothing; in
    ** preformatted text the scanner drops a table tag's element. */
    if ((mode & kNeeded) != kNeeded || (mode & (MODE_HEAD | MODE_PRE)) != 0) return false;
    InputStream* in = rec->stream;
    const TableTag* tag = MatchTableTag(in->next, static_cast<uint32_t>(in->remaining));
    if (tag == nullptr || tag->elementId == EL_TABLE) return false;
    const int16_t top = StackTop(rec);
    if (top < 1) return false;
    const uint8_t onTop = s.stack[top].elementId;
    const uint8_t below = s.stack[top - 1].elementId;
    const bool start = (tag->flags & TOKEN_START) != 0;
    bool fits;
    if (tag->elementId == EL_TD)
        fits = start ? onTop == EL_TR && below == EL_TABLE : onTop == EL_TD && below == EL_TR;
    else
        fits = start ? onTop == EL_TABLE : onTop == EL_TR && below == EL_TABLE;
    if (!fits) return false;

    PassTagBytes(tag->length, rec);
    if (!start) {
        RemoveElementAt(top, rec);
        return true;
    }
    s.lastStartTagId = tag->elementId;
    Token token{tag->elementId, TOKEN_START, NO_INDEX, 0, 0};
    if (tag->elementId == EL_TD) {
        if (CellStart(&token, rec) == 1) {
            token.formatClass = ElementById(EL_TD).formatClass;
            FormatForClass(&token, rec);
        }
    } else {
        RowStart(&token, rec);
    }
    (void)PushElement(&token, rec);
    return true;
}

void TableEnd(ProcRecord* rec) {
    SaveData& s = rec->save;
    if (s.parseMode & MODE_TABLE) {
        s.parseMode &= ~static_cast<uint32_t>(MODE_TABLE);
        FillAndEndRow(rec, true);
        (void)CallHost<WML_RTN_TABLE_END>(rec);
        s.tableIndex = NO_INDEX;
        rec->table = nullptr;
        ParagraphBreak(rec);
    } else {
        /* A refused table, or one inside a table: only its cell ends. */
        EmitCellBreaks(1, rec);
    }
    SetAlignment(static_cast<uint8_t>(s.paraAlign), rec);
}

} // namespace wml
