/*
** text_renderer.cpp: the filter's calls laid out as text.
**
** Text goes to one of three places: the current line, the title of the card
** being opened, or the cell being filled when a table is open. Finished
** lines collect in out_, with never more than one blank line in a row.
*/
#include "wmlhost/text/text_renderer.h"

#include <cstring>

#include "wmlhost/session/host_driver.h"
#include "wmlhost/streams/memory_stream.h"
#include "wmlhost/text/text_layout.h"

namespace {

TextRenderer* Self(uint64_t u1, uint64_t u2) {
    if (u2 != TextRenderer::kTag || u1 == 0) return nullptr;
    return reinterpret_cast<TextRenderer*>(static_cast<uintptr_t>(u1));
}

uint32_t REmitChar(uint16_t ch, uint64_t u1, uint64_t u2) {
    if (TextRenderer* r = Self(u1, u2)) r->EmitChar(ch);
    return 0;
}
uint32_t REmitSpecialChar(uint32_t code, uint64_t u1, uint64_t u2) {
    if (TextRenderer* r = Self(u1, u2)) r->EmitSpecialChar(code);
    return 0;
}
uint32_t REmitBreak(uint32_t kind, uint32_t, uint64_t u1, uint64_t u2) {
    TextRenderer* r = Self(u1, u2);
    return r != nullptr ? r->EmitBreak(kind) : 0;
}
uint32_t RAbort(uint32_t, uint64_t u1, uint64_t u2) {
    if (TextRenderer* r = Self(u1, u2)) r->NoteAbort();
    return 0;
}
uint32_t RTableBegin(uint64_t u1, uint64_t u2) {
    if (TextRenderer* r = Self(u1, u2)) r->TableBegin();
    return 0;
}
uint32_t RTableEnd(uint64_t u1, uint64_t u2) {
    if (TextRenderer* r = Self(u1, u2)) r->TableEnd();
    return 0;
}
uint32_t REmitGraphic(const GraphicRecord* rec, uint64_t u1, uint64_t u2) {
    if (TextRenderer* r = Self(u1, u2)) r->EmitGraphic(rec);
    return 0;
}
uint32_t RMarkBegin(uint32_t kind, uint32_t, void* rec, uint64_t u1, uint64_t u2) {
    if (TextRenderer* r = Self(u1, u2)) r->MarkBegin(kind, rec);
    return 0;
}
uint32_t RMarkEnd(uint32_t kind, uint32_t, uint64_t u1, uint64_t u2) {
    if (TextRenderer* r = Self(u1, u2)) r->MarkEnd(kind);
    return 0;
}
uint32_t RStringToId(const uint16_t* text, uint32_t, uint16_t, uint32_t* id, uint64_t u1, uint64_t u2) {
    TextRenderer* r = Self(u1, u2);
    if (id != nullptr) *id = r != nullptr && text != nullptr ? r->StringToId(text) : 0xFFFFFFFFu;
    return 0;
}
uint32_t RTableRowDescribe(const RowRecord* rec, uint64_t u1, uint64_t u2) {
    if (TextRenderer* r = Self(u1, u2)) r->TableRowDescribe(rec);
    return 0;
}
uint32_t RSetCharset(uint32_t cs, uint64_t u1, uint64_t u2) {
    if (TextRenderer* r = Self(u1, u2)) r->SetCharset(cs);
    return 0;
}
uint32_t RObjectInfoBegin(uint32_t* field, uint64_t u1, uint64_t u2) {
    if (TextRenderer* r = Self(u1, u2)) r->ObjectInfoBegin(field);
    return 0;
}
uint32_t RTableCellDescribe(const CellRecord* rec, uint64_t u1, uint64_t u2) {
    if (TextRenderer* r = Self(u1, u2)) r->TableCellDescribe(rec);
    return 0;
}
uint32_t RSetProperty(uint32_t group, uint32_t code, uint32_t value, uint32_t, uint64_t u1, uint64_t u2) {
    if (TextRenderer* r = Self(u1, u2)) r->SetProperty(group, code, value);
    return 0;
}
uint32_t RObjectInfoAdd(uint32_t code, uint32_t value, uint32_t, uint64_t u1, uint64_t u2) {
    if (TextRenderer* r = Self(u1, u2)) r->ObjectInfoAdd(code, value);
    return 0;
}

template <typename F>
SoProc P(F f) {
    return reinterpret_cast<SoProc>(f);
}

/* Only what the text needs; fonts, sizes, colors and the section calls are
** left to SODummy. */
const struct {
    int16_t id;
    SoProc fn;
} kRoutines[] = {
    {RTN_EMIT_CHAR, P(&REmitChar)},
    {RTN_EMIT_SPECIAL_CHAR, P(&REmitSpecialChar)},
    {RTN_EMIT_BREAK, P(&REmitBreak)},
    {RTN_ABORT, P(&RAbort)},
    {RTN_TABLE_BEGIN, P(&RTableBegin)},
    {RTN_TABLE_END, P(&RTableEnd)},
    {RTN_EMIT_GRAPHIC, P(&REmitGraphic)},
    {RTN_MARK_BEGIN, P(&RMarkBegin)},
    {RTN_MARK_END, P(&RMarkEnd)},
    {RTN_STRING_TO_ID, P(&RStringToId)},
    {RTN_TABLE_ROW_DESCRIBE, P(&RTableRowDescribe)},
    {RTN_SET_CHARSET, P(&RSetCharset)},
    {RTN_OBJECT_INFO_BEGIN, P(&RObjectInfoBegin)},
    {RTN_TABLE_CELL_DESCRIBE, P(&RTableCellDescribe)},
    {RTN_SET_PROPERTY, P(&RSetProperty)},
    {RTN_OBJECT_INFO_ADD, P(&RObjectInfoAdd)},
};

enum : uint32_t { PROPERTY_CHARACTER = 8, CHAR_BOLD = 2, CHAR_ITALIC = 3, CHAR_UNDERLINE = 4 };

const char32_t kMarker[] = {U'*', U'/', U'_'}; /* bold, italic, underline */

bool IsBlank(char32_t c) { return c == U' ' || c == U'\t'; }

std::u32string Trimmed(const std::u32string& s) {
    size_t b = 0, e = s.size();
    while (b < e && (IsBlank(s[b]) || s[b] == U'\n')) ++b;
    while (e > b && (IsBlank(s[e - 1]) || s[e - 1] == U'\n')) --e;
    return s.substr(b, e - b);
}

} // namespace

