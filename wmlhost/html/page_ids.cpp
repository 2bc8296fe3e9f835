/*
** page_ids.cpp: sanitising and numbering card ids.
*/
#include "wmlhost/html/page_ids.h"

#include <unordered_set>

namespace {

// Makes ASCII element ids for cards in two steps. SanitisedId spells one deck id in plain
// characters, and Unique then settles clashes against a set that AssignCardIds keeps for the whole
// page. Result i belongs to card i, which lets callers look ids up by card index.
bool IsAsciiLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }
bool IsAsciiDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

bool IsPlainName(const std::u32string& id) {
    if (id.empty() || id.size() > kPlainIdMax) return false;
    if (!IsAsciiLetter(id[0]) && id[0] != U'_') return false;
    for (char32_t c : id)
        if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && c != U'_' && c != U'-' && c != U'.') return false;
    return true;
}

std::string Hex(char32_t c) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    uint32_t v = static_cast<uint32_t>(c);
    // The loop runs at least once, so code 0 gives "0" and not an empty string. A space gives
    // "20".
    do {
        out.insert(out.begin(), kDigits[v & 0xF]);
        v >>= 4;
    } while (v != 0);
    return out;
}

/* id, or id with the first free "-N" added. */
std::string Unique(const std::string& id, std::unordered_set<std::string>& taken) {
    std::string chosen = id;
    // The new name is tested too: the ids "a", "a", "a-2" become "a", "a-2", "a-2-2".
    for (unsigned n = 2; taken.count(chosen) != 0; ++n) chosen = id + "-" + std::to_string(n);
    taken.insert(chosen);
    return chosen;
}

} // namespace

std::string SanitisedId(const std::u32string& deckId) {
    std::string out;
    if (IsPlainName(deckId)) {
        for (char32_t c : deckId) out += static_cast<char>(c);
        return out;
    }
    out = "id-";
    // The limit counts characters of the deck id, not of the result, which can grow longer. Long
    // ids alike in their first 64 characters come out equal here and are told apart by Unique.
    size_t n = deckId.size() < kPlainIdMax ? deckId.size() : kPlainIdMax;
    for (size_t i = 0; i < n; ++i) {
        char32_t c = deckId[i];
        if (IsAsciiLetter(c) || IsAsciiDigit(c) || c == U'-')
            out += static_cast<char>(c);
        else {
            /* Appended piece by piece: "_" + std::string makes GCC 12 at -O3
            ** warn of an overlap that cannot happen (-Wrestrict). */
            out += '_';
            // "my card" becomes "id-my_20_card". An underscore is itself written as "_5f_", so it
            // cannot be mistaken for one of these marks.
            out += Hex(c);
            out += '_';
        }
    }
    return out;
}

std::vector<std::string> AssignCardIds(const std::vector<CardIdSource>& cards) {
    std::vector<std::string> ids(cards.size());
    std::vector<bool> assigned(cards.size(), false);
    std::unordered_set<std::string> taken;
    /* A plain id is the one a link from outside can name (page.html#a-2), so
    ** every card whose own id is plain holds it before any numbering starts:
    ** otherwise a duplicate "a" numbered "a-2" would push the deck's own card
    ** "a-2" to "a-2-2". Of cards that share a plain id the first keeps it. */
    for (size_t i = 0; i < cards.size(); ++i)
        if (cards[i].hasDeckId && IsPlainName(cards[i].deckId)) {
            std::string id = SanitisedId(cards[i].deckId);
            if (taken.insert(id).second) {
                ids[i] = id;
                assigned[i] = true;
            }
        }
    /* Then the duplicates and the spelled-out ids, in deck order, each
    ** numbered past every id already taken; the cards without an id last. */
    for (size_t i = 0; i < cards.size(); ++i)
        if (cards[i].hasDeckId && !assigned[i]) ids[i] = Unique(SanitisedId(cards[i].deckId), taken);
    for (size_t i = 0; i < cards.size(); ++i)
        if (!cards[i].hasDeckId) ids[i] = Unique("card-" + std::to_string(i + 1), taken);
    return ids;
}
