/*
** html_content.cpp: where characters go (a card's title, the paragraph, a
** table cell), and what ends or changes them: paragraph breaks, the
** paragraph's kind and alignment, character styles, cards, links and
** images.
*/
#include "wmlhost/html/html_renderer.h"

#include "wmlhost/html/card_id_reader.h"
#include "wmlhost/html/deck_images.h"
#include "wmlhost/html/html_escape.h"
#include "wmlhost/html/url_policy.h"
#include "wmlhost/html/xml_references.h"
#include "wmlhost/render/blanks.h"
#include "wmlhost/render/property_codes.h"

namespace {

enum : uint32_t {
    HEIGHT_NORMAL = 24, /* half points */
    HEIGHT_PREFORMATTED = 20,
    TWIPS_PER_PIXEL = 15,
    IMAGE_PIXELS_MAX = 4096,
};

} // namespace

HtmlRenderer::HtmlRenderer(PageSink& sink, DeckBytes* deck, const PageOptions& options)
    : sink_(sink), content_(sink.WantsContent()), deck_(deck), options_(options) {}

/* ---- where text goes ---- */

InlineBuilder& HtmlRenderer::Target() { return inTable_ ? cells_.back() : para_; }

InlineStyle HtmlRenderer::Style() const {
    InlineStyle s;
    s.link = link_;
    s.bold = bold_;
    s.italic = italic_;
    /* The filter underlines a link's text; the link shows that itself. */
    s.underline = linkOpen_ ? underlineBeforeLink_ : underline_;
    uint32_t normal = pre_ ? uint32_t{HEIGHT_PREFORMATTED} : uint32_t{HEIGHT_NORMAL};
    s.size = height_ > normal ? 1 : height_ < normal ? -1 : 0;
    return s;
}

void HtmlRenderer::Put(char32_t c) {
    if (capturing_)
        captured_ += c;
    else if (list_.inOption)
        list_.items.back().text += c;
    else if (list_.open && (c == U' ' || c == U'\t' || c == U'\n'))
        return; /* between a list's options: the list is laid out whole */
    else if (inTitle_)
        title_ += c;
    else if (content_)
        Target().Text(c, Style());
    else
        Target().Note(c);
}

void HtmlRenderer::EnsureCard() {
    /* Content before any card (the filter shows none) still has a place. */
    if (!cardOpen_) {
        cardOpen_ = true;
        sink_.CardOpened(std::u32string());
    }
}

void HtmlRenderer::Emit(PageBlock block) {
    EnsureCard();
    /* The title heads its card, whatever ends before the title does. */
    if (inTitle_) {
        held_.push_back(std::move(block));
        return;
    }
    sink_.BlockEnded(block, links_);
    if (sink_.Stopped()) Halt();
}

void HtmlRenderer::EndParagraph(bool atBreak) {
    FlushPending();
    /* A list the filter left open (the read was cut short) still shows
    ** what it gathered. */
    if (list_.open) CloseList();
    PageBlock block;
    if (pre_ && (atBreak || para_.HasContent())) {
        block.kind = PageBlock::PRE_LINE;
    } else if (!pre_ && para_.Visible()) {
        block.kind = PageBlock::PARAGRAPH;
        block.align = align_;
        block.nowrap = nowrap_;
    } else {
        para_.Take();
        return;
    }
    block.run = para_.Take();
    Emit(std::move(block));
}

void HtmlRenderer::ParagraphBreak() {
    if (pre_) {
        EndParagraph(true);
        return;
    }
    FlushPending();
    /* Inside a list each option is an item of its own. */
    if (list_.open) return;
    para_.LineBreak();
}

/* ---- formats ---- */

void HtmlRenderer::SetCharHeight(uint32_t halfPoints) {
    /* The same height re-announced at the start of a read changes nothing. */
    if (halfPoints != height_) FlushRun();
    height_ = halfPoints;
}

void HtmlRenderer::SetProperty(uint32_t group, uint32_t code, uint32_t value) {
    if (group == PROPERTY_CHARACTER) {
        bool on = value != 0;
        bool* flag = code == CHAR_BOLD        ? &bold_
                     : code == CHAR_ITALIC    ? &italic_
                     : code == CHAR_UNDERLINE ? &underline_
                                              : nullptr;
        if (flag == nullptr || *flag == on) return;
        FlushRun();
        *flag = on;
    } else if (group == PROPERTY_ALIGNMENT) {
        FlushRun();
        /* A paragraph announces its alignment as it opens: the one before
        ** ends here. */
        if (!pre_ && !inTable_ && !inTitle_) EndParagraph(false);
        if (code >= ALIGN_TO_LEFT && code <= ALIGN_TO_JUSTIFY) align_ = code;
    } else if (group == PROPERTY_WRAP_MODE) {
        /* Announced after the alignment that ended the paragraph before. */
        nowrap_ = code == WML_WRAP_MODE_NOWRAP;
    } else if (group == PROPERTY_PARAGRAPH_KIND) {
        bool pre = code == KIND_PREFORMATTED;
        if (pre == pre_) return;
        FlushRun();
        /* Preformatted text is a block of its own: a paragraph that changes
        ** kind midway ends where it does. */
        if (!inTable_ && !inTitle_ && para_.HasContent()) EndParagraph(false);
        pre_ = pre;
    }
}