TextRenderer::TextRenderer(TextOptions options) : options_(options) {}

void TextRenderer::Install(VwSetSoRtnFn setSoRtn, VwSetUserFn setUser, ProcRecord* rec) {
    for (const auto& r : kRoutines) setSoRtn(r.id, r.fn, rec);
    setUser(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(this)), kTag, rec);
}

/* ---- where text goes ---- */

std::u32string& TextRenderer::Sink() {
    if (inTitle_) return title_;
    if (inTable_) return cells_.back();
    return line_;
}

unsigned TextRenderer::WantedStyle() const {
    unsigned s = style_;
    /* A hyperlink underlines its text; the target in brackets already says
    ** it is a link, so only an underline from outside the link is shown. */
    if (linkOpen_) s = (s & ~unsigned{STYLE_UNDERLINE}) | (underlineBeforeLink_ ? unsigned{STYLE_UNDERLINE} : 0u);
    return s;
}

void TextRenderer::UpdateMarkers(bool openNew) {
    if (!options_.style || inTitle_) return;
    std::u32string& sink = Sink();
    unsigned want = WantedStyle();
    /* Markers nest bold, italic, underline (outermost first): to close one,
    ** close everything inside it too, before the spaces that ended the run. */
    int firstToClose = -1;
    for (int k = 0; k < 3; ++k)
        if ((shown_ & (1u << k)) != 0 && (want & (1u << k)) == 0) {
            firstToClose = k;
            break;
        }
    if (firstToClose >= 0) {
        size_t at = sink.size();
        while (at > 0 && IsBlank(sink[at - 1])) --at;
        std::u32string closing;
        for (int k = 2; k >= firstToClose; --k)
            if ((shown_ & (1u << k)) != 0) {
                closing += kMarker[k];
                shown_ &= ~(1u << k);
            }
        sink.insert(at, closing);
    }
    if (!openNew) return;
    for (int k = 0; k < 3; ++k)
        if ((want & (1u << k)) != 0 && (shown_ & (1u << k)) == 0) {
            /* Opening an outer marker inside inner ones would misnest:
            ** close the inner ones first, they reopen just after. */
            for (int j = 2; j > k; --j)
                if ((shown_ & (1u << j)) != 0) {
                    sink += kMarker[j];
                    shown_ &= ~(1u << j);
                }
            sink += kMarker[k];
            shown_ |= 1u << k;
        }
}

