/*
** text_lines.cpp: where text goes and how it becomes lines.
**
** Text goes to one of three places: the current line, the title of the card
** being opened, or the cell being filled when a table is open. Finished
** lines collect in out_, with never more than one blank line in a row.
*/
#include "wmlhost/text/text_renderer.h"

#include "wmlhost/text/text_blanks.h"

TextRenderer::TextRenderer(TextOptions options) : options_(options) {}

std::u32string& TextRenderer::Sink() {
    if (inTitle_) return title_;
    if (inTable_) return cells_.back();
    return line_;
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
