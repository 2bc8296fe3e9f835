/*
** html_lists.cpp: the actions mode's lists on the page.
**
** A list is gathered from its range's start to its end: its title, each
** option's text, value and chosen state, the link its onpick makes, and
** the titles of its option groups with how many options each holds. It is
** written whole when it ends. A list whose options only choose is a
** disabled <select> in a <label> with its title: the reader sees the
** choices and the defaults, and nothing can be sent. A list whose options
** pick (onpick) is a list of links, since a select cannot hold any; each
** link goes through the page's links, so the URL policy judges it like
** every other, and the chosen option is marked. Nothing of either runs
** or submits.
*/
#include "wmlhost/html/html_renderer.h"

#include "wmlhost/html/html_escape.h"
#include "wmlhost/render/blanks.h"

void HtmlRenderer::OpenList(const WmlFieldMarkRecord* record) {
    if (inTitle_) return;
    if (list_.open) CloseList();
    list_ = ListState();
    list_.open = true;
    list_.multiple = (record->flags & WML_FIELD_MULTIPLE) != 0;
    if (record->titleId != 0xFFFFFFFFu) list_.title = Trimmed(StringText(record->titleId));
}

std::string HtmlRenderer::SelectMarkup() {
    std::string m = "<label class=\"wml-list\">";
    if (!list_.title.empty()) m += EscapeText(list_.title) + " ";
    m += list_.multiple ? "<select disabled=\"\" multiple=\"\">" : "<select disabled=\"\">";
    /* Groups do not nest in a select: a group inside another ends it, and
    ** the outer one's options after it stand on their own. */
    uint32_t inGroup = 0;
    bool groupOpen = false;
    for (const ListItem& item : list_.items) {
        if (item.group) {
            if (groupOpen) m += "</optgroup>";
            groupOpen = item.count != 0;
            inGroup = item.count;
            if (groupOpen) m += "<optgroup label=\"" + EscapeAttribute(item.text) + "\">";
            continue;
        }
        m += "<option";
        if (item.value != 0xFFFFFFFFu) {
            /* The value is data, not markup. */
            std::u32string value = StringText(item.value);
            m += " value=\"" + EscapeAttribute(value) + "\"";
        }
        if (item.chosen) m += " selected=\"\"";
        m += ">" + EscapeText(Trimmed(item.text)) + "</option>";
        if (groupOpen && --inGroup == 0) {
            m += "</optgroup>";
            groupOpen = false;
        }
    }
    if (groupOpen) m += "</optgroup>";
    return m + "</select></label>";
}

void HtmlRenderer::LinkList(InlineBuilder& out) {
    const InlineStyle plain;
    if (!list_.title.empty()) out.Markup("<p class=\"wml-list\">" + EscapeText(list_.title) + "</p>", plain);
    out.Markup("<ul class=\"wml-picks\">", plain);
    /* The groups open around their options, innermost last, each with the
    ** options it has still to hold. */
    std::vector<uint32_t> groups;
    for (const ListItem& item : list_.items) {
        if (item.group) {
            if (item.count == 0) {
                out.Markup("<li class=\"wml-group\">" + EscapeText(item.text) + "</li>", plain);
                continue;
            }
            out.Markup("<li class=\"wml-group\">" + EscapeText(item.text) + "<ul>", plain);
            groups.push_back(item.count);
            continue;
        }
        out.Markup(item.chosen ? "<li class=\"chosen\">" : "<li>", plain);
        std::u32string text = Trimmed(item.text);
        if (text.empty() && item.value != 0xFFFFFFFFu) text = Trimmed(StringText(item.value));
        InlineStyle style;
        style.link = item.link;
        for (char32_t c : text) out.Text(c, style);
        out.Markup("</li>", plain);
        for (uint32_t& left : groups) --left;
        while (!groups.empty() && groups.back() == 0) {
            groups.pop_back();
            out.Markup("</ul></li>", plain);
        }
    }
    for (size_t k = groups.size(); k > 0; --k) out.Markup("</ul></li>", plain);
    out.Markup("</ul>", plain);
}

void HtmlRenderer::CloseList() {
    if (!list_.open) return;
    /* Closed first: ending the paragraph below must not close it again. */
    list_.open = false;
    list_.inOption = false;
    bool picks = false;
    for (const ListItem& item : list_.items) picks = picks || item.link != InlineStyle::kNoLink;
    if (!picks) {
        if (content_)
            Target().Markup(SelectMarkup(), Style());
        else
            Target().Note(U'*');
        Target().LineBreak();
    } else if (inTable_) {
        /* A table cell may hold a list as it is. */
        if (content_)
            LinkList(Target());
        else
            Target().Note(U'*');
        Target().LineBreak();
    } else {
        /* A paragraph cannot: the list stands between its two parts. */
        EndParagraph(false);
        PageBlock block;
        block.kind = PageBlock::LIST;
        if (content_) {
            InlineBuilder run;
            LinkList(run);
            block.run = run.Take();
        }
        Emit(std::move(block));
    }
    list_ = ListState();
}