void TextRenderer::CloseMarkers() {
    unsigned keep = style_;
    style_ = 0;
    bool link = linkOpen_;
    linkOpen_ = false;
    UpdateMarkers(false);
    style_ = keep;
    linkOpen_ = link;
}

void TextRenderer::Put(char32_t c) {
    /* Control codes would upset a terminal; they are blanks in text. */
    if ((c < 0x20 && c != U'\t' && c != U'\n') || c == 0x7F) c = U' ';
    UpdateMarkers(!IsBlank(c));
    Sink() += c;
}

void TextRenderer::PutPlain(const std::u32string& text) {
    CloseMarkers();
    Sink() += text;
}

/* Characters fresh from the converter. Under the host's Unicode set they
** may be the bytes of a UTF-8 deck and go through the mender; a card's
** title is an attribute value, cut to eight bits a character. */
void TextRenderer::PutConverted(const std::u32string& chars) {
    if (conv_.Charset() != HOST_UNICODE) {
        FlushRun();
        for (char32_t c : chars) Put(c);
        return;
    }
    std::u32string settled;
    for (char32_t c : chars) mender_.Add(c, inTitle_ ? ByteForm::VALUE : ByteForm::TEXT, settled);
    for (char32_t c : settled) Put(c);
}

/* Ends the mender's run. Every routine but the character's calls this
** before it acts, so that a run never spans a break, a mark, a table, a
** change of style or of charset, and lands where its characters would have
** gone one by one. */
void TextRenderer::FlushRun() {
    if (!mender_.Pending()) return;
    std::u32string settled;
    mender_.Flush(settled);
    for (char32_t c : settled) Put(c);
}

void TextRenderer::FlushPending() {
    std::u32string tail;
    conv_.Flush(tail);
    PutConverted(tail);
    FlushRun();
}

/* ---- lines ---- */

void TextRenderer::AddLine(const std::u32string& line) {
    if (line.empty()) {
        /* Blank lines only between text, and one at most. */
        if (out_.empty() || (out_.size() >= 2 && out_[out_.size() - 2] == U'\n')) return;
        out_ += U'\n';
        return;
    }
    out_ += line;
    out_ += U'\n';
}

void TextRenderer::BlankLine() {
    if (!out_.empty() && (out_.size() < 2 || out_[out_.size() - 2] != U'\n')) out_ += U'\n';
}

void TextRenderer::EndLine() {
    FlushPending();
    CloseMarkers();
    size_t e = line_.size();
    while (e > 0 && line_[e - 1] == U' ') --e;
    line_.resize(e);
    AddLine(line_);
    line_.clear();
}

void TextRenderer::EndLineIfOpen() {
    FlushPending();
    CloseMarkers();
    bool blank = true;
    for (char32_t c : line_)
        if (!IsBlank(c)) blank = false;
    if (!blank) EndLine();
    line_.clear();
}

/* ---- the routines ---- */

void TextRenderer::EmitChar(uint16_t code) {
    if (code == 0) return;
    std::u32string chars;
    conv_.Convert(code, chars);
    PutConverted(chars);
}

void TextRenderer::EmitSpecialChar(uint32_t code) {
    FlushRun();
    if (code == SPECIAL_TAB) {
        FlushPending();
        Put(U'\t');
    } else if (code == SPECIAL_CARD_SEPARATOR) {
        EndTitle();
        EndTable();
        EndLineIfOpen();
        BlankLine();
    }
}

uint32_t TextRenderer::EmitBreak(uint32_t kind) {
    FlushRun();
    uint32_t answer = AnswerBreak(kind);
    switch (kind) {
    case BREAK_PARAGRAPH:
        if (inTitle_) break; /* the title's own break: the title ends at its mark */
        if (inTable_) {
            FlushPending();
            CloseMarkers();
            cells_.back() += U'\n';
        } else {
            EndLine();
        }
        break;
    case BREAK_END_OF_DOCUMENT:
        Finish();
        break;
    case BREAK_TABLE_CELL:
        if (inTable_) {
            FlushPending();
            CloseMarkers();
            cells_.emplace_back();
        } else {
            /* A cell break outside a table (a table the filter did not
            ** start) still separates what stands on either side. */
            EndLineIfOpen();
        }
        break;
    case BREAK_TABLE_ROW:
        if (inTable_)
            EndRow();
        else
            EndLineIfOpen();
        break;
    default:
        break;
    }
    return answer;
}

