/*
** inline_builder.cpp: keeping the inline elements nested.
*/
#include "wmlhost/html/inline_builder.h"

#include "wmlhost/html/html_escape.h"

namespace {

// Turns characters and images, each given with its style, into a run of pieces whose elements
// nest. Text and Markup follow one order: waiting line breaks are written first, then waiting
// blanks, then Sync brings the open elements to the wanted style, and only then is the content
// appended. Take closes what is still open and hands over the run.
const char* const kOpenTag[] = {nullptr, "<b>", "<i>", "<u>", "<span class=\"big\">", "<small>"};
const char* const kCloseTag[] = {nullptr, "</b>", "</i>", "</u>", "</span>", "</small>"};

} // namespace

void InlineBuilder::Append(const std::string& markup) {
    if (run_.empty() || run_.back().kind != PagePiece::MARKUP) run_.push_back(PagePiece{});
    run_.back().markup += markup;
}

void InlineBuilder::OpenElement(const Open& o) {
    if (o.element == LINK)
        run_.push_back(PagePiece{PagePiece::LINK_OPEN, std::string(), o.link});
    else
        Append(kOpenTag[o.element]);
    open_.push_back(o);
}

void InlineBuilder::CloseTop() {
    // The reference points into open_, so the pop has to come last.
    const Open& o = open_.back();
    if (o.element == LINK)
        run_.push_back(PagePiece{PagePiece::LINK_CLOSE, std::string(), o.link});
    else
        Append(kCloseTag[o.element]);
    open_.pop_back();
}

// The order here is the nesting order for elements opened together: the link goes outside, the
// size inside.
std::vector<InlineBuilder::Open> InlineBuilder::Wanted(const InlineStyle& style) {
    std::vector<Open> wanted;
    if (style.link != InlineStyle::kNoLink) wanted.push_back(Open{LINK, style.link});
    if (style.bold) wanted.push_back(Open{BOLD, 0});
    if (style.italic) wanted.push_back(Open{ITALIC, 0});
    if (style.underline) wanted.push_back(Open{UNDERLINE, 0});
    if (style.size > 0) wanted.push_back(Open{BIG, 0});
    if (style.size < 0) wanted.push_back(Open{SMALL, 0});
    return wanted;
}

void InlineBuilder::CloseUnwanted(const std::vector<Open>& wanted) {
    auto isWanted = [&](const Open& o) {
        for (const Open& w : wanted)
            if (w.element == o.element && w.link == o.link) return true;
        return false;
    };
    // With link, bold, italic open and link, italic wanted, keep stops at 1: italic and bold both
    // close, and Sync opens italic again.
    size_t keep = 0;
    while (keep < open_.size() && isWanted(open_[keep])) ++keep;
    if (open_.size() > keep) synced_ = false;
    while (open_.size() > keep) CloseTop();
}

void InlineBuilder::Sync(const InlineStyle& style) {
    if (synced_ && style == openStyle_) return;
    std::vector<Open> wanted = Wanted(style);
    CloseUnwanted(wanted);
    // An element that stays open keeps its place: when a link starts inside bold text, it opens
    // within the bold.
    for (const Open& w : wanted) {
        bool isOpen = false;
        for (const Open& o : open_) isOpen = isOpen || (o.element == w.element && o.link == w.link);
        if (!isOpen) OpenElement(w);
    }
    synced_ = true;
    openStyle_ = style;
}

void InlineBuilder::FlushBlanks() {
    if (blanks_.empty()) return;
    Sync(blankStyle_);
    Append(EscapeText(blanks_));
    blanks_.clear();
}

void InlineBuilder::Text(char32_t c, const InlineStyle& style) {
    content_ = true;
    if (c == U' ' || c == U'\t' || c == U'\n') {
        if (blanks_.empty()) blankStyle_ = style;
        blanks_ += c;
        return;
    }
    FlushBreaks(style);
    FlushBlanks();
    Sync(style);
    if (run_.empty() || run_.back().kind != PagePiece::MARKUP) run_.push_back(PagePiece{});
    AppendEscapedText(run_.back().markup, c);
    visible_ = true;
}

void InlineBuilder::Markup(const std::string& markup, const InlineStyle& style) {
    FlushBreaks(style);
    FlushBlanks();
    Sync(style);
    Append(markup);
    content_ = true;
    visible_ = true;
}

void InlineBuilder::LineBreak() {
    // Blanks at the end of a line are dropped, not written before the break.
    blanks_.clear();
    if (visible_) ++breaks_;
}

void InlineBuilder::FlushBreaks(const InlineStyle& next) {
    if (breaks_ == 0) return;
    /* Between what ended on the line before and what opens after them: an
    ** element that ended there (bold to its end, say) closes first, and
    ** one that opens after (a link on the next line) opens after them.
    ** The first ends the line; each one more leaves a blank line. */
    CloseUnwanted(Wanted(blanks_.empty() ? next : blankStyle_));
    for (; breaks_ > 0; --breaks_) Append("<br>");
}

PageRun InlineBuilder::Take() {
    while (!open_.empty()) CloseTop();
    // Every element is closed now, so openStyle_ no longer holds; left synced, the next run in the
    // same style would open nothing.
    synced_ = false;
    PageRun run;
    run.swap(run_);
    content_ = false;
    visible_ = false;
    breaks_ = 0;
    blanks_.clear();
    return run;
}
