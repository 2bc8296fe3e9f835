/*
** text_layout.cpp: widths, wrapping and table columns.
*/
#include "wmlhost/text/text_layout.h"

#include <algorithm>
#include <cstddef>

namespace {

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t'; }

std::u32string Trim(const std::u32string& s) {
    size_t b = 0, e = s.size();
    while (b < e && s[b] == U' ') ++b;
    while (e > b && s[e - 1] == U' ') --e;
    return s.substr(b, e - b);
}

/* Appends the longest prefix of word that fits in width columns; returns
** how many characters it took (at least one, so that cutting progresses). */
size_t FittingPrefix(const std::u32string& word, size_t from, size_t width) {
    size_t used = 0, n = 0;
    while (from + n < word.size()) {
        size_t w = CharWidth(word[from + n]);
        if (n > 0 && used + w > width) break;
        used += w;
        ++n;
    }
    return n;
}

void WrapLine(const std::u32string& line, size_t width, std::vector<std::u32string>& out) {
    std::u32string current;
    size_t currentWidth = 0;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == U' ') ++i;
        size_t start = i;
        while (i < line.size() && line[i] != U' ') ++i;
        if (i == start) break;
        std::u32string word = line.substr(start, i - start);
        size_t w = TextWidth(word);
        if (currentWidth != 0 && currentWidth + 1 + w <= width) {
            current += U' ';
            current += word;
            currentWidth += 1 + w;
            continue;
        }
        if (currentWidth != 0) {
            out.push_back(current);
            current.clear();
            currentWidth = 0;
        }
        /* A word wider than the column is cut into pieces that fit. */
        size_t from = 0;
        while (TextWidth(word.substr(from)) > width) {
            size_t n = FittingPrefix(word, from, width);
            out.push_back(word.substr(from, n));
            from += n;
        }
        current = word.substr(from);
        currentWidth = TextWidth(current);
    }
    if (currentWidth != 0 || out.empty()) out.push_back(current);
}

} // namespace

size_t TextWidth(std::u32string_view text) {
    size_t w = 0;
    for (char32_t c : text) w += c == U'\t' ? 8 - w % 8 : CharWidth(c);
    return w;
}

namespace {
/* The widest line of a cell unwrapped: what WrapText(text, no limit) gives,
** measured without making the lines (tabs count as spaces in a column). */
size_t NaturalWidth(const std::u32string& text) {
    size_t widest = 0;
    size_t start = 0;
    for (;;) {
        size_t end = text.find(U'\n', start);
        size_t stop = end == std::u32string::npos ? text.size() : end;
        size_t b = start, e = stop;
        while (b < e && IsSpace(text[b])) ++b;
        while (e > b && IsSpace(text[e - 1])) --e;
        size_t w = 0;
        for (size_t k = b; k < e; ++k) w += IsSpace(text[k]) ? 1 : CharWidth(text[k]);
        widest = std::max(widest, w);
        if (end == std::u32string::npos) break;
        start = end + 1;
    }
    return widest;
}
} // namespace

std::vector<std::u32string> WrapText(const std::u32string& text, size_t width) {
    if (width == 0) width = 1;
    std::vector<std::u32string> out;
    size_t start = 0;
    for (;;) {
        size_t nl = text.find(U'\n', start);
        std::u32string line = text.substr(start, nl == std::u32string::npos ? std::u32string::npos : nl - start);
        /* Tabs have no place inside a column: they count as a space there. */
        std::replace_if(line.begin(), line.end(), IsSpace, U' ');
        line = Trim(line);
        if (TextWidth(line) <= width)
            out.push_back(std::move(line));
        else
            WrapLine(line, width, out);
        if (nl == std::u32string::npos) break;
        start = nl + 1;
    }
    return out;
}