/* ---- cards, links, images ---- */

std::u32string HtmlRenderer::DeckIdAt(uint32_t position) {
    std::string raw;
    if (deck_ == nullptr || !CardIdIn(*deck_, position, &raw)) return std::u32string();
    std::u32string id = DecodeReferences(strings_.BytesText(raw, conv_.Charset()));
    /* An id is a name: blanks around it are not part of it. */
    size_t b = 0, e = id.size();
    while (b < e && (id[b] <= U' ')) ++b;
    while (e > b && (id[e - 1] <= U' ')) --e;
    return id.substr(b, e - b);
}

void HtmlRenderer::OpenCard(uint32_t id) {
    /* A card ends every link before it opens, so none of the links kept
    ** can be wanted again. */
    links_.clear();
    cardOpen_ = true;
    sink_.CardOpened(DeckIdAt(id));
}

void HtmlRenderer::TitleEnded(std::u32string title) {
    sink_.CardTitled(title);
    std::vector<PageBlock> held;
    held.swap(held_);
    for (PageBlock& block : held) Emit(std::move(block));
}

void HtmlRenderer::OpenLink(const WmlLinkMarkRecord* mark, bool known, uint32_t target) {
    PageLink link;
    if (known) link.target = DeckUrl(StringText(target));
    if (mark != nullptr && mark->hasTitle == 1) {
        link.hasTitle = true;
        link.title = Trimmed(StringText(mark->titleId));
    }
    /* In the actions mode a card's timer and entry events are links
    ** without text: a note says what starts each, and the link shows
    ** where it leads. */
    const uint32_t role = linkInfo_.role;
    const bool event = role == WML_ACTION_ON_TIMER || role == WML_ACTION_ON_ENTER_FORWARD ||
                       role == WML_ACTION_ON_ENTER_BACKWARD;
    if (event && !inTitle_) {
        std::string note = role == WML_ACTION_ON_ENTER_FORWARD ? "On entry:"
                           : role == WML_ACTION_ON_ENTER_BACKWARD
                               ? "On return:"
                               : "After " + std::to_string(linkInfo_.delay / 10) + "." +
                                     std::to_string(linkInfo_.delay % 10) + " s:";
        Target().Markup("<span class=\"wml-event\">" + note + "</span> ", Style());
    }
    link.softKey = role == WML_ACTION_SOFT_KEY;
    link_ = static_cast<uint32_t>(links_.size());
    if (list_.inOption) list_.items.back().link = link_;
    links_.push_back(std::move(link));
    if (event) {
        const uint32_t task = linkInfo_.task & WML_TASK_KIND_MASK;
        std::u32string shown = task == WML_TASK_PREV      ? U"back"
                               : task == WML_TASK_REFRESH ? U"refresh"
                               : known                    ? Trimmed(StringText(target))
                                                          : std::u32string();
        for (char32_t c : shown) Put(c);
    }
}

void HtmlRenderer::CloseLink() {
    FlushPending();
    link_ = InlineStyle::kNoLink;
    linkOpen_ = false;
}

void HtmlRenderer::EmitGraphic(const WmlGraphicRecord* record) {
    FlushRun();
    if (record == nullptr) return;
    uint32_t source = 0;
    bool hasSource = strings_.TakeTarget(&record->objectInfo, &source);
    UrlVerdict src;
    if (hasSource) src = JudgeWrittenUrl(DeckUrl(StringText(source)), UrlUse::IMAGE);
    std::u32string alt = record->altFlag == 4 ? Trimmed(StringText(record->altId)) : std::u32string();
    if (src.kind == UrlKind::REMOTE && !options_.remoteImages) {
        /* Not fetched as the page opens: the reader may follow it. Inside
        ** a link of the deck it is the alt text alone, since a link cannot
        ** hold another. */
        std::string shown = EscapeText(alt.empty() ? std::u32string(U"image") : alt);
        std::string markup = link_ == InlineStyle::kNoLink
                                 ? "<a class=\"image\" href=\"" + EscapeAttribute(src.written) + "\">" + shown + "</a>"
                                 : shown;
        FlushPending();
        if (!inTitle_) content_ ? Target().Markup(markup, Style()) : Target().Note(U'*');
        return;
    }
    bool bilevel = false;
    if (src.kind == UrlKind::RELATIVE && options_.images != nullptr && content_ && !inTitle_) {
        /* A picture beside the deck, written out with the page; or, when
        ** there is none, a placeholder that says what was meant. Only the
        ** read that writes the page looks. */
        ImageUse use = options_.images->Use(src.written);
        if (!use.shown) {
            std::string shown = alt.empty() ? EscapeUtf8Text(use.name) : EscapeText(alt);
            FlushPending();
            Target().Markup("<span class=\"noimage\" title=\"" + EscapeAttribute(FromUtf8(use.name)) + "\">" + shown +
                                "</span>",
                            Style());
            return;
        }
        src.written = use.src;
        bilevel = use.bilevel;
    }
    std::string tag = bilevel ? "<img class=\"px\"" : "<img";
    if (src.kind != UrlKind::REFUSED) tag += " src=\"" + EscapeAttribute(src.written) + "\"";
    tag += " alt=\"" + EscapeAttribute(alt) + "\"";
    if (record->sizeFlags == 0 && record->width != 0 && record->height != 0) {
        auto pixels = [](uint32_t twips) {
            uint32_t px = twips / TWIPS_PER_PIXEL;
            return std::to_string(px < 1 ? 1 : px > IMAGE_PIXELS_MAX ? uint32_t{IMAGE_PIXELS_MAX} : px);
        };
        tag += " width=\"" + pixels(record->width) + "\" height=\"" + pixels(record->height) + "\"";
    }
    tag += ">";
    FlushPending();
    if (!inTitle_) content_ ? Target().Markup(tag, Style()) : Target().Note(U'*');
}

