/*
** text_marks.cpp: what the filter marks: a card's title, underlined on a line
** of its own; a hyperlink, its text followed by its target in angle
** brackets; an image, as "[image: alt]" (or its source). Links and images
** find their strings through the object information given just before
** them.
*/
#include "wmlhost/text/text_renderer.h"

#include "wmlhost/render/blanks.h"
#include "wmlhost/text/text_layout.h"

void TextRenderer::MarkBegin(uint32_t kind, uint32_t /*id*/, const void* record) {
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
        bool known = link != nullptr && strings_.TakeTarget(&link->objectInfo, &target);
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

void TextRenderer::EndTitle() {
    if (!inTitle_) return;
    FlushPending();
    inTitle_ = false;
    std::u32string title = OneLineTitle(title_);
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
    bool spaced = !sink.empty() && !IsBlank(sink.back()) && sink.back() != U'\n';
    CloseMarkers(); /* as PutPlain does, appended here piece by piece */
    if (spaced) sink += U' ';
    sink += U'<';
    sink += linkTarget_;
    sink += U'>';
    linkTarget_.clear();
}

uint32_t TextRenderer::StringToId(const uint16_t* text) {
    FlushRun();
    return strings_.IdOf(text, conv_.Charset());
}

void TextRenderer::ObjectInfoBegin(const uint32_t* field) {
    FlushRun();
    strings_.BeginInfo(field);
}

void TextRenderer::ObjectInfoAdd(uint32_t code, uint32_t value) {
    FlushRun();
    strings_.AddInfo(code, value);
}

void TextRenderer::EmitGraphic(const GraphicRecord* record) {
    FlushRun();
    if (record == nullptr) return;
    uint32_t source = 0;
    bool hasSource = strings_.TakeTarget(&record->objectInfo, &source);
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
