/*
** table_prescan.cpp: measuring a table before any of it is emitted.
**
** The host is handed a table's column count and column widths with every
** row, so both must be known before the first row ends. When a table
** starts, its body is read ahead with the token reader, producing nothing
** (its own plain tags told from their bytes, markup/table_tags.h):
** for each column the widest unbreakable word and the widest line are
** estimated from a table of average character widths, and the columns are
** fitted to a page width. The result goes into a TableRecord of the
** TableStore. The caller then moves the input back and reads the table a
** second time for output.
**
** The look-ahead leaves the reader as it found it. Text read ahead may
** switch the encoding (an escape sequence, SO or SI, a META declaration)
** and its tags move the tag scanner's last start tag; were that kept, the
** table would be decoded for output, from its start, in an encoding
** declared only later in it, and differently again when the table is read
** once more and found measured, with nothing read ahead. So the decoder's
** state and the last start tag are kept before reading ahead and put back
** after it, and no switch made on the way is announced: the host hears of
** each when the text is read for output, in the order the deck gives.
**
** A table is measured only once per document. When the same table is read
** again (the host re-reads or resumes the document) its record is found by
** the table's input position: the first record holding that position wins,
** and a table met for the first time takes the last free record, if any.
** Records are appended as tables are first met, so their positions almost
** always increase; while they do, the store is searched by halving instead
** of record by record, which keeps a deck of many tables linear.
*/
#include "elements/table_prescan.h"

#include <cstdint>

#include "core/charset.h"
#include "core/record_array.h"
#include "core/short_routes.h"
#include "core/status.h"
#include "core/stream_buffers.h"
#include "core/text_utils.h"
#include "elements/cell_measure.h"
#include "elements/keywords.h"
#include "format/element_stack.h"
#include "input/decoder.h"
#include "input/input_stream.h"
#include "markup/attr_values.h"
#include "markup/name_tables.h"
#include "markup/plain_tag.h"
#include "markup/table_tags.h"
#include "markup/token_reader.h"