void TextRenderer::SetCharset(uint32_t hostCharset) {
    /* Every read begins by announcing the charset in force again; that
    ** must not cut a run, or a resumed read would read differently. */
    if (hostCharset != conv_.Charset()) FlushRun();
    conv_.SetCharset(hostCharset);
}

void TextRenderer::SetProperty(uint32_t group, uint32_t code, uint32_t value) {
    if (group != PROPERTY_CHARACTER) return;
    unsigned bit;
    if (code == CHAR_BOLD)
        bit = STYLE_BOLD;
    else if (code == CHAR_ITALIC)
        bit = STYLE_ITALIC;
    else if (code == CHAR_UNDERLINE)
        bit = STYLE_UNDERLINE;
    else
        return;
    unsigned style = value != 0 ? style_ | bit : style_ & ~bit;
    /* The same for the format re-announced at the start of a read. */
    if (style != style_) FlushRun();
    style_ = style;
}

void TextRenderer::MarkBegin(uint32_t kind, const void* record) {
    FlushRun();
    if (kind == MARK_CARD) {
        strings_.DropInfo();
        EndTitle();
        EndTable();
        EndLineIfOpen();
        inTitle_ = true;
        title_.clear();
    } else if (kind == MARK_HYPERLINK) {
        const auto* link = static_cast<const LinkMarkRecord*>(record);
        uint32_t target = 0;
        bool known = link != nullptr && TakeTarget(&link->objectInfo, &target);
        EndLink();
        linkOpen_ = true;
        underlineBeforeLink_ = (style_ & STYLE_UNDERLINE) != 0;
        linkTarget_ = known ? StringText(target) : std::u32string();
    } else {
        strings_.DropInfo();
    }
}

void TextRenderer::MarkEnd(uint32_t kind) {
    FlushRun();
    if (kind == MARK_CARD)
        EndTitle();
    else if (kind == MARK_HYPERLINK)
        EndLink();
}

uint32_t TextRenderer::StringToId(const uint16_t* text) {
    FlushRun();
    std::u16string units;
    for (const uint16_t* p = text; *p != 0; ++p) units.push_back(static_cast<char16_t>(*p));
    return strings_.IdOf(units, conv_.Charset());
}

void TextRenderer::ObjectInfoBegin(const uint32_t* field) {
    FlushRun();
    strings_.BeginInfo(field);
}

void TextRenderer::ObjectInfoAdd(uint32_t code, uint32_t value) {
    FlushRun();
    strings_.AddInfo(code, value);
}

bool TextRenderer::TakeTarget(const void* field, uint32_t* id) {
    StringRegistry::Info info = strings_.TakeInfo(field);
    if (info.match != StringRegistry::InfoMatch::FIELD || !info.hasTarget) return false;
    *id = info.target;
    return true;
}

void TextRenderer::EmitGraphic(const GraphicRecord* record) {
    FlushRun();
    if (record == nullptr) return;
    uint32_t source = 0;
    bool hasSource = TakeTarget(&record->objectInfo, &source);
    std::u32string label;
    if (record->altFlag == 4) label = Trimmed(StringText(record->altId));
    if (label.empty() && hasSource) label = Trimmed(StringText(source));
    FlushPending();
    std::u32string& sink = Sink();
    std::u32string text = label.empty() ? U"[image]" : U"[image: " + label + U"]";
    /* An image next to text is a word of its own. */
    if (!sink.empty() && !IsBlank(sink.back()) && sink.back() != U'\n') text.insert(text.begin(), U' ');
    PutPlain(text);
}

void TextRenderer::TableBegin() {
    FlushRun();
    EndTitle();
    EndTable();
    EndLineIfOpen();
    inTable_ = true;
    rows_.clear();
    cells_.assign(1, std::u32string());
    twips_.clear();
    rowTwips_.clear();
    columns_ = 0;
}

void TextRenderer::TableRowDescribe(const RowRecord* record) {
    FlushRun();
    if (!inTable_ || record == nullptr) return;
    columns_ = record->columnCount;
    rowTwips_.clear();
}

