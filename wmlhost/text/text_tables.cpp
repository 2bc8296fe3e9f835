/*
** text_tables.cpp: a table gathered row by row, its cells' text and the
** widths the filter measured, and laid out as aligned columns when it ends.
*/
#include "wmlhost/text/text_renderer.h"

#include "wmlhost/render/blanks.h"
#include "wmlhost/text/text_layout.h"

void TextRenderer::TableBegin() {
    FlushRun();
    EndTitle();
    EndTable();
    EndLineIfOpen();
    inTable_ = true;
    rows_.clear();
    cells_.assign(1, std::u32string());
    twips_.clear();
    rowTwips_.clear();
    columns_ = 0;
}

void TextRenderer::TableRowDescribe(const RowRecord* record) {
    FlushRun();
    if (!inTable_ || record == nullptr) return;
    columns_ = record->columnCount;
    rowTwips_.clear();
}

void TextRenderer::TableCellDescribe(const CellRecord* record) {
    FlushRun();
    if (!inTable_ || record == nullptr) return;
    rowTwips_.push_back(record->width);
}

void TextRenderer::EndRow() {
    FlushPending();
    CloseMarkers();
    std::vector<std::u32string> row = std::move(cells_);
    /* Each of the row's columns was ended by a cell break; anything after
    ** the last of them still belongs to the last column. */
    size_t n = columns_ != 0 ? columns_ : 1;
    while (row.size() > n) {
        std::u32string extra = Trimmed(row.back());
        row.pop_back();
        if (!extra.empty()) row.back() += (row.back().empty() ? U"" : U" ") + extra;
    }
    rows_.push_back(std::move(row));
    if (twips_.size() < rowTwips_.size()) twips_.resize(rowTwips_.size(), 0);
    for (size_t k = 0; k < rowTwips_.size(); ++k)
        if (rowTwips_[k] > twips_[k]) twips_[k] = rowTwips_[k];
    rowTwips_.clear();
    cells_.assign(1, std::u32string());
}

void TextRenderer::EndTable() {
    if (!inTable_) return;
    bool pending = false;
    for (const std::u32string& c : cells_)
        if (!Trimmed(c).empty()) pending = true;
    if (pending) EndRow();
    inTable_ = false;
    std::u32string lines = LayoutTable(rows_, columns_ != 0 ? twips_ : std::vector<uint32_t>{}, TEXT_WIDTH);
    size_t start = 0;
    while (start < lines.size()) {
        size_t nl = lines.find(U'\n', start);
        AddLine(std::u32string_view(lines).substr(start, nl - start));
        start = nl + 1;
    }
    rows_.clear();
    cells_.clear();
}

void TextRenderer::TableEnd() {
    FlushRun();
    EndTable();
}