/* ---- the actions mode's fields ---- */

void HtmlRenderer::OpenField(const WmlFieldMarkRecord* record) {
    FlushPending();
    openFields_.push_back(record->kind);
    switch (record->kind) {
    case WML_FIELD_INPUT:
    case WML_FIELD_GROUP:
    case WML_FIELD_VARIABLE:
        field_ = *record;
        captured_.clear();
        capturing_ = true;
        break;
    case WML_FIELD_LIST: OpenList(record); break;
    case WML_FIELD_FIELDSET: {
        /* A frame around blocks: not inside a table cell or a list. */
        const bool framed = !inTable_ && !inTitle_ && !list_.open;
        fieldsets_.push_back(framed);
        if (!framed) break;
        EndParagraph(false);
        PageBlock block;
        block.kind = PageBlock::FIELDSET_OPEN;
        if (record->titleId != 0xFFFFFFFFu) block.legend = Trimmed(StringText(record->titleId));
        legendShown_ = !block.legend.empty();
        Emit(std::move(block));
        break;
    }
    case WML_FIELD_OPTION:
        if (list_.open) {
            ListItem item;
            item.chosen = (record->flags & WML_FIELD_SELECTED) != 0;
            item.value = record->titleId;
            list_.items.push_back(std::move(item));
            list_.inOption = true;
        }
        break;
    default: break;
    }
}

void HtmlRenderer::CloseField() {
    if (openFields_.empty()) return;
    FlushPending();
    const uint32_t kind = openFields_.back();
    openFields_.pop_back();
    if (kind == WML_FIELD_LIST) CloseList();
    if (kind == WML_FIELD_OPTION) list_.inOption = false;
    if (kind == WML_FIELD_FIELDSET && !fieldsets_.empty()) {
        const bool framed = fieldsets_.back();
        fieldsets_.pop_back();
        legendShown_ = false;
        if (!framed) return;
        EndParagraph(false);
        PageBlock block;
        block.kind = PageBlock::FIELDSET_CLOSE;
        Emit(std::move(block));
        return;
    }
    if (!capturing_ || (kind != WML_FIELD_INPUT && kind != WML_FIELD_GROUP && kind != WML_FIELD_VARIABLE)) return;
    capturing_ = false;
    std::u32string shown = captured_;
    captured_.clear();
    std::string markup;
    if (kind == WML_FIELD_INPUT) {
        const bool password = (field_.flags & WML_FIELD_PASSWORD) != 0;
        /* A password's value never reaches the page, only its length. */
        if (password) shown.assign(shown.size(), U'*');
        std::u32string title = field_.titleId != 0xFFFFFFFFu ? Trimmed(StringText(field_.titleId)) : std::u32string();
        markup = "<label class=\"wml-input\">";
        if (!title.empty()) markup += EscapeText(title) + " ";
        markup += std::string("<input disabled=\"\" type=\"") + (password ? "password" : "text") + "\" value=\"" +
                  EscapeAttribute(shown) + "\"";
        if (field_.maxLength != 0 && field_.maxLength < 100000)
            markup += " maxlength=\"" + std::to_string(field_.maxLength) + "\"";
        markup += "></label>";
    } else if (kind == WML_FIELD_GROUP && list_.open) {
        /* An option group's title: the options it holds follow. */
        ListItem item;
        item.group = true;
        item.count = field_.maxLength;
        item.text = Trimmed(shown);
        list_.items.push_back(std::move(item));
        return;
    } else if (kind == WML_FIELD_GROUP && legendShown_) {
        legendShown_ = false; /* the fieldset's legend says it */
        return;
    } else if (kind == WML_FIELD_GROUP) {
        /* A fieldset's title where its fieldset is no frame (in a table
        ** cell): a heading over what follows. */
        markup = "<strong class=\"wml-legend\">" + EscapeText(Trimmed(shown)) + "</strong>";
    } else if (list_.inOption) {
        /* A variable in an option's text is part of that text. */
        list_.items.back().text += shown;
        return;
    } else {
        markup = "<var>" + EscapeText(shown) + "</var>";
    }
    if (!inTitle_) Target().Markup(markup, Style());
}