void TextRenderer::TableCellDescribe(const CellRecord* record) {
    FlushRun();
    if (!inTable_ || record == nullptr) return;
    rowTwips_.push_back(record->width);
}

void TextRenderer::EndRow() {
    FlushPending();
    CloseMarkers();
    std::vector<std::u32string> row = cells_;
    /* Each of the row's columns was ended by a cell break; anything after
    ** the last of them still belongs to the last column. */
    size_t n = columns_ != 0 ? columns_ : 1;
    while (row.size() > n) {
        std::u32string extra = Trimmed(row.back());
        row.pop_back();
        if (!extra.empty()) row.back() += (row.back().empty() ? U"" : U" ") + extra;
    }
    rows_.push_back(row);
    if (twips_.size() < rowTwips_.size()) twips_.resize(rowTwips_.size(), 0);
    for (size_t k = 0; k < rowTwips_.size(); ++k)
        if (rowTwips_[k] > twips_[k]) twips_[k] = rowTwips_[k];
    rowTwips_.clear();
    cells_.assign(1, std::u32string());
}

void TextRenderer::EndTable() {
    if (!inTable_) return;
    bool pending = false;
    for (const std::u32string& c : cells_)
        if (!Trimmed(c).empty()) pending = true;
    if (pending) EndRow();
    inTable_ = false;
    std::u32string lines = LayoutTable(rows_, columns_ != 0 ? twips_ : std::vector<uint32_t>{}, TEXT_WIDTH);
    size_t start = 0;
    while (start < lines.size()) {
        size_t nl = lines.find(U'\n', start);
        AddLine(lines.substr(start, nl - start));
        start = nl + 1;
    }
    rows_.clear();
    cells_.clear();
}

void TextRenderer::TableEnd() {
    FlushRun();
    EndTable();
}

void TextRenderer::EndTitle() {
    if (!inTitle_) return;
    FlushPending();
    inTitle_ = false;
    std::u32string title = Trimmed(title_);
    for (char32_t& c : title)
        if (c == U'\n' || c == U'\t') c = U' ';
    title_.clear();
    if (title.empty()) return;
    AddLine(title);
    AddLine(std::u32string(TextWidth(title), U'='));
}

void TextRenderer::EndLink() {
    if (!linkOpen_) return;
    linkOpen_ = false;
    if (linkTarget_.empty()) return;
    FlushPending();
    std::u32string& sink = Sink();
    std::u32string text = U"<" + linkTarget_ + U">";
    if (!sink.empty() && !IsBlank(sink.back()) && sink.back() != U'\n') text.insert(text.begin(), U' ');
    PutPlain(text);
    linkTarget_.clear();
}

std::u32string TextRenderer::StringText(uint32_t id) {
    uint32_t charset = 0;
    const std::u16string* units = strings_.Find(id, &charset);
    if (units == nullptr) return std::u32string();
    /* The units are the bytes of the attribute value, read in the charset
    ** that was in force then. */
    stringConv_.SetCharset(charset);
    std::u32string out;
    for (char16_t u : *units) {
        if (u <= 0xFF)
            stringConv_.ConvertByte(static_cast<uint8_t>(u), out);
        else
            out += REPLACEMENT_CHAR;
    }
    stringConv_.Flush(out);
    if (charset == HOST_UNICODE) out = mender_.MendValue(out);
    for (char32_t& c : out)
        if (c < 0x20 || c == 0x7F) c = U' ';
    return out;
}

void TextRenderer::Finish() {
    if (done_) return;
    done_ = true;
    FlushRun();
    EndLink();
    EndTitle();
    EndTable();
    EndLineIfOpen();
}

std::string TextRenderer::Text() {
    Finish();
    std::u32string text = out_;
    while (text.size() >= 2 && text[text.size() - 1] == U'\n' && text[text.size() - 2] == U'\n') text.pop_back();
    return ToUtf8(text);
}

std::string RenderDeck(VwGetRtnsFn getRtns, const std::string& bytes, const DriveOptions& options,
                       const TextOptions& textOptions, bool* ok) {
    TextRenderer renderer(textOptions);
    MemoryStream stream(bytes);
    bool whole = DriveDocument(getRtns, renderer, stream.Host(), options);
    if (ok != nullptr) *ok = whole && !renderer.AbortSeen();
    return renderer.Text();
}
