/*
** page_writer.cpp: the survey of a deck, and cards, blocks and runs as
** markup.
*/
#include "wmlhost/html/page_writer.h"

#include <algorithm>

#include "wmlhost/charset/code_converter.h"
#include "wmlhost/html/html_escape.h"
#include "wmlhost/html/url_policy.h"

namespace {

/* Out is handed the page in pieces of about this size. */
constexpr size_t kDrainSize = 64 * 1024;

/* The paragraph's class attribute: its alignment, and nw for a nowrap
** paragraph, which scrolls sideways in its card as a phone's would. */
std::string ParagraphClass(const PageBlock& block) {
    const char* align = block.align == ALIGN_TO_CENTER    ? "ac"
                        : block.align == ALIGN_TO_RIGHT   ? "ar"
                        : block.align == ALIGN_TO_JUSTIFY ? "aj"
                                                          : nullptr;
    if (align == nullptr && !block.nowrap) return std::string();
    std::string classes = align != nullptr ? align : "";
    if (block.nowrap) classes += align != nullptr ? " nw" : "nw";
    return " class=\"" + classes + "\"";
}

} // namespace

/* ---- the survey ---- */

void PageSurvey::CardOpened(const std::u32string& deckId) { cards_.push_back(CardIdSource{!deckId.empty(), deckId}); }

void PageSurvey::CardTitled(const std::u32string& title) {
    if (title_.empty() && !title.empty()) title_ = ToUtf8(title);
}

void PageSurvey::BlockEnded(const PageBlock& block, const std::vector<PageLink>&) {
    if (block.kind != PageBlock::TABLE) return;
    std::vector<uint32_t> percent = ColumnPercentages(block.table.twips, TableColumns(block.table));
    /* The writer gives a table its columns' widths when any was measured. */
    if (std::any_of(percent.begin(), percent.end(), [](uint32_t v) { return v != 0; }))
        widths_.insert(percent.begin(), percent.end());
}

/* ---- the page ---- */

PageWriter::PageWriter(const PageSurvey& survey, std::string deckName, OutputSink& out, const PageOptions& options)
    : survey_(survey), deckName_(std::move(deckName)), out_(out), options_(options) {
    ids_ = AssignCardIds(survey.Cards());
    for (size_t i = 0; i < survey.Cards().size(); ++i)
        if (survey.Cards()[i].hasDeckId) byId_.emplace(survey.Cards()[i].deckId, i);
}

void PageWriter::Begin() {
    std::string rules;
    for (uint32_t v : survey_.Widths()) rules += ".w" + std::to_string(v) + "{width:" + std::to_string(v) + "%}";
    const std::string& title = survey_.Title().empty() ? deckName_ : survey_.Title();
    text_ += PageStart(title, rules, options_) + "<header><h1>" + EscapeUtf8Text(deckName_) +
             "</h1></header>\n<main>\n";
    Drain(false);
}

void PageWriter::CardOpened(const std::u32string&) {
    EndCard();
    /* Ids hold only letters, digits, '_', '-' and '.' (page_ids.h). A card
    ** the survey did not see (the second read went otherwise, out of
    ** memory say) has none rather than one that may be taken. */
    size_t i = cards_++;
    text_ += i < ids_.size() ? "<section id=\"" + ids_[i] + "\">\n" : std::string("<section>\n");
    cardOpen_ = true;
    cardShows_ = false;
    openings_.clear();
    opened_.clear();
}

void PageWriter::CardTitled(const std::u32string& title) {
    if (!title.empty()) text_ += "<h2>" + EscapeText(title) + "</h2>\n";
}

void PageWriter::EndCard() {
    if (!cardOpen_) return;
    /* Said, rather than left an empty frame. */
    if (!cardShows_) text_ += "<p class=\"none\">This card is empty.</p>\n";
    if (inPre_) text_ += "</pre>\n";
    inPre_ = false;
    for (; fieldsets_ > 0; --fieldsets_) text_ += "</fieldset>\n";
    text_ += "</section>\n";
    cardOpen_ = false;
    Drain(false);
}

const std::string& PageWriter::Opening(const std::vector<PageLink>& links, uint32_t index) {
    static const std::string kNone;
    if (index >= links.size()) return kNone;
    if (openings_.size() < links.size()) {
        openings_.resize(links.size());
        opened_.resize(links.size(), false);
    }
    if (opened_[index]) return openings_[index];
    opened_[index] = true;
    const PageLink& link = links[index];
    std::string href;
    if (!link.target.empty() && link.target[0] == U'#') {
        auto card = byId_.find(link.target.substr(1));
        if (card != byId_.end()) href = "#" + ids_[card->second];
    } else {
        UrlVerdict url = JudgeWrittenUrl(link.target, UrlUse::LINK);
        if (url.kind != UrlKind::REFUSED) href = EscapeAttribute(url.written);
    }
    /* Empty: the link is to be its text only. */
    if (href.empty()) return openings_[index];
    std::string tag = std::string(link.softKey ? "<a class=\"key\"" : "<a") + " href=\"" + href + "\"";
    if (link.hasTitle && !link.title.empty()) tag += " title=\"" + EscapeAttribute(link.title) + "\"";
    openings_[index] = tag + ">";
    return openings_[index];
}

