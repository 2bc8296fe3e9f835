/*
** text_styles.cpp: bold, italic and underline as the character properties
** the filter sets, and as the markers *so*, /so/ and _so_ that show them
** when the style option is on. The paragraph properties the filter sets
** the same way go on to the lines (text_lines.cpp).
*/
#include "wmlhost/text/text_renderer.h"

#include "wmlhost/render/blanks.h"
#include "wmlhost/render/property_codes.h"

namespace {

const char32_t kMarker[] = {U'*', U'/', U'_'}; /* bold, italic, underline */

} // namespace

void TextRenderer::SetProperty(uint32_t group, uint32_t code, uint32_t value) {
    if (group == PROPERTY_ALIGNMENT) {
        SetAlignment(code);
        return;
    }
    if (group == PROPERTY_WRAP_MODE) {
        SetNowrap(code == WML_WRAP_MODE_NOWRAP);
        return;
    }
    if (group == PROPERTY_PARAGRAPH_KIND) {
        SetPreformatted(code == KIND_PREFORMATTED);
        return;
    }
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
