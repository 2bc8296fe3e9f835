/*
** text_marks.cpp: what the filter marks: a card's title, underlined on a line
** of its own; a hyperlink, its text followed by its target in angle
** brackets; an image, as "[image: alt]" (or its source). Links and images
** find their strings through the object information given just before
** them.
*/
#include "wmlhost/text/text_renderer.h"

#include <algorithm>

#include "wmlhost/render/blanks.h"
#include "wmlhost/text/text_layout.h"

std::u32string TextRenderer::PlainString(uint32_t id) {
    std::u32string out = StringText(id);
    for (char32_t& c : out)
        if (c < 0x20 || c == 0x7F) c = U' ';
    return out;
}

void TextRenderer::TitleEnded(std::u32string title) {
    if (title.empty()) return;
    /* A long title wraps like a paragraph, underlined as wide as its widest
    ** line. */
    size_t widest = 0;
    for (const std::u32string& line : LayoutParagraph(title, options_.width, Alignment::LEFT)) {
        AddLine(line);
        widest = std::max(widest, TextWidth(line));
    }
    AddLine(std::u32string(widest, U'='));
}

namespace {

/* A timer's delay, given in tenths of a second. */
std::u32string Seconds(uint32_t tenths) {
    std::string s = std::to_string(tenths / 10);
    if (tenths % 10 != 0) s += "." + std::to_string(tenths % 10);
    return std::u32string(s.begin(), s.end()) + U" s";
}

} // namespace

void TextRenderer::OpenLink(const WmlLinkMarkRecord*, bool known, uint32_t target) {
    linkTarget_ = known ? PlainString(target) : std::u32string();
    /* In the actions mode: where a task without a target goes, what a go
    ** would post, and what starts the link. */
    const uint32_t task = linkInfo_.task;
    if ((task & WML_TASK_KIND_MASK) == WML_TASK_PREV) linkTarget_ = U"back";
    if ((task & WML_TASK_KIND_MASK) == WML_TASK_REFRESH) linkTarget_ = U"refresh";
    if ((task & WML_TASK_POST) != 0) {
        linkTarget_ += U"; post";
        char32_t between = U' ';
        for (uint32_t id : linkInfo_.postFields) {
            linkTarget_ += between;
            linkTarget_ += PlainString(id);
            between = U'&';
        }
    }
    switch (linkInfo_.role) {
    case WML_ACTION_SOFT_KEY: PutPlain(U"["); break;
    case WML_ACTION_ON_TIMER: PutPlain(U"After " + Seconds(linkInfo_.delay) + U":"); break;
    case WML_ACTION_ON_ENTER_FORWARD: PutPlain(U"On entry:"); break;
    case WML_ACTION_ON_ENTER_BACKWARD: PutPlain(U"On return:"); break;
    default: break;
    }
}

void TextRenderer::CloseLink() {
    linkOpen_ = false;
    if (linkInfo_.role == WML_ACTION_SOFT_KEY) {
        linkInfo_.role = 0;
        PutPlain(U"]");
    }
    if (linkTarget_.empty()) return;
    FlushPending();
    std::u32string& sink = Sink();
    bool spaced = !sink.empty() && !IsBlank(sink.back()) && sink.back() != U'\n';
    CloseMarkers(); /* as PutPlain does, appended here piece by piece */
    if (spaced) sink += U' ';
    sink += U'<';
    sink += linkTarget_;
    sink += U'>';
    linkTarget_.clear();
}

void TextRenderer::EmitGraphic(const WmlGraphicRecord* record) {
    FlushRun();
    if (record == nullptr) return;
    uint32_t source = 0;
    bool hasSource = strings_.TakeTarget(&record->objectInfo, &source);
    std::u32string label;
    if (record->altFlag == 4) label = Trimmed(PlainString(record->altId));
    if (label.empty() && hasSource) label = Trimmed(PlainString(source));
    FlushPending();
    std::u32string& sink = Sink();
    std::u32string text = label.empty() ? U"[image]" : U"[image: " + label + U"]";
    /* An image next to text is a word of its own. */
    if (!sink.empty() && !IsBlank(sink.back()) && sink.back() != U'\n') text.insert(text.begin(), U' ');
    PutPlain(text);
}

void TextRenderer::OpenField(const WmlFieldMarkRecord* record) {
    FlushPending();
    OpenFieldState state{record->kind, 0, 0};
    const bool titled = record->titleId != 0xFFFFFFFFu;
    switch (record->kind) {
    case WML_FIELD_INPUT: {
        /* Title: [value____] */
        std::u32string title = titled ? Trimmed(PlainString(record->titleId)) : std::u32string();
        const std::u32string& sink = Sink();
        std::u32string head = !sink.empty() && !IsBlank(sink.back()) ? U" " : U"";
        if (!title.empty()) head += title + U": ";
        PutPlain(head + U"[");
        const uint32_t room = record->maxLength != 0 && record->maxLength < 24 ? record->maxLength : 12;
        state.width = room;
        masked_ = (record->flags & WML_FIELD_PASSWORD) != 0;
        break;
    }
    case WML_FIELD_LIST:
        listMultiple_ = (record->flags & WML_FIELD_MULTIPLE) != 0;
        if (titled) {
            std::u32string title = Trimmed(PlainString(record->titleId));
            if (!title.empty()) {
                EndLineIfOpen();
                PutPlain(title + U":");
                EndLine();
            }
        }
        break;
    case WML_FIELD_OPTION: {
        const bool chosen = (record->flags & WML_FIELD_SELECTED) != 0;
        PutPlain(listMultiple_ ? (chosen ? U"[x] " : U"[ ] ") : (chosen ? U"(*) " : U"( ) "));
        break;
    }
    case WML_FIELD_GROUP: PutPlain(U"-- "); break;
    default: break;
    }
    state.start = Sink().size();
    fields_.push_back(state);
}

void TextRenderer::CloseField() {
    if (fields_.empty()) return;
    FlushPending();
    const OpenFieldState state = fields_.back();
    fields_.pop_back();
    if (state.kind == WML_FIELD_INPUT) {
        masked_ = false;
        const size_t shown = Sink().size() >= state.start ? Sink().size() - state.start : 0;
        std::u32string rest(shown < state.width ? state.width - shown : 0, U'_');
        PutPlain(rest + U"]");
    } else if (state.kind == WML_FIELD_GROUP) {
        PutPlain(U" --");
    } else if (state.kind == WML_FIELD_LIST) {
        listMultiple_ = false;
    }
}
