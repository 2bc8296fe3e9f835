/*
** deck_renderer.h: what every renderer of a deck does with the filter's
** calls before it makes anything of them, written once for the text and the
** html renderer: the codes turned into characters, the host's strings, the
** card titles, the links, the tables gathered row by row, and which of the
** filter's calls end what.
**
** A renderer acts on states, not on the calls themselves, so that a read
** stopped and resumed gives the same output:
** - characters arrive as codes of the charset last announced and go through
**   the converter for it (charset/code_converter.h); in the filter's UTF-8
**   mode they are the bytes of UTF-8, put back together there. Every call
**   but the character's ends a UTF-8 sequence left unfinished (FlushRun),
**   so that a sequence never spans a break, a mark, a table, a change of
**   style or of charset: its bytes are one U+FFFD where they stood;
** - a card's bookmark opens its title, which is the text inside the mark;
** - a hyperlink's target, and an image's source, come through the object
**   information given just before them and the string ids; the underline
**   the filter adds to a link's text is the link's own, and only an
**   underline from before the link is the text's;
** - a table's cells are the text between cell breaks, each row ended by a
**   row break, and its measures arrive in the row and cell descriptions;
**   whatever comes after a row's last column still belongs to it.
**
** The renderer R (a class deriving from DeckRenderer<R, Cell>, Cell being
** what it fills a table cell with) keeps what differs, and is called for it:
**   Put(c)                a character of the text, wherever it goes now
**   EndBlock()            what is open of the text (a line, a paragraph) ends
**   ParagraphBreak()      a paragraph break outside a table and a title
**   CellLineBreak()       a paragraph break inside a table cell
**   CellEnds()            a cell or a row ends (after the pending characters)
**   SeparateCards()       the filter's card separator, after title and table ended
**   OpenCard(id)          a card's bookmark, before its title opens
**   TitleEnded(title)     the title, as one line
**   Underlined()          the text is underlined now (before a link opens)
**   OpenLink(mark, known, target)  a link opened; target is a string id if known,
**                         and linkInfo_ says what else the link's object information held
**                         (in the filter's actions mode: what the link is and does)
**   CloseLink()           a link ends; clears linkOpen_ where its output needs it
**   OpenField(record)     a WML_MARK_FIELD range opens (the actions mode: a field, a list,
**                         an option, a group's title, an unset variable)
**   CloseField()          the innermost one ends
**   TableBegun()          a table opens (what the base keeps is reset already)
**   RowEnded(cells, n)    a row's cells, for n columns
**   CellShows(cell)       a cell has something to show
**   TableEnded()          a table ends; twips_ has the widest measure per column
**   AfterFinish()         the document ended, or the host keeps what came
** and says with kCardEndsLink whether a card's bookmark ends an open link.
** With kDirectChars it lets the characters that need nothing but their
** place take the short way (PutDirect), and gives for it:
**   DirectSink()          where Put(c) would append c now, when all it would do
**                         is append Shown(c); null when it does more (markers, masking)
**   Shown(c)              the character Put shows for c
** The routines reach a renderer through render/renderer_routines.h.
*/
#ifndef WMLHOST_RENDER_DECK_RENDERER_H
#define WMLHOST_RENDER_DECK_RENDERER_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "host/filter_api.h"
#include "wmlhost/charset/code_converter.h"
#include "wmlhost/render/blanks.h"
#include "wmlhost/render/host_strings.h"
#include "wmlhost/session/host_side.h"