namespace {

/* Whether text is one line (no line feed) that fits in width columns, tabs
** at their stops; it stops looking as soon as it is not. */
bool OneLineFits(std::u32string_view text, size_t width) {
    size_t w = 0;
    for (char32_t c : text) {
        if (c > U' ' && c < 0x7F)
            ++w; /* the usual character, the short way */
        else if (c == U'\n')
            return false;
        else
            w += c == U'\t' ? 8 - w % 8 : CharWidth(c);
        if (w > width) return false;
    }
    return true;
}

size_t PadFor(size_t lineWidth, size_t width, Alignment alignment) {
    size_t room = lineWidth < width ? width - lineWidth : 0;
    return alignment == Alignment::CENTER ? room / 2 : alignment == Alignment::RIGHT ? room : 0;
}

/* A paragraph broken at its line feeds, and each piece at its blanks into
** lines of at most width columns, a tab counting as one blank. The blanks
** between two words that stay on one line stay as they were (a tab as a
** space); those at a break go. A word wider than the line is not cut, so
** that a long address can still be copied whole: it stands on a line of
** its own. Flush left, the blanks a piece begins with stay in front of its
** first word; otherwise each line is moved in by its share of the room
** left. One pass over the text: the pieces are found on the way. */
void BreakAtBlanks(std::u32string_view text, size_t width, Alignment alignment, std::vector<LaidLine>& out) {
    size_t i = 0, n = text.size();
    for (;;) {
        bool keepIndent = alignment == Alignment::LEFT;
        size_t lineStart = i, lineEnd = i, lineWidth = 0;
        bool hasWord = false, tab = false;
        for (;;) {
            size_t blankStart = i;
            for (; i < n; ++i) {
                if (text[i] == U'\t')
                    tab = true;
                else if (text[i] != U' ')
                    break;
            }
            size_t wordStart = i;
            size_t w = 0;
            for (; i < n; ++i) {
                char32_t c = text[i];
                if (c > U' ' && c < 0x7F)
                    ++w; /* the usual character, the short way */
                else if (c == U' ' || c == U'\t' || c == U'\n')
                    break;
                else
                    w += CharWidth(c);
            }
            if (i == wordStart) break; /* the piece ends: a line feed, or the end */
            size_t blanks = wordStart - blankStart;
            if (!hasWord) {
                lineStart = keepIndent ? blankStart : wordStart;
                lineWidth = wordStart - lineStart + w;
                hasWord = true;
            } else if (lineWidth + blanks + w <= width) {
                lineWidth += blanks + w;
            } else {
                out.push_back({lineStart, lineEnd - lineStart, PadFor(lineWidth, width, alignment), tab});
                lineStart = wordStart;
                lineWidth = w;
                tab = false;
            }
            lineEnd = i;
            keepIndent = false;
        }
        if (hasWord)
            out.push_back({lineStart, lineEnd - lineStart, PadFor(lineWidth, width, alignment), tab});
        else
            out.push_back({i, 0, 0, false});
        if (i >= n) break;
        ++i; /* the line feed */
    }
}

/* Whether every character of text is printable ASCII, one column each:
** no tab, no line feed, nothing wide or of no width. Kept to a minimum and
** a maximum so that the compiler can take the text several characters at
** a time. */
bool PrintableAscii(std::u32string_view text) {
    char32_t low = U'~', high = U' ';
    for (char32_t c : text) {
        low = std::min(low, c);
        high = std::max(high, c);
    }
    return low >= U' ' && high <= U'~';
}

/* BreakAtBlanks for a paragraph of printable ASCII, the common case: every
** character takes one column, so a line's width is its length, and the
** words that fit on a line starting at lineStart are those that end by
** lineStart + width. Each line is found from that point, stepping back
** over the word it cuts and the blanks before it, instead of measuring
** every word on the way. Gives exactly the lines BreakAtBlanks gives. */
void BreakAsciiAtBlanks(std::u32string_view text, size_t width, Alignment alignment, std::vector<LaidLine>& out) {
    const size_t n = text.size();
    auto blank = [&](size_t k) { return text[k] == U' '; };
    size_t word = 0;
    while (word < n && blank(word)) ++word;
    if (word == n) {
        out.push_back({n, 0, 0, false});
        return;
    }
    /* Flush left, the blanks before the first word stay in front of it. */
    size_t lineStart = alignment == Alignment::LEFT ? 0 : word;
    for (;;) {
        size_t firstEnd = word;
        while (firstEnd < n && !blank(firstEnd)) ++firstEnd;
        size_t lineEnd;
        if (firstEnd - lineStart > width) {
            lineEnd = firstEnd; /* a word wider than the line, on its own */
        } else if (n - lineStart <= width) {
            lineEnd = n; /* the rest fits: up to its last word */
            while (blank(lineEnd - 1)) --lineEnd;
        } else {
            /* text[firstEnd] is a blank at or before the limit, so neither
            ** step goes back past the first word's end. */
            lineEnd = lineStart + width;
            if (!blank(lineEnd))
                while (!blank(lineEnd - 1)) --lineEnd;
            while (blank(lineEnd - 1)) --lineEnd;
        }
        out.push_back({lineStart, lineEnd - lineStart, PadFor(lineEnd - lineStart, width, alignment), false});
        word = lineEnd;
        while (word < n && blank(word)) ++word;
        if (word == n) return;
        lineStart = word;
    }
}

void LayOut(std::u32string_view text, size_t width, Alignment alignment, std::vector<LaidLine>& lines, bool wrap,
            bool shortWay) {
    lines.clear();
    if (width == 0) {
        size_t start = 0;
        for (;;) {
            size_t nl = text.find(U'\n', start);
            lines.push_back({start, (nl == std::u32string_view::npos ? text.size() : nl) - start, 0, false});
            if (nl == std::u32string_view::npos) break;
            start = nl + 1;
        }
    } else if (shortWay && PrintableAscii(text)) {
        /* One piece (there is no line feed) whose width is its length. */
        if (alignment == Alignment::LEFT && text.size() <= width) {
            lines.push_back({0, text.size(), 0, false});
        } else {
            BreakAsciiAtBlanks(text, width, alignment, lines);
            if (!wrap && lines.size() > 1) {
                size_t b = lines.front().start, e = lines.back().start + lines.back().length;
                lines.assign(1, {b, e - b, 0, true});
            }
        }
    } else if (alignment == Alignment::LEFT && OneLineFits(text, width)) {
        lines.push_back({0, text.size(), 0, false});
    } else if (!wrap) {
        /* Each piece laid out as usual, and where that took more than one
        ** line, the piece whole on one instead. */
        size_t start = 0;
        for (;;) {
            size_t nl = text.find(U'\n', start);
            size_t end = nl == std::u32string_view::npos ? text.size() : nl;
            size_t first = lines.size();
            BreakAtBlanks(text.substr(start, end - start), width, alignment, lines);
            for (size_t k = first; k < lines.size(); ++k) lines[k].start += start;
            if (lines.size() - first > 1) {
                size_t b = lines[first].start, e = lines.back().start + lines.back().length;
                lines.resize(first);
                lines.push_back({b, e - b, 0, true});
            }
            if (nl == std::u32string_view::npos) break;
            start = nl + 1;
        }
    } else {
        BreakAtBlanks(text, width, alignment, lines);
    }
}

} // namespace

