/*
** html_tables.cpp: a table as the deck renderer gathers it row by row:
** each cell's content and the widths the filter measured, kept as a block
** of the card when the table ends.
*/
#include "wmlhost/html/html_renderer.h"

void HtmlRenderer::RowEnded(std::vector<InlineBuilder> cells, size_t columns) {
    struct Column {
        PageRun run;
        bool visible;
    };
    std::vector<Column> row;
    for (InlineBuilder& cell : cells) {
        bool visible = cell.Visible();
        row.push_back(Column{cell.Take(), visible});
    }
    FoldExtraColumns(row, columns, [](Column& last, Column extra) {
        if (!extra.visible) return;
        if (last.visible) last.run.push_back(PagePiece{PagePiece::MARKUP, " ", 0});
        last.run.insert(last.run.end(), extra.run.begin(), extra.run.end());
        last.visible = true;
    });
    std::vector<PageRun> runs;
    for (Column& c : row) runs.push_back(std::move(c.run));
    table_.rows.push_back(std::move(runs));
}

void HtmlRenderer::TableEnded() {
    if (table_.rows.empty()) return;
    table_.twips = std::move(twips_);
    PageBlock block;
    block.kind = PageBlock::TABLE;
    block.table = std::move(table_);
    table_ = PageTable();
    Emit(std::move(block));
}