template <typename R, typename Cell> class DeckRenderer : public HostSide {
public:
    /* ---- called by the routines ---- */
    void EmitChar(uint16_t code);
    void EmitSpecialChar(uint32_t code);
    uint32_t EmitBreak(uint32_t kind);
    void SetCharset(uint32_t hostCharset);
    void MarkBegin(uint32_t kind, uint32_t id, const void* record);
    void MarkEnd(uint32_t kind);
    uint32_t StringToId(const uint16_t* text);
    void ObjectInfoBegin(const uint32_t* field);
    void ObjectInfoAdd(uint32_t code, uint32_t value);
    void TableBegin();
    void TableEnd();
    void TableRowDescribe(const WmlRowRecord* record);
    void TableCellDescribe(const WmlCellRecord* record);

    /* The short way for a character, the most frequent call by far: a code
    ** that stands for one character the converter would give straight away
    ** (a code of the Unicode set outside the surrogates, ASCII between UTF-8
    ** sequences, a byte or pair of a byte set met before), where the
    ** renderer only appends it, is added to a run of such characters, which
    ** goes onto the end of the text there before anything else is done
    ** (FlushDirect). True when it was taken; false leaves it to EmitChar,
    ** which does the same and everything else. Allocates nothing. */
    bool PutDirect(uint16_t code);
    /* Appends the run to the text: done first by every other call of the
    ** filter's (render/renderer_routines.h) and by Finish, so that nothing
    ** ever sees the text without it. */
    void FlushDirect();
    /* Chooses where the short way puts characters, or that there is none,
    ** from the state now: called after every call of the filter's but those
    ** PutDirect took, since any other call may change what a character must
    ** go through, or where text goes. */
    void UpdateDirect() noexcept;

    /* Ends what is still open (a link, a title, a table, the text): the end
    ** of the document does this, and a host whose document did not end (the
    ** filter gave up, or the host did) calls it to keep what came. Once. */
    void Finish();

protected:
    DeckRenderer() = default;

    R& Self() { return static_cast<R&>(*this); }
    /* Characters fresh from the converter. A byte order mark that opens a
    ** UTF-8 document is no character of its text. */
    void PutConverted(const std::u32string& chars);
    /* Ends a UTF-8 sequence left unfinished. */
    void FlushRun();
    /* Ends that, or a UTF-16 high surrogate waiting for its low half. */
    void FlushPending();
    /* The text of a string id, in the charset it was given in. */
    std::u32string StringText(uint32_t id) { return strings_.Text(id); }
    void EndTitle();
    void EndLink();
    void EndRow();
    void EndTable();

    CodeConverter conv_;
    bool anyChar_ = false; /* a character has been converted */
    HostStrings strings_;  /* the host's strings, read back in their charset */

    bool inTitle_ = false;
    std::u32string title_;

    bool linkOpen_ = false;
    bool underlineBeforeLink_ = false;
    StringRegistry::Info linkInfo_; /* of the link opened last */

    bool inTable_ = false;
    std::vector<Cell> cells_;        /* the current row; its last cell is being filled */
    std::vector<uint32_t> rowTwips_; /* measures of the row being described */
    std::vector<uint32_t> twips_;    /* the widest measure per column */
    uint32_t columns_ = 0;

private:
    bool done_ = false; /* Finish has run */
    /* The short way's state: where characters go (null: no short way) and
    ** how codes stand for characters now, set by UpdateDirect when no run
    ** is held; the run of characters not yet appended there. */
    enum class Direct : uint8_t { NONE, UNICODE, UTF8, BYTES };
    enum : uint32_t { RUN_LENGTH = 128 };
    std::u32string* directSink_ = nullptr;
    Direct direct_ = Direct::NONE;
    uint32_t runLength_ = 0;
    char32_t run_[RUN_LENGTH];
};

/* A row's cells after its last column joined into that column: merge(last,
** extra) takes each in turn, from the end. */
template <typename T, typename Merge> void FoldExtraColumns(std::vector<T>& row, size_t columns, Merge merge) {
    while (row.size() > columns) {
        T extra = std::move(row.back());
        row.pop_back();
        merge(row.back(), std::move(extra));
    }
}

/* ---- codes to characters ---- */

template <typename R, typename Cell> void DeckRenderer<R, Cell>::EmitChar(uint16_t code) {
    if (code == 0) return;
    /* The common case, taken the short way: an ASCII character under the
    ** host's Unicode set, or in the UTF-8 mode between sequences, with no
    ** surrogate half waiting, is itself. (Under the Unicode set no UTF-8
    ** sequence can be pending: a change of charset ends it.) One that cuts
    ** a sequence short goes through the converter below. */
    bool plain = code < 0x80 && !conv_.SurrogatePending() &&
                 (conv_.Charset() == HOST_UNICODE || (conv_.Charset() == HOST_UTF8 && !conv_.Utf8Pending()));
    if (plain) {
        anyChar_ = true;
        Self().Put(code);
        return;
    }
    /* And a code of a byte or double-byte charset that was met before. */
    if (char32_t known = conv_.Known(code)) {
        anyChar_ = true;
        Self().Put(known);
        return;
    }
    std::u32string chars;
    conv_.Convert(code, chars);
    PutConverted(chars);
}

template <typename R, typename Cell> inline bool DeckRenderer<R, Cell>::PutDirect(uint16_t code) {
    if constexpr (!R::kDirectChars) {
        (void)code;
        return false;
    } else {
        if (directSink_ == nullptr || runLength_ == RUN_LENGTH) return false;
        char32_t c;
        if (direct_ == Direct::UNICODE)
            c = code - 0xD800u < 0x800u ? 0 : code;
        else if (direct_ == Direct::UTF8)
            c = code < 0x80 ? code : 0;
        else
            c = conv_.Known(code);
        /* Code 0 is nothing: EmitChar drops it. */
        if (c == 0) return false;
        run_[runLength_++] = Self().Shown(c);
        return true;
    }
}