namespace wml {

/* In units of 1/5520 of a point size: a character of width W at size s
** measures W * s * 460 / 5520 measure units. */
const uint16_t kCharWidthTable[96] = {
    210, 267, 325, 402, 402, 672, 612, 152, 267, 267, 404, 459, 210, 267, 210, 230, /* 0x20 */
    402, 402, 402, 402, 402, 402, 402, 402, 402, 402, 228, 230, 460, 460, 460, 346, /* 0x30 */
    748, 576, 516, 537, 576, 498, 440, 576, 555, 267, 306, 576, 480, 708, 576, 576, /* 0x40 */
    438, 576, 516, 438, 496, 552, 570, 748, 576, 576, 480, 267, 213, 270, 384, 404, /* 0x50 */
    270, 362, 384, 348, 402, 348, 252, 402, 426, 228, 216, 402, 228, 632, 422, 388, /* 0x60 */
    402, 402, 288, 306, 228, 402, 378, 552, 402, 366, 360, 384, 150, 384, 438, 0,   /* 0x70 */
};

namespace {

constexpr uint32_t kImageDefaultWidth = 32; /* measure units, an image without width */
constexpr uint16_t kWidthValueSize = 32;
constexpr int64_t kPageWidth = 9360;     /* twips: 6.5 inches */
constexpr int64_t kMinColumnWidth = 360; /* twips: a quarter inch */
constexpr uint32_t kColumnMax = TABLE_COLUMNS_MAX;

/* Everything about the one table being measured; nothing outlives the call. */
struct Measure {
    uint32_t minWidth[TABLE_COLUMNS_MAX]; /* widest unbreakable piece */
    uint32_t maxWidth[TABLE_COLUMNS_MAX]; /* widest line */
    uint32_t column;                      /* counted from 1, never above 64 */
    bool cellOpen;
    bool rowHasCell;
    uint32_t line;
    uint32_t word;
    uint16_t previous;
    uint32_t size;
    bool multiByte;
    uint32_t widestRow; /* the most cells any row has started, at most 64 */
    /* The columns below it have been reached and their widths cleared; the
    ** others are cleared as the cells reach them, and before the fitting:
    ** most tables use a few of the 64. */
    uint32_t columnsCleared;
};

inline int64_t UnitsToTwips(int64_t u) { return u * 460 / 1000; }

TableRecord* RecordAt(ProcRecord* rec, uint32_t index) {
    return static_cast<TableRecord*>(RecordArrayAt(&rec->tableStore, static_cast<uint16_t>(index)));
}

/* The record of the table at pos, NO_INDEX when there is none; *lastFree gets
** the last free record (NO_INDEX when none), for a table met the first time.
** The sorted prefix is searched by halving: the first record not below pos
** is the first with pos, and its free records, holding the largest
** position, are all at its end. The rest is walked in order. */
uint16_t FindTable(ProcRecord* rec, uint32_t pos, uint16_t* lastFree) {
    const uint32_t count = rec->tableStore.count;
    if (rec->tableSortedCount > count) rec->tableSortedCount = static_cast<uint16_t>(count);
    const uint32_t sorted = rec->tableSortedCount;

    /* A table met for the first time in a first read lies past every
    ** record: the halving would end at the prefix's end, so start there. */
    uint32_t lo = 0, hi = sorted;
    if (kShortRoutes && sorted > 0 && RecordAt(rec, sorted - 1)->startPos < pos) lo = sorted;
    while (lo < hi) {
        uint32_t mid = lo + (hi - lo) / 2;
        if (RecordAt(rec, mid)->startPos < pos)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo < sorted && RecordAt(rec, lo)->startPos == pos) return static_cast<uint16_t>(lo);

    *lastFree = NO_INDEX;
    if (sorted > 0 && RecordAt(rec, sorted - 1)->startPos == NO_POSITION) *lastFree = static_cast<uint16_t>(sorted - 1);
    for (uint32_t i = sorted; i < count; ++i) {
        uint32_t p = RecordAt(rec, i)->startPos;
        if (p == pos) return static_cast<uint16_t>(i);
        if (p == NO_POSITION) *lastFree = static_cast<uint16_t>(i);
    }
    return NO_INDEX;
}

/* Keeps the sorted prefix true after record index took position pos. */
void NoteStartPos(ProcRecord* rec, uint16_t index, uint32_t pos) {
    uint32_t sorted = rec->tableSortedCount;
    if (index == sorted) {
        if (index == 0 || RecordAt(rec, index - 1u)->startPos <= pos)
            rec->tableSortedCount = static_cast<uint16_t>(sorted + 1);
    } else if (index < sorted) {
        /* A free record inside the prefix took a real position. */
        bool fits = (index == 0 || RecordAt(rec, index - 1u)->startPos <= pos) &&
                    (index + 1u >= sorted || pos <= RecordAt(rec, index + 1u)->startPos);
        if (!fits) rec->tableSortedCount = index;
    }
}

/* A stop request alone lets reading go on; anything else ends it. The end
** of the input ends it even with a stop pending, which would otherwise
** yield empty tokens for ever. */
inline bool ReadingAheadEnds(const ProcRecord* rec) {
    return (rec->readStatus & static_cast<uint16_t>(~READ_STOP_REQUESTED)) != 0;
}

/* A table's own tag at the input (markup/table_tags.h), read as the token
** reader reads it: the input after its '>', the attribute list emptied, a
** start tag the last start tag. Nullptr, having touched nothing, for any
** other tag or text, and wherever the token reader might not take its
** plain route for a tag: anything but a stop request in ReadStatus, JIS X
** 0208 (whose pairs may hold the bytes), preformatted text (where the
** scanner drops a table tag's element). Its raw text is not written:
** nothing in the measuring reads a table tag's. The document's buffers,
** which the scanner would take, are held already (TablePrescan took them). */
inline const TableTag* TakeTableTag(ProcRecord* rec) {
    InputStream* s = rec->stream;
    if (ReadingAheadEnds(rec) || s->remaining < 1 || s->next[0] != '<' || rec->save.charset == CHARSET_JIS_X0208 ||
        (rec->save.parseMode & MODE_PRE) != 0)
        return nullptr;
    const TableTag* tag = MatchTableTag(s->next, static_cast<uint32_t>(s->remaining));
    if (tag == nullptr) return nullptr;
    PassTagBytes(tag->length, rec);
    if (tag->flags & TOKEN_START) rec->save.lastStartTagId = tag->elementId;
    return tag;
}

/* Reads on to the table's end tag, or until anything stops the reading. */
void SkipToTableEnd(uint8_t* buf, ProcRecord* rec) {
    while (rec->readStatus == 0) {
        Token t;
        uint16_t ch = 0;
        ReadToken(&t, &ch, buf, TEXT_SIZE, rec);
        if (t.elementId == EL_TABLE && (t.flags & TOKEN_END) != 0) return;
    }
}

/* The table's own align attribute, else (none, or justify) the alignment
** of the paragraph it stands in. */
uint16_t TableFlagsFor(uint16_t align, uint16_t paraAlign) {
    if (align == ALIGN_CENTER) return TABLE_ALIGN_CENTER;
    if (align == ALIGN_RIGHT) return TABLE_ALIGN_RIGHT;
    if (align == ALIGN_LEFT) return TABLE_ALIGN_LEFT;
    if (paraAlign == ALIGN_CENTER) return TABLE_ALIGN_CENTER;
    if (paraAlign == ALIGN_RIGHT) return TABLE_ALIGN_RIGHT;
    return TABLE_ALIGN_LEFT;
}

/* The word before a blank, a break or a cell change ends: it is an
** unbreakable piece of its column. */
inline void CloseWord(Measure* m) {
    uint32_t k = m->column - 1;
    m->minWidth[k] = Larger(m->minWidth[k], m->word);
}

/* The open cell's figures, apart from the Measure so that a run of text
** can keep them in registers (see MeasureTextRun). */
inline CellLine TakeCellLine(const Measure* m) {
    const uint32_t k = m->column - 1;
    return CellLine{m->line, m->word, m->maxWidth[k], m->minWidth[k], m->previous};
}

inline void PutCellLine(Measure* m, const CellLine& l) {
    const uint32_t k = m->column - 1;
    m->line = l.line;
    m->word = l.word;
    m->maxWidth[k] = l.maxWidth;
    m->minWidth[k] = l.minWidth;
    m->previous = l.previous;
}

void MeasureChar(Measure* m, uint16_t c, const ProcRecord* rec) {
    if (!m->cellOpen) return;
    CellLine l = TakeCellLine(m);
    MeasureCellChar(l, c, m->size, m->multiByte, rec->save.charset == CHARSET_UTF8_WHOLE);
    PutCellLine(m, l);
}

/* Plain text straight from the buffer (ReadTextRun), measured as
** MeasureChar measures its characters one by one: nothing outside a cell,
** else on a copy of the cell's figures, taken before the run and put back
** after it, each character by MeasureRunChar and the run ended by EndRun.
** Nothing else reads or writes them while the run lasts: the column, the
** size and the code stay as they are, and the run hands no character to
** anything but the measure. */
void MeasureTextRun(Measure* m, ProcRecord* rec) {
    if (TagIsNext(rec)) return; /* most runs of a table, between two of its tags */
    if (!m->cellOpen) {
        ReadTextRun(rec, [](uint16_t) { return true; });
        return;
    }
    CellLine l = TakeCellLine(m);
    const uint32_t size = m->size;
    const bool multiByte = m->multiByte;
    const bool utf8 = rec->save.charset == CHARSET_UTF8_WHOLE;
    ReadTextRun(rec, [&l, size, multiByte, utf8](uint16_t c) {
        MeasureRunChar(l, c, size, multiByte, utf8);
        return true;
    });
    EndRun(l);
    PutCellLine(m, l);
}

void MeasureImage(Measure* m, uint8_t* buf, ProcRecord* rec) {
    uint32_t add = kImageDefaultWidth;
    if (GetAttrValue(ATTRID_WIDTH, buf, kWidthValueSize, rec) != 0) {
        /* A percentage (negative) says nothing about the width in twips;
        ** it counts like an image without width rather than shrinking the
        ** line below nothing. */
        int64_t twips = ParseLength(buf, UNIT_PIXEL, rec);
        if (twips >= 0) {
            int64_t units = twips * 1000 / 460;
            add = units > static_cast<int64_t>(UINT32_MAX) ? UINT32_MAX : static_cast<uint32_t>(units);
        }
    }
    const uint32_t k = m->column - 1;
    m->line = AddWidth(m->line, add);
    m->minWidth[k] = m->line;
    m->maxWidth[k] = Larger(m->maxWidth[k], m->line);
    m->previous = 0;
}

void MeasureStartTag(Measure* m, uint8_t id, uint8_t* buf, ProcRecord* rec) {
    switch (id) {
    case EL_BR:
    case EL_P:
        m->previous = 0x20;
        CloseWord(m);
        m->line = m->word = 0;
        break;
    case EL_IMG: MeasureImage(m, buf, rec); break;
    case EL_TD:
        if (m->rowHasCell) {
            CloseWord(m);
            /* Only 64 columns are tracked: the cells past them all measure
            ** into the last one, where the output puts their content too. */
            if (m->column < kColumnMax) m->column += 1;
            if (m->column > m->columnsCleared) {
                m->minWidth[m->column - 1] = m->maxWidth[m->column - 1] = 0;
                m->columnsCleared = m->column;
            }
        } else {
            m->column = 1;
            m->rowHasCell = true;
        }
        m->widestRow = Larger(m->widestRow, m->column);
        m->cellOpen = true;
        m->line = m->word = 0;
        break;
    case EL_TR:
        m->column = 1;
        m->rowHasCell = m->cellOpen = false;
        break;
    default: break; /* an inner table's start tag included */
    }
}

/* A tag of the table read ahead, of element id and with the token flags
** given; true at the table's end. */
inline bool MeasureTag(Measure* m, uint8_t id, uint8_t flags, uint8_t* buf, ProcRecord* rec) {
    if (flags & TOKEN_START) {
        MeasureStartTag(m, id, buf, rec);
    } else if (id == EL_TABLE) {
        return true;
    } else if (id == EL_TD) {
        m->cellOpen = false;
    } else if (id == EL_TR) {
        m->rowHasCell = m->cellOpen = false;
    }
    return false;
}

/* Reads the table ahead; the token that ended the reading is left in *last. */
void MeasureBody(Measure* m, Token* last, uint8_t* buf, ProcRecord* rec) {
    for (;;) {
        /* Plain text straight from the buffer, as its character tokens,
        ** then the table's own tags, most of what it holds, as the token
        ** reader would give them. */
        if (kShortRoutes && !ReadingAheadEnds(rec)) {
            MeasureTextRun(m, rec);
            if (const TableTag* tag = TakeTableTag(rec)) {
                if (MeasureTag(m, tag->elementId, tag->flags, buf, rec)) {
                    *last = Token{tag->elementId, tag->flags, NO_INDEX, 0, 0};
                    return;
                }
                continue;
            }
        }
        Token t;
        uint16_t ch = 0;
        ReadToken(&t, &ch, buf, TEXT_SIZE, rec);
        *last = t;
        if (ReadingAheadEnds(rec)) return;
        if (t.flags & TOKEN_CHAR) {
            MeasureChar(m, ch, rec);
        } else if (MeasureTag(m, t.elementId, t.flags, buf, rec)) {
            return;
        }
    }
}

/* Fits the measured columns to the page: at their natural widths when all
** fit, else each at its minimum plus a share of the room left in
** proportion to how far it can stretch, else all at their minimum.
** Worked in 64 bits: the sums of 64 columns do not fit 32. */
void FitColumns(const Measure* m, TableRecord* t) {
    const uint32_t n = t->columnCount;
    int64_t sumMax = 0, sumMin = 0;
    for (uint32_t k = 0; k < n; ++k) {
        sumMax += m->maxWidth[k];
        sumMin += m->minWidth[k];
    }
    const int64_t maxAll = UnitsToTwips(sumMax);
    const int64_t minAll = UnitsToTwips(sumMin);
    int64_t target = static_cast<int64_t>(n) * kMinColumnWidth;
    if (target < kPageWidth) target = kPageWidth;

    for (uint32_t k = 0; k < n; ++k) {
        const int64_t mx = m->maxWidth[k];
        const int64_t mn = m->minWidth[k];
        int64_t w;
        if (maxAll < target)
            w = UnitsToTwips(mx);
        else if (minAll < target)
            w = UnitsToTwips(mx - mn) * (target - minAll) / (maxAll - minAll) + UnitsToTwips(mn);
        else
            w = UnitsToTwips(mn);
        if (w < 0) w = 0;
        t->columnWidth[k] = w > static_cast<int64_t>(UINT32_MAX) ? UINT32_MAX : static_cast<uint32_t>(w);
    }
}

/* byWidestRow: the table gave no column count, and has as many columns as
** its widest row has cells. */
void MeasureTable(TableRecord* t, uint8_t* buf, bool byWidestRow, ProcRecord* rec) {
    Measure m;
    m.widestRow = 0;
    m.minWidth[0] = m.maxWidth[0] = 0;
    m.columnsCleared = 1;
    m.column = 1;
    m.cellOpen = m.rowHasCell = false;
    m.line = m.word = 0;
    m.previous = 0;
    const FormatRecord* f = TopFormat(rec);
    m.size = (f != nullptr ? f : &rec->defaultFormat)->pointSize;
    m.multiByte = (rec->save.baseCharset & CHARSET_MULTI_BYTE_BITS) != 0;

    Token last;
    MeasureBody(&m, &last, buf, rec);

    CloseWord(&m);
    if (byWidestRow)
        t->columnCount = static_cast<uint16_t>(m.widestRow);
    else if (m.column > t->columnCount)
        t->columnCount = static_cast<uint16_t>(m.column);
    for (uint32_t k = m.columnsCleared; k < t->columnCount; ++k) m.minWidth[k] = m.maxWidth[k] = 0;
    FitColumns(&m, t);

    /* Reading stopped at a table token that is not an end tag: go on to
    ** the real end. */
    if (rec->readStatus == 0 && (last.flags & TOKEN_END) == 0) SkipToTableEnd(buf, rec);
}

} // namespace

uint16_t TablePrescan(ProcRecord* rec) {
    const uint32_t pos = StreamPosOrNone(rec);

    uint16_t freeIndex = NO_INDEX;
    uint16_t index = FindTable(rec, pos, &freeIndex);
    if (index != NO_INDEX) return index; /* measured before: nothing is read */

    /* The buffer is taken before the record, so that a failure leaves no
    ** record behind claiming this position with nothing measured. */
    StreamBuffers* buffers = TakeStreamBuffers(rec);
    if (buffers == nullptr) return NO_INDEX;
    uint8_t* buf = buffers->prescan;

    TableRecord* t;
    if (freeIndex != NO_INDEX) {
        index = freeIndex;
        t = RecordAt(rec, index);
    } else {
        t = static_cast<TableRecord*>(RecordArrayAdd(&index, &rec->tableStore, rec));
        if (t == nullptr) return NO_INDEX;
    }

    /* From here on everything read is read again for output: even the
    ** attribute values below are decoded anew from the input. */
    const DecoderState decoder = HoldDecoder(rec);
    const uint16_t lastStartTag = rec->save.lastStartTagId;
    *t = TableRecord{};
    t->startPos = pos;
    t->cellEdgeWidth = 15;
    t->rowMetric = 15;
    NoteStartPos(rec, index, pos);

    t->tableFlags = TableFlagsFor(AlignKeyword(rec), rec->save.paraAlign);

    /* A table that gives no column count (which WML requires, but decks
    ** leave out) or a count of 0 still holds what its cells say: it gets
    ** as many columns as its widest row has cells. */
    uint16_t n = 0;
    if (GetAttrValue(ATTRID_COLUMNS, buf, TEXT_SIZE, rec) != 0) {
        int32_t columns = ParseLength(buf, UNIT_PLAIN, rec);
        n = static_cast<uint16_t>(static_cast<uint32_t>(columns));
    }
    t->columnCount = n > kColumnMax ? static_cast<uint16_t>(kColumnMax) : n;
    MeasureTable(t, buf, n == 0, rec);

    /* The end of input and a stop request met while reading ahead belong to
    ** the reading ahead, which the caller undoes by moving the input back.
    ** Running out of memory does not: the read must still be aborted. */
    rec->readStatus = static_cast<uint16_t>(rec->readStatus & READ_OUT_OF_MEMORY);
    ReleaseDecoder(rec, decoder);
    rec->save.lastStartTagId = lastStartTag;
    return index;
}

} // namespace wml
