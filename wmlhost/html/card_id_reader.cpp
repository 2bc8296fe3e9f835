/*
** card_id_reader.cpp: finding the card's start tag before its position and
** reading its attributes.
*/
#include "wmlhost/html/card_id_reader.h"

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

/* "<card" at q, case folded as the filter's names are, then a delimiter. */
bool OpensCard(const std::string& deck, size_t q) {
    static const char kOpen[] = "<card";
    if (q + 6 > deck.size()) return false;
    for (size_t k = 0; k < 5; ++k)
        if (Lower(deck[q + k]) != kOpen[k]) return false;
    char next = deck[q + 5];
    return IsSpace(next) || next == '>' || next == '/';
}

/* The end of the tag that opens at q, read no further than limit: the
** position after its '>' (or after a '/' that ends it, and the '>' that
** may follow); npos when it runs past limit first. *attrEnd receives the
** position of the terminator. */
size_t TagEnd(const std::string& deck, size_t q, size_t limit, size_t* attrEnd) {
    char quote = 0;
    for (size_t i = q + 5; i < limit; ++i) {
        char c = deck[i];
        if (quote != 0) {
            if (c == quote) quote = 0;
            continue;
        }
        if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            *attrEnd = i;
            return i + 1;
        } else if (c == '/') {
            *attrEnd = i;
            return i + 1 < deck.size() && deck[i + 1] == '>' ? i + 2 : i + 1;
        }
    }
    return std::string::npos;
}

/* The value of the first "id" attribute in deck[from, to). */
bool FindId(const std::string& deck, size_t from, size_t to, std::string* id) {
    size_t i = from;
    while (i < to) {
        while (i < to && IsSpace(deck[i])) ++i;
        size_t nameStart = i;
        while (i < to && !IsSpace(deck[i]) && deck[i] != '=' && deck[i] != '"' && deck[i] != '\'') ++i;
        std::string name;
        for (size_t k = nameStart; k < i; ++k) name += Lower(deck[k]);
        while (i < to && IsSpace(deck[i])) ++i;
        std::string value;
        bool hasValue = false;
        if (i < to && deck[i] == '=') {
            ++i;
            while (i < to && IsSpace(deck[i])) ++i;
            hasValue = true;
            if (i < to && (deck[i] == '"' || deck[i] == '\'')) {
                char quote = deck[i++];
                size_t close = deck.find(quote, i);
                if (close == std::string::npos || close > to) close = to;
                value = deck.substr(i, close - i);
                i = close + 1;
            } else {
                size_t start = i;
                while (i < to && !IsSpace(deck[i])) ++i;
                value = deck.substr(start, i - start);
            }
        } else if (i < to && (deck[i] == '"' || deck[i] == '\'')) {
            /* A stray quoted part: skip it whole. */
            char quote = deck[i++];
            size_t close = deck.find(quote, i);
            i = close == std::string::npos || close > to ? to : close + 1;
        } else if (i == nameStart) {
            ++i; /* a lone '=' or the like */
        }
        if (hasValue && name == "id") {
            *id = value;
            return true;
        }
    }
    return false;
}

enum class Search { FOUND, NOT_FOUND, UNDECIDED };

/* The tag ending at p, among the candidates in deck[floor, p). UNDECIDED:
** fewer than the candidates allowed were in it, so an earlier one might
** still be the tag. */
Search SearchBack(const std::string& deck, size_t p, size_t floor, std::string* id) {
    size_t tried = 0;
    for (size_t q = p; q-- > floor && tried < kTagCandidates;) {
        if (deck[q] != '<' || !OpensCard(deck, q)) continue;
        ++tried;
        size_t attrEnd = 0;
        if (TagEnd(deck, q, p, &attrEnd) != p) continue;
        return FindId(deck, q + 5, attrEnd, id) ? Search::FOUND : Search::NOT_FOUND;
    }
    return tried < kTagCandidates ? Search::UNDECIDED : Search::NOT_FOUND;
}

/* What is read first before the position. */
constexpr size_t kFirstLook = 4096;

} // namespace

bool CardIdAt(const std::string& deck, uint32_t position, std::string* id) {
    size_t p = position;
    if (p == 0 || p > deck.size()) return false;
    size_t floor = p > kTagLookBack ? p - kTagLookBack : 0;
    return SearchBack(deck, p, floor, id) == Search::FOUND;
}

bool CardIdIn(DeckBytes& deck, uint32_t position, std::string* id) {
    if (position == 0) return false;
    /* The nearest candidates come first either way, so a stretch that
    ** decides decides as the whole look-back would. The byte at the
    ** position is read too: a tag ended by '/' may take the '>' there. */
    for (size_t span : {kFirstLook, size_t{kTagLookBack}}) {
        uint64_t from = position > span ? position - span : 0;
        std::string window;
        if (!deck.Read(from, static_cast<size_t>(position - from) + 1, &window)) return false;
        size_t p = static_cast<size_t>(position - from);
        if (p > window.size()) return false;
        Search found = SearchBack(window, p, 0, id);
        if (found != Search::UNDECIDED) return found == Search::FOUND;
        if (from == 0) return false;
    }
    return false;
}