template <typename R, typename Cell> inline void DeckRenderer<R, Cell>::FlushDirect() {
    if constexpr (R::kDirectChars) {
        if (runLength_ == 0) return;
        /* Taken first, so that a failure to append leaves no run behind. */
        uint32_t n = runLength_;
        runLength_ = 0;
        directSink_->append(run_, n);
    }
}

template <typename R, typename Cell> void DeckRenderer<R, Cell>::UpdateDirect() noexcept {
    directSink_ = nullptr;
    direct_ = Direct::NONE;
    if constexpr (R::kDirectChars) {
        /* A failed renderer takes nothing more; before the first character
        ** a byte order mark may still have to be dropped. */
        if (Failed() || !anyChar_ || conv_.SurrogatePending()) return;
        if (conv_.Charset() == HOST_UNICODE)
            direct_ = Direct::UNICODE;
        else if (conv_.Charset() == HOST_UTF8)
            direct_ = conv_.Utf8Pending() ? Direct::NONE : Direct::UTF8;
        else
            direct_ = Direct::BYTES; /* Known says which codes may go */
        if (direct_ != Direct::NONE) directSink_ = Self().DirectSink();
    }
}

template <typename R, typename Cell> void DeckRenderer<R, Cell>::SetCharset(uint32_t hostCharset) {
    /* Every read begins by announcing the charset in force again; that
    ** must not cut a sequence, or a resumed read would read differently. */
    if (hostCharset != conv_.Charset()) FlushRun();
    conv_.SetCharset(hostCharset);
}

template <typename R, typename Cell> void DeckRenderer<R, Cell>::PutConverted(const std::u32string& chars) {
    for (char32_t c : chars) {
        bool first = !anyChar_;
        anyChar_ = true;
        if (first && c == 0xFEFF && conv_.Charset() == HOST_UTF8) continue;
        Self().Put(c);
    }
}

template <typename R, typename Cell> void DeckRenderer<R, Cell>::FlushRun() {
    if (!conv_.Utf8Pending()) return;
    std::u32string tail;
    conv_.FlushUtf8(tail);
    PutConverted(tail);
}

template <typename R, typename Cell> void DeckRenderer<R, Cell>::FlushPending() {
    if (!conv_.SurrogatePending() && !conv_.Utf8Pending()) return;
    std::u32string tail;
    conv_.Flush(tail);
    PutConverted(tail);
}

/* ---- what ends what ---- */

template <typename R, typename Cell> void DeckRenderer<R, Cell>::EmitSpecialChar(uint32_t code) {
    FlushRun();
    if (code == WML_SPECIAL_TAB) {
        FlushPending();
        Self().Put(U'\t');
    } else if (code == WML_SPECIAL_CARD_SEPARATOR) {
        EndTitle();
        EndTable();
        Self().SeparateCards();
    }
}

template <typename R, typename Cell> uint32_t DeckRenderer<R, Cell>::EmitBreak(uint32_t kind) {
    FlushRun();
    uint32_t answer = AnswerBreak(kind);
    switch (kind) {
    case WML_BREAK_PARAGRAPH:
        if (inTitle_) break; /* the title's own break: the title ends at its mark */
        FlushPending();
        if (inTable_)
            Self().CellLineBreak();
        else
            Self().ParagraphBreak();
        break;
    case WML_BREAK_END_OF_DOCUMENT: Finish(); break;
    case WML_BREAK_TABLE_CELL:
        FlushPending();
        if (inTable_) {
            Self().CellEnds();
            cells_.emplace_back();
        } else {
            /* A cell break outside a table (a table the filter did not
            ** start) still separates what stands on either side. */
            Self().EndBlock();
        }
        break;
    case WML_BREAK_TABLE_ROW:
        if (inTable_)
            EndRow();
        else
            Self().EndBlock();
        break;
    default: break;
    }
    return answer;
}

template <typename R, typename Cell> void DeckRenderer<R, Cell>::Finish() {
    /* Called by the host as well as from a routine: the short way's run
    ** goes in first, and the short way waits for the next call to be chosen
    ** again. */
    FlushDirect();
    directSink_ = nullptr;
    if (done_) return;
    done_ = true;
    FlushRun();
    EndLink();
    EndTitle();
    EndTable();
    Self().EndBlock();
    Self().AfterFinish();
}

/* ---- marks: cards and links ---- */