void LayoutParagraph(std::u32string_view text, size_t width, Alignment alignment, std::vector<LaidLine>& lines,
                     bool wrap) {
    LayOut(text, width, alignment, lines, wrap, true);
}

void LayoutParagraphMeasured(std::u32string_view text, size_t width, Alignment alignment, std::vector<LaidLine>& lines,
                             bool wrap) {
    LayOut(text, width, alignment, lines, wrap, false);
}

void LineText(std::u32string_view text, const LaidLine& line, std::u32string& out) {
    out.assign(line.pad, U' ');
    out.append(text.substr(line.start, line.length));
    if (line.blankTabs) std::replace(out.begin() + static_cast<std::ptrdiff_t>(line.pad), out.end(), U'\t', U' ');
}

std::vector<std::u32string> LayoutParagraph(std::u32string_view text, size_t width, Alignment alignment, bool wrap) {
    std::vector<LaidLine> laid;
    LayoutParagraph(text, width, alignment, laid, wrap);
    std::vector<std::u32string> lines(laid.size());
    for (size_t k = 0; k < laid.size(); ++k) LineText(text, laid[k], lines[k]);
    return lines;
}

namespace {

/* Shares budget among columns in proportion to weight, each between its
** low and high bound: a column whose share would pass a bound is fixed
** there (high bounds first, which frees room for the rest) and the others
** share again. Whole columns are handed out by largest remainder. */
std::vector<size_t> ShareInProportion(const std::vector<double>& weight, const std::vector<size_t>& low,
                                      const std::vector<size_t>& high, size_t budget) {
    size_t n = weight.size();
    std::vector<size_t> widths(n, 0);
    std::vector<bool> fixed(n, false);
    std::vector<double> share(n, 0);
    for (;;) {
        size_t left = budget, freeCount = 0;
        double sum = 0;
        for (size_t i = 0; i < n; ++i) {
            if (fixed[i]) {
                left = left > widths[i] ? left - widths[i] : 0;
            } else {
                sum += weight[i];
                ++freeCount;
            }
        }
        if (freeCount == 0) break;
        for (size_t i = 0; i < n; ++i)
            if (!fixed[i])
                share[i] = sum > 0 ? weight[i] * static_cast<double>(left) / sum
                                   : static_cast<double>(left) / static_cast<double>(freeCount);
        bool changed = false;
        for (size_t i = 0; i < n; ++i)
            if (!fixed[i] && share[i] > static_cast<double>(high[i])) {
                widths[i] = high[i];
                fixed[i] = changed = true;
            }
        if (changed) continue;
        for (size_t i = 0; i < n; ++i)
            if (!fixed[i] && share[i] < static_cast<double>(low[i])) {
                widths[i] = low[i];
                fixed[i] = changed = true;
            }
        if (changed) continue;
        size_t given = 0;
        for (size_t i = 0; i < n; ++i)
            if (!fixed[i]) {
                widths[i] = static_cast<size_t>(share[i]);
                given += widths[i];
            }
        for (size_t extra = left > given ? left - given : 0; extra > 0; --extra) {
            size_t best = n;
            for (size_t i = 0; i < n; ++i)
                if (!fixed[i] && widths[i] < high[i] &&
                    (best == n ||
                     share[i] - static_cast<double>(widths[i]) > share[best] - static_cast<double>(widths[best])))
                    best = i;
            if (best == n) break;
            ++widths[best];
            share[best] = static_cast<double>(widths[best]);
        }
        break;
    }
    for (size_t& w : widths) w = std::max<size_t>(w, 1);
    return widths;
}

} // namespace

