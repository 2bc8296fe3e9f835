/*
** text_tables.cpp: a table as the deck renderer gathers it row by row, its
** cells' text and the widths the filter measured, laid out as aligned
** columns when it ends.
*/
#include "wmlhost/text/text_renderer.h"

#include <cstdint>

#include "wmlhost/render/blanks.h"
#include "wmlhost/text/text_layout.h"

void TextRenderer::RowEnded(std::vector<std::u32string> row, size_t columns) {
    FoldExtraColumns(row, columns, [](std::u32string& last, std::u32string extra) {
        extra = Trimmed(extra);
        if (!extra.empty()) last += (last.empty() ? U"" : U" ") + extra;
    });
    rows_.push_back(std::move(row));
}

void TextRenderer::TableEnded() {
    std::u32string lines = LayoutTable(rows_, columns_ != 0 ? twips_ : std::vector<uint32_t>{},
                                       options_.width != 0 ? options_.width : SIZE_MAX);
    size_t start = 0;
    while (start < lines.size()) {
        size_t nl = lines.find(U'\n', start);
        AddLine(std::u32string_view(lines).substr(start, nl - start));
        start = nl + 1;
    }
    rows_.clear();
}
