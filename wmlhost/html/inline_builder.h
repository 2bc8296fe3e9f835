/*
** inline_builder.h: the inline content of one paragraph, preformatted line
** or table cell, built character by character as markup that always nests.
**
** The renderer says, with every character or image, which inline elements
** should be in force: the open hyperlink, bold, italic, underline, big or
** small. The builder keeps the elements it has open as a stack and, before
** the content goes in, closes from the top down to the first element that
** is no longer wanted, then opens what is wanted and not open, in a fixed
** order. So the markup is well-formed however the filter's changes
** interleave (bold ending inside a link, a link across a paragraph end),
** at the price of an element now and then split in two.
*/
#ifndef WMLHOST_HTML_INLINE_BUILDER_H
#define WMLHOST_HTML_INLINE_BUILDER_H

#include <cstdint>
#include <string>
#include <vector>

#include "wmlhost/html/page_model.h"

struct InlineStyle {
    static constexpr uint32_t kNoLink = 0xFFFFFFFFu;
    uint32_t link = kNoLink; /* the open hyperlink: an index into the card's links */
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int size = 0; /* 1 big, -1 small */

    bool operator==(const InlineStyle& o) const {
        return link == o.link && bold == o.bold && italic == o.italic && underline == o.underline && size == o.size;
    }
};

class InlineBuilder {
public:
    /* One character of text, escaped. Blanks wait for what follows them, so
    ** that none ends a run or stands before a line break. */
    void Text(char32_t c, const InlineStyle& style);
    /* Markup of our own (an image), which shows. */
    void Markup(const std::string& markup, const InlineStyle& style);
    /* Text(c) or Markup noted for what it makes of HasContent and Visible
    ** alone, with nothing written: for a read that only counts blocks. */
    void Note(char32_t c) {
        content_ = true;
        if (c != U' ' && c != U'\t' && c != U'\n') visible_ = true;
    }
    /* A line break before whatever comes next, when something came before:
    ** two in a row leave a blank line. Breaks that nothing follows are
    ** dropped. */
    void LineBreak();

    /* Anything at all so far; anything but blanks. */
    bool HasContent() const { return content_; }
    bool Visible() const { return visible_; }

    /* The run with every element closed; the builder starts afresh. */
    PageRun Take();

private:
    enum Element : uint8_t { LINK, BOLD, ITALIC, UNDERLINE, BIG, SMALL };
    struct Open {
        Element element;
        uint32_t link;
    };
    static std::vector<Open> Wanted(const InlineStyle& style);
    /* Closes from the top down to the first open element not wanted. */
    void CloseUnwanted(const std::vector<Open>& wanted);
    void Sync(const InlineStyle& style);
    void FlushBlanks();
    void FlushBreaks(const InlineStyle& next);
    void Append(const std::string& markup);
    void OpenElement(const Open& o);
    void CloseTop();

    std::vector<Open> open_;
    PageRun run_;
    bool content_ = false;
    bool visible_ = false;
    uint32_t breaks_ = 0;    /* line breaks waiting for what follows them */
    std::u32string blanks_;  /* blanks not yet written: only what follows them shows */
    InlineStyle blankStyle_; /* the style of the first of them */
    /* The style the open elements stand for, while synced_: most
    ** characters come in the style of the one before. */
    InlineStyle openStyle_;
    bool synced_ = false;
};

#endif