template <typename R, typename Cell>
void DeckRenderer<R, Cell>::MarkBegin(uint32_t kind, uint32_t id, const void* record) {
    FlushRun();
    if (kind == WML_MARK_CARD) {
        strings_.DropInfo();
        if constexpr (R::kCardEndsLink) EndLink();
        EndTitle();
        EndTable();
        Self().EndBlock();
        Self().OpenCard(id);
        inTitle_ = true;
        title_.clear();
    } else if (kind == WML_MARK_HYPERLINK) {
        const auto* mark = static_cast<const WmlLinkMarkRecord*>(record);
        StringRegistry::Info info;
        if (mark != nullptr) info = strings_.TakeInfo(&mark->objectInfo);
        const bool given = info.match == StringRegistry::InfoMatch::FIELD;
        const bool known = given && info.hasTarget;
        const uint32_t target = known ? info.target : 0;
        EndLink();
        linkInfo_ = given ? std::move(info) : StringRegistry::Info();
        linkOpen_ = true;
        underlineBeforeLink_ = Self().Underlined();
        Self().OpenLink(mark, known, target);
    } else if (kind == WML_MARK_FIELD) {
        strings_.DropInfo();
        if (record != nullptr) Self().OpenField(static_cast<const WmlFieldMarkRecord*>(record));
    } else {
        strings_.DropInfo();
    }
}

template <typename R, typename Cell> void DeckRenderer<R, Cell>::MarkEnd(uint32_t kind) {
    FlushRun();
    if (kind == WML_MARK_CARD)
        EndTitle();
    else if (kind == WML_MARK_HYPERLINK)
        EndLink();
    else if (kind == WML_MARK_FIELD)
        Self().CloseField();
}

template <typename R, typename Cell> void DeckRenderer<R, Cell>::EndTitle() {
    if (!inTitle_) return;
    FlushPending();
    inTitle_ = false;
    std::u32string title = OneLineTitle(title_);
    title_.clear();
    Self().TitleEnded(std::move(title));
}

template <typename R, typename Cell> void DeckRenderer<R, Cell>::EndLink() {
    if (linkOpen_) Self().CloseLink();
}

/* ---- the host's strings ---- */

template <typename R, typename Cell> uint32_t DeckRenderer<R, Cell>::StringToId(const uint16_t* text) {
    FlushRun();
    return strings_.IdOf(text, conv_.Charset());
}

template <typename R, typename Cell> void DeckRenderer<R, Cell>::ObjectInfoBegin(const uint32_t* field) {
    FlushRun();
    strings_.BeginInfo(field);
}

template <typename R, typename Cell> void DeckRenderer<R, Cell>::ObjectInfoAdd(uint32_t code, uint32_t value) {
    FlushRun();
    strings_.AddInfo(code, value);
}

/* ---- tables ---- */

template <typename R, typename Cell> void DeckRenderer<R, Cell>::TableBegin() {
    FlushRun();
    EndTitle();
    EndTable();
    Self().EndBlock();
    inTable_ = true;
    cells_.assign(1, Cell());
    twips_.clear();
    rowTwips_.clear();
    columns_ = 0;
    Self().TableBegun();
}

template <typename R, typename Cell> void DeckRenderer<R, Cell>::TableRowDescribe(const WmlRowRecord* record) {
    FlushRun();
    if (!inTable_ || record == nullptr) return;
    columns_ = record->columnCount;
    rowTwips_.clear();
}

template <typename R, typename Cell> void DeckRenderer<R, Cell>::TableCellDescribe(const WmlCellRecord* record) {
    FlushRun();
    if (!inTable_ || record == nullptr) return;
    rowTwips_.push_back(record->width);
}

template <typename R, typename Cell> void DeckRenderer<R, Cell>::EndRow() {
    FlushPending();
    Self().CellEnds();
    /* Each of the row's columns was ended by a cell break; anything after
    ** the last of them still belongs to the last column. */
    Self().RowEnded(std::move(cells_), columns_ != 0 ? columns_ : 1);
    if (twips_.size() < rowTwips_.size()) twips_.resize(rowTwips_.size(), 0);
    for (size_t k = 0; k < rowTwips_.size(); ++k)
        if (rowTwips_[k] > twips_[k]) twips_[k] = rowTwips_[k];
    rowTwips_.clear();
    cells_.assign(1, Cell());
}

template <typename R, typename Cell> void DeckRenderer<R, Cell>::EndTable() {
    if (!inTable_) return;
    bool pending = false;
    for (const Cell& c : cells_) pending = pending || Self().CellShows(c);
    if (pending) EndRow();
    inTable_ = false;
    cells_.clear();
    Self().TableEnded();
}

template <typename R, typename Cell> void DeckRenderer<R, Cell>::TableEnd() {
    FlushRun();
    EndTable();
}

#endif
