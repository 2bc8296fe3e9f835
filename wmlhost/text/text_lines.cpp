/*
** text_lines.cpp: where text goes and how it becomes lines.
**
** Text goes to one of three places: the current line, the title of the card
** being opened, or the cell being filled when a table is open. A finished
** line is a paragraph, or what of one a line break ended: it is wrapped at
** the width and aligned as it was when its text began, unless it is
** preformatted, which goes out as it came; a nowrap paragraph's lines are
** aligned when they fit and otherwise go out whole. Lines go out as they come, with
** never more than one blank line in a row and none at either end of the
** text.
*/
#include "wmlhost/text/text_renderer.h"

#include <algorithm>
#include <cstring>

#include "wmlhost/render/blanks.h"

TextRenderer::TextRenderer(TextOptions options) : options_(options), out_(&kept_) {}

TextRenderer::TextRenderer(TextOptions options, OutputSink& out) : options_(options), out_(&out) {}

void TextRenderer::Append(std::u32string_view text) {
    if (text.empty()) return;
    size_t last = text.find_last_not_of(U'\n');
    if (last != std::u32string_view::npos) {
        /* The buffer keeps its largest size, so that it is never filled
        ** with zeros only to be written over. */
        size_t room = heldFeeds_ + 4 * (last + 1);
        if (utf8_.size() < room) utf8_.resize(room);
        char* begin = utf8_.data();
        std::memset(begin, '\n', heldFeeds_);
        char* end = WriteUtf8(begin + heldFeeds_, text.substr(0, last + 1));
        out_->Write(std::string_view(begin, static_cast<size_t>(end - begin)));
        heldFeeds_ = text.size() - last - 1;
        wroteText_ = true;
        if (out_->Closed()) Halt();
    } else {
        heldFeeds_ += text.size();
    }
    if (text.size() >= 2) {
        outTail_[0] = text[text.size() - 2];
    } else {
        outTail_[0] = outTail_[1];
    }
    outTail_[1] = text.back();
    outLength_ = outLength_ + text.size() >= 2 ? 2 : outLength_ + text.size();
}

bool TextRenderer::AtBlankLine() const { return outLength_ == 0 || (outLength_ >= 2 && outTail_[0] == U'\n'); }

void TextRenderer::PutPlain(const std::u32string& text) {
    CloseMarkers();
    Sink() += text;
}

void TextRenderer::AddLine(std::u32string_view line) {
    if (line.empty()) {
        /* Blank lines only between text, and one at most. */
        if (AtBlankLine()) return;
        Append(U"\n");
        return;
    }
    Append(line);
    Append(U"\n");
}

void TextRenderer::BlankLine() {
    if (!AtBlankLine()) Append(U"\n");
}

void TextRenderer::EndLine() {
    FlushPending();
    CloseMarkers();
    size_t e = line_.size();
    while (e > 0 && line_[e - 1] == U' ') --e;
    line_.resize(e);
    /* Outside preformatted text a space that begins a line is only what was
    ** left of the blanks folded before it (after a block of preformatted
    ** text, say). */
    if (!pre_) line_.erase(0, std::min(line_.find_first_not_of(U' '), line_.size()));
    if (line_.empty() && pre_) {
        /* Blank lines inside preformatted text are its own: they are kept
        ** as many as they are, once more of it follows (the blank line
        ** around the block stands for those at its ends). */
        if (preShown_) ++preBlanks_;
    } else if (line_.empty()) {
        AddLine(line_);
    } else {
        if (pre_) {
            for (; preBlanks_ > 0; --preBlanks_) Append(U"\n");
            preShown_ = true;
        }
        LayoutParagraph(line_, pre_ ? 0 : options_.width, lineAlign_, laidOut_, !lineNowrap_);
        for (const LaidLine& laid : laidOut_) {
            if (laid.pad == 0 && !laid.blankTabs) {
                AddLine(std::u32string_view(line_).substr(laid.start, laid.length));
            } else {
                LineText(line_, laid, shownLine_);
                AddLine(shownLine_);
            }
        }
    }
    line_.clear();
    lineAlign_ = align_;
    lineNowrap_ = nowrap_;
}

void TextRenderer::EndLineIfOpen() {
    FlushPending();
    CloseMarkers();
    bool blank = true;
    for (char32_t c : line_)
        if (!IsBlank(c)) blank = false;
    if (!blank) EndLine();
    line_.clear();
    lineAlign_ = align_;
    lineNowrap_ = nowrap_;
}

void TextRenderer::SetAlignment(uint32_t value) {
    FlushRun();
    /* The filter's values: 1 left, 2 right, 3 centred, 4 justified. Text in
    ** a fixed-width font reads better ragged than stretched with spaces, so
    ** justified text stays flush left. */
    align_ = value == 2 ? Alignment::RIGHT : value == 3 ? Alignment::CENTER : Alignment::LEFT;
    /* A paragraph takes the alignment announced before its text; one
    ** announced midway (an image's) counts from its next line on. */
    bool blank = true;
    for (char32_t c : line_)
        if (!IsBlank(c)) blank = false;
    if (blank) lineAlign_ = align_;
}

void TextRenderer::SetNowrap(bool on) {
    nowrap_ = on;
    /* Announced as a paragraph opens, after its alignment, so it counts
    ** for the paragraph when nothing of it has come yet. */
    bool blank = true;
    for (char32_t c : line_)
        if (!IsBlank(c)) blank = false;
    if (blank) lineNowrap_ = nowrap_;
}

void TextRenderer::SetPreformatted(bool on) {
    /* Every read announces the paragraph kind again: only a change counts. */
    if (on == pre_) return;
    FlushRun();
    /* Preformatted text stands apart, a blank line before and after it; the
    ** text around it is laid out as its own kind. In a table or a title the
    ** cell or the title is laid out as a whole. */
    if (!inTable_ && !inTitle_) {
        EndLineIfOpen();
        BlankLine();
    } else if (inTable_ && !cells_.empty() && !cells_.back().empty() && cells_.back().back() != U'\n') {
        /* In a cell too it begins and ends a line of its own. */
        CellLineBreak();
    }
    pre_ = on;
    preShown_ = false;
    preBlanks_ = 0;
}

void TextRenderer::CellLineBreak() {
    CloseMarkers();
    cells_.back() += U'\n';
}

void TextRenderer::SeparateCards() {
    EndLineIfOpen();
    BlankLine();
}

void TextRenderer::AfterFinish() {
    /* The text ends with one line feed, whatever blank lines were held. */
    if (heldFeeds_ > 0) out_->Write("\n");
    heldFeeds_ = 0;
}

std::string TextRenderer::Text() {
    Finish();
    return kept_.Text();
}
