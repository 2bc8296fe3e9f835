/*
** page_writer.cpp: cards, blocks and runs as markup.
*/
#include "wmlhost/html/page_writer.h"

#include <algorithm>
#include <set>

#include "wmlhost/charset/code_converter.h"
#include "wmlhost/html/html_escape.h"
#include "wmlhost/html/page_ids.h"
#include "wmlhost/html/page_style.h"
#include "wmlhost/html/url_policy.h"

namespace {

class Writer {
public:
    explicit Writer(const PageModel& page) : page_(page) {
        std::vector<CardIdSource> sources;
        for (const PageCard& c : page.cards) sources.push_back(CardIdSource{c.hasDeckId, c.deckId});
        ids_ = AssignCardIds(sources);
        ResolveLinks();
    }

    std::string Body(std::set<uint32_t>* widths) {
        widths_ = widths;
        std::string out;
        for (size_t i = 0; i < page_.cards.size(); ++i) Card(i, out);
        /* A deck the filter found no card in (an HTML page named .wml, say)
        ** shows nothing; the page says so rather than stay blank. */
        if (page_.cards.empty()) out = "<p class=\"none\">The filter found no card in this deck.</p>\n";
        return out;
    }

private:
    /* Each link's opening tag; empty when it is to be text only. */
    void ResolveLinks() {
        for (const PageLink& link : page_.links) {
            std::string href;
            if (!link.target.empty() && link.target[0] == U'#') {
                std::u32string name = link.target.substr(1);
                for (size_t i = 0; i < page_.cards.size() && href.empty(); ++i)
                    if (page_.cards[i].hasDeckId && page_.cards[i].deckId == name) href = "#" + ids_[i];
            } else {
                UrlVerdict url = JudgeWrittenUrl(link.target, UrlUse::LINK);
                if (url.kind != UrlKind::REFUSED) href = EscapeAttribute(url.written);
            }
            if (href.empty()) {
                opening_.emplace_back();
                continue;
            }
            std::string tag = "<a href=\"" + href + "\"";
            if (link.hasTitle && !link.title.empty()) tag += " title=\"" + EscapeAttribute(link.title) + "\"";
            opening_.push_back(tag + ">");
        }
    }

    void Run(const PageRun& run, std::string& out) const {
        for (const PagePiece& p : run) {
            if (p.kind == PagePiece::MARKUP)
                out += p.markup;
            else if (p.link < opening_.size() && !opening_[p.link].empty())
                out += p.kind == PagePiece::LINK_OPEN ? opening_[p.link] : std::string("</a>");
        }
    }

    void Card(size_t i, std::string& out) {
        const PageCard& card = page_.cards[i];
        /* Ids hold only letters, digits, '_', '-' and '.' (page_ids.h). */
        out += "<section id=\"" + ids_[i] + "\">\n";
        if (!card.title.empty()) out += "<h2>" + EscapeText(card.title) + "</h2>\n";
        const std::vector<PageBlock>& blocks = card.blocks;
        for (size_t b = 0; b < blocks.size(); ++b) {
            const PageBlock& block = blocks[b];
            switch (block.kind) {
            case PageBlock::PARAGRAPH:
                out += "<p" + AlignClass(block.align) + ">";
                Run(block.run, out);
                out += "</p>\n";
                break;
            case PageBlock::PRE_LINE:
                /* The line feed after <pre> is the parser's to drop, so a
                ** first line that is empty still shows. */
                out += "<pre>\n";
                for (;;) {
                    Run(blocks[b].run, out);
                    if (b + 1 >= blocks.size() || blocks[b + 1].kind != PageBlock::PRE_LINE) break;
                    out += "\n";
                    ++b;
                }
                out += "</pre>\n";
                break;
            case PageBlock::TABLE: Table(block.table, out); break;
            }
        }
        out += "</section>\n";
    }

    static std::string AlignClass(uint32_t align) {
        switch (align) {
        case ALIGN_TO_CENTER: return " class=\"ac\"";
        case ALIGN_TO_RIGHT: return " class=\"ar\"";
        case ALIGN_TO_JUSTIFY: return " class=\"aj\"";
        default: return std::string();
        }
    }

    void Table(const PageTable& table, std::string& out) {
        size_t columns = 0;
        for (const auto& row : table.rows) columns = std::max(columns, row.size());
        out += "<table>\n";
        std::vector<uint32_t> percent = ColumnPercentages(table.twips, columns);
        if (std::any_of(percent.begin(), percent.end(), [](uint32_t v) { return v != 0; })) {
            out += "<colgroup>";
            for (uint32_t v : percent) {
                out += "<col class=\"w" + std::to_string(v) + "\">";
                widths_->insert(v);
            }
            out += "</colgroup>\n";
        }
        for (const auto& row : table.rows) {
            out += "<tr>";
            for (size_t k = 0; k < columns; ++k) {
                out += "<td>";
                if (k < row.size()) Run(row[k], out);
                out += "</td>";
            }
            out += "</tr>\n";
        }
        out += "</table>\n";
    }

    const PageModel& page_;
    std::vector<std::string> ids_;
    std::vector<std::string> opening_;
    std::set<uint32_t>* widths_ = nullptr;
};

} // namespace

std::vector<uint32_t> ColumnPercentages(const std::vector<uint32_t>& twips, size_t columns) {
    std::vector<uint32_t> percent(columns, 0);
    uint64_t sum = 0;
    for (size_t k = 0; k < columns && k < twips.size(); ++k) sum += twips[k];
    if (sum == 0) return percent;
    std::vector<std::pair<uint64_t, size_t>> remainders;
    uint32_t given = 0;
    for (size_t k = 0; k < columns; ++k) {
        uint64_t w = k < twips.size() ? twips[k] : 0;
        percent[k] = static_cast<uint32_t>(w * 100 / sum);
        given += percent[k];
        remainders.emplace_back(w * 100 % sum, k);
    }
    /* Largest remainder first, the earlier column on a tie. */
    std::stable_sort(remainders.begin(), remainders.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (size_t r = 0; given < 100 && r < remainders.size(); ++r, ++given) ++percent[remainders[r].second];
    /* A column of 0% would vanish from a table of fixed layout: it takes 1%
    ** from the widest column. */
    for (size_t k = 0; k < columns; ++k) {
        if (percent[k] != 0) continue;
        size_t widest = static_cast<size_t>(std::max_element(percent.begin(), percent.end()) - percent.begin());
        if (percent[widest] <= 1) break;
        --percent[widest];
        percent[k] = 1;
    }
    return percent;
}

std::string WritePage(const PageModel& page, const std::string& deckName, const PageOptions& options) {
    Writer writer(page);
    std::set<uint32_t> widths;
    std::string body = writer.Body(&widths);
    std::string rules;
    for (uint32_t v : widths) rules += ".w" + std::to_string(v) + "{width:" + std::to_string(v) + "%}";
    std::string title = deckName;
    for (const PageCard& c : page.cards)
        if (!c.title.empty()) {
            title = ToUtf8(c.title);
            break;
        }
    return PageStart(title, rules, options) + "<header><h1>" + EscapeUtf8Text(deckName) + "</h1></header>\n<main>\n" +
           body + "</main>\n" + PageEnd();
}
