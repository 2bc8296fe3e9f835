/*
** html_tables.cpp: a table gathered row by row: each cell's content and
** the widths the filter measured, kept as a block of the card when the
** table ends.
*/
#include "wmlhost/html/html_renderer.h"

void HtmlRenderer::TableBegin() {
    FlushRun();
    EndTitle();
    EndTable();
    EndParagraph(false);
    inTable_ = true;
    table_ = PageTable();
    cells_.assign(1, InlineBuilder());
    rowTwips_.clear();
    columns_ = 0;
}

void HtmlRenderer::TableRowDescribe(const RowRecord* record) {
    FlushRun();
    if (!inTable_ || record == nullptr) return;
    columns_ = record->columnCount;
    rowTwips_.clear();
}

void HtmlRenderer::TableCellDescribe(const CellRecord* record) {
    FlushRun();
    if (!inTable_ || record == nullptr) return;
    rowTwips_.push_back(record->width);
}

void HtmlRenderer::EndRow() {
    FlushPending();
    std::vector<PageRun> row;
    std::vector<bool> visible;
    for (InlineBuilder& cell : cells_) {
        visible.push_back(cell.Visible());
        row.push_back(cell.Take());
    }
    /* Each of the row's columns was ended by a cell break; anything after
    ** the last of them still belongs to the last column. */
    size_t n = columns_ != 0 ? columns_ : 1;
    while (row.size() > n) {
        PageRun extra = std::move(row.back());
        bool shows = visible.back();
        row.pop_back();
        visible.pop_back();
        if (!shows) continue;
        if (visible.back()) row.back().push_back(PagePiece{PagePiece::MARKUP, " ", 0});
        row.back().insert(row.back().end(), extra.begin(), extra.end());
        visible.back() = true;
    }
    table_.rows.push_back(std::move(row));
    if (table_.twips.size() < rowTwips_.size()) table_.twips.resize(rowTwips_.size(), 0);
    for (size_t k = 0; k < rowTwips_.size(); ++k)
        if (rowTwips_[k] > table_.twips[k]) table_.twips[k] = rowTwips_[k];
    rowTwips_.clear();
    cells_.assign(1, InlineBuilder());
}

void HtmlRenderer::EndTable() {
    if (!inTable_) return;
    bool pending = false;
    for (const InlineBuilder& c : cells_) pending = pending || c.Visible();
    if (pending) EndRow();
    inTable_ = false;
    cells_.clear();
    if (table_.rows.empty()) return;
    PageBlock block;
    block.kind = PageBlock::TABLE;
    block.table = std::move(table_);
    Card().blocks.push_back(std::move(block));
    table_ = PageTable();
}

void HtmlRenderer::TableEnd() {
    FlushRun();
    EndTable();
}
