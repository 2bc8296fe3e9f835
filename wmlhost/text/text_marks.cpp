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

std::u32string TextRenderer::PlainString(uint32_t id) {
    std::u32string out = StringText(id);
    for (char32_t& c : out)
        if (c < 0x20 || c == 0x7F) c = U' ';
    return out;
}

void TextRenderer::TitleEnded(std::u32string title) {
    if (title.empty()) return;
    AddLine(title);
    AddLine(std::u32string(TextWidth(title), U'='));
}

void TextRenderer::OpenLink(const LinkMarkRecord*, bool known, uint32_t target) {
    linkTarget_ = known ? PlainString(target) : std::u32string();
}

void TextRenderer::CloseLink() {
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

void TextRenderer::EmitGraphic(const GraphicRecord* record) {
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