std::vector<size_t> ColumnWidths(const std::vector<uint32_t>& twips, const std::vector<size_t>& natural,
                                 size_t maxWidth) {
    size_t n = natural.size();
    if (n == 0) return {};
    auto measured = [&](size_t i) { return i < twips.size() && twips[i] != 0; };
    size_t gaps = COLUMN_GAP * (n - 1);

    /* First choice: exactly the measured proportions, at the smallest scale
    ** that holds every measured column's content (the largest natural/twips
    ** ratio, kept as the fraction num/den). Unmeasured columns take their
    ** content's width. */
    uint64_t num = 0, den = 1;
    bool anyMeasured = false;
    for (size_t i = 0; i < n; ++i) {
        if (!measured(i)) continue;
        anyMeasured = true;
        if (uint64_t{natural[i]} * den > num * twips[i]) {
            num = natural[i];
            den = twips[i];
        }
    }
    std::vector<size_t> widths(n, 1);
    size_t total = gaps, naturalTotal = gaps;
    for (size_t i = 0; i < n; ++i) {
        widths[i] = measured(i) ? static_cast<size_t>((uint64_t{twips[i]} * num + den - 1) / den) : natural[i];
        widths[i] = std::max<size_t>(widths[i], 1);
        total += widths[i];
        naturalTotal += std::max<size_t>(natural[i], 1);
    }
    if (total <= maxWidth) return widths;

    /* Too wide: share the line in the measured proportions (by content when
    ** nothing was measured). When all content fits unwrapped, every column
    ** keeps at least its content's width; otherwise each keeps up to half an
    ** even share of the line (so that no column shrinks to nothing) and none
    ** grows past its content. */
    size_t avail = maxWidth > gaps + n ? maxWidth - gaps : n;
    std::vector<double> weight(n, 0);
    std::vector<size_t> low(n), high(n);
    bool fits = naturalTotal <= maxWidth;
    for (size_t i = 0; i < n; ++i) {
        size_t need = std::max<size_t>(natural[i], 1);
        weight[i] = anyMeasured ? static_cast<double>(measured(i) ? twips[i] : 0) : static_cast<double>(need);
        low[i] = fits ? need : std::min(need, std::max<size_t>(1, avail / (2 * n)));
        high[i] = fits ? SIZE_MAX : need;
    }
    return ShareInProportion(weight, low, high, avail);
}

std::u32string LayoutTable(const std::vector<std::vector<std::u32string>>& rows, const std::vector<uint32_t>& twips,
                           size_t maxWidth) {
    size_t n = 0;
    for (const auto& r : rows) n = std::max(n, r.size());
    if (n == 0) return std::u32string();
    std::vector<size_t> natural(n, 0);
    for (const auto& r : rows)
        for (size_t c = 0; c < r.size(); ++c) natural[c] = std::max(natural[c], NaturalWidth(r[c]));
    std::vector<size_t> widths = ColumnWidths(twips, natural, maxWidth);

    std::u32string out;
    for (const auto& r : rows) {
        /* A row with nothing in it (the filter gives one for an empty table)
        ** would only be a blank line. */
        bool empty = true;
        for (const std::u32string& cell : r)
            for (char32_t ch : cell)
                if (ch != U' ' && ch != U'\n' && ch != U'\t') empty = false;
        if (empty) continue;
        std::vector<std::vector<std::u32string>> cells(n);
        size_t height = 1;
        for (size_t c = 0; c < n; ++c) {
            cells[c] = c < r.size() ? WrapText(r[c], widths[c]) : std::vector<std::u32string>{};
            height = std::max(height, cells[c].size());
        }
        for (size_t line = 0; line < height; ++line) {
            size_t begin = out.size();
            for (size_t c = 0; c < n; ++c) {
                if (c != 0) out.append(COLUMN_GAP, U' ');
                size_t w = 0;
                if (line < cells[c].size()) {
                    out += cells[c][line];
                    w = TextWidth(cells[c][line]);
                }
                if (w < widths[c]) out.append(widths[c] - w, U' ');
            }
            while (out.size() > begin && out.back() == U' ') out.pop_back();
            out += U'\n';
        }
    }
    return out;
}