void PageWriter::Run(const PageRun& run, const std::vector<PageLink>& links) {
    for (const PagePiece& p : run) {
        if (p.kind == PagePiece::MARKUP) {
            text_ += p.markup;
            continue;
        }
        const std::string& opening = Opening(links, p.link);
        if (!opening.empty()) text_ += p.kind == PagePiece::LINK_OPEN ? opening : std::string("</a>");
    }
}

void PageWriter::BlockEnded(const PageBlock& block, const std::vector<PageLink>& links) {
    cardShows_ = true;
    /* Consecutive preformatted lines are one <pre>. The line feed after
    ** <pre> is the parser's to drop, so a first line that is empty still
    ** shows. */
    if (inPre_ && block.kind != PageBlock::PRE_LINE) {
        text_ += "</pre>\n";
        inPre_ = false;
    }
    switch (block.kind) {
    case PageBlock::PARAGRAPH:
        text_ += "<p" + ParagraphClass(block) + ">";
        Run(block.run, links);
        text_ += "</p>\n";
        break;
    case PageBlock::PRE_LINE:
        text_ += inPre_ ? "\n" : "<pre>\n";
        inPre_ = true;
        Run(block.run, links);
        break;
    case PageBlock::TABLE: Table(block.table, links); break;
    case PageBlock::LIST:
        Run(block.run, links);
        text_ += "\n";
        break;
    case PageBlock::FIELDSET_OPEN:
        ++fieldsets_;
        text_ += "<fieldset class=\"wml-fieldset\">";
        if (!block.legend.empty()) text_ += "<legend>" + EscapeText(block.legend) + "</legend>";
        text_ += "\n";
        break;
    case PageBlock::FIELDSET_CLOSE:
        if (fieldsets_ == 0) break;
        --fieldsets_;
        text_ += "</fieldset>\n";
        break;
    }
    Drain(false);
}

void PageWriter::Table(const PageTable& table, const std::vector<PageLink>& links) {
    size_t columns = TableColumns(table);
    text_ += "<table>\n";
    std::vector<uint32_t> percent = ColumnPercentages(table.twips, columns);
    if (std::any_of(percent.begin(), percent.end(), [](uint32_t v) { return v != 0; })) {
        text_ += "<colgroup>";
        for (uint32_t v : percent) text_ += "<col class=\"w" + std::to_string(v) + "\">";
        text_ += "</colgroup>\n";
    }
    for (const auto& row : table.rows) {
        text_ += "<tr>";
        for (size_t k = 0; k < columns; ++k) {
            text_ += "<td>";
            if (k < row.size()) Run(row[k], links);
            text_ += "</td>";
        }
        text_ += "</tr>\n";
    }
    text_ += "</table>\n";
}

void PageWriter::End() {
    EndCard();
    /* A deck the filter found no card in (an HTML page named .wml, say)
    ** shows nothing; the page says so rather than stay blank. */
    if (cards_ == 0) text_ += "<p class=\"none\">The filter found no card in this deck.</p>\n";
    text_ += "</main>\n" + PageEnd();
    Drain(true);
}

void PageWriter::Drain(bool all) {
    if (text_.empty() || (!all && text_.size() < kDrainSize)) return;
    out_.Write(text_);
    text_.clear();
}

/* ---- measures ---- */

size_t TableColumns(const PageTable& table) {
    size_t columns = 0;
    for (const auto& row : table.rows) columns = std::max(columns, row.size());
    return columns;
}

// Shares out 100% by largest remainder. Three columns of 1000 twips get 33 each, 99 in all, with
// equal remainders, so the first takes the missing point: 34, 33, 33. Measures beyond the column
// count are ignored, and missing ones count as 0.
std::vector<uint32_t> ColumnPercentages(const std::vector<uint32_t>& twips, size_t columns) {
    std::vector<uint32_t> percent(columns, 0);
    uint64_t sum = 0;
    for (size_t k = 0; k < columns && k < twips.size(); ++k) sum += twips[k];
    // Returns before the divisions by sum below.
    if (sum == 0) return percent;
    std::vector<std::pair<uint64_t, size_t>> remainders;
    uint32_t given = 0;
    for (size_t k = 0; k < columns; ++k) {
        // 64 bits, so that w * 100 cannot overflow.
        uint64_t w = k < twips.size() ? twips[k] : 0;
        percent[k] = static_cast<uint32_t>(w * 100 / sum);
        given += percent[k];
        remainders.emplace_back(w * 100 % sum, k);
    }
    /* Largest remainder first, the earlier column on a tie. */
    std::stable_sort(remainders.begin(), remainders.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    // Rounding down loses less than one point per column, so a single pass over the remainders
    // reaches 100.
    for (size_t r = 0; given < 100 && r < remainders.size(); ++r, ++given) ++percent[remainders[r].second];
    /* A column of 0% would vanish from a table of fixed layout: it takes 1%
    ** from the widest column. */
    for (size_t k = 0; k < columns; ++k) {
        // Measures of 10, 10 and 9980 first give 0, 0, 100 and end as 1, 1, 98; the sum is
        // unchanged.
        if (percent[k] != 0) continue;
        size_t widest = static_cast<size_t>(std::max_element(percent.begin(), percent.end()) - percent.begin());
        // Reached with more than 100 columns, when no column has a point to spare; the remaining
        // ones stay at 0.
        if (percent[widest] <= 1) break;
        --percent[widest];
        percent[k] = 1;
    }
    return percent;
}
