/*
** table_tags.h: a table's own plain tags, "<td>", "</td>", "<tr>", "</tr>"
** and "</table>", told from the bytes at the input without moving it.
**
** A table is mostly these five tags, and both of its readings meet each of
** them: the measuring ahead (elements/table_prescan.cpp) and the output
** (elements/tables.cpp). Written exactly so, in lower case, such a tag
** needs no scan: its element, its form and its length follow from its
** bytes. The eight bytes at the input are compared with each tag at once,
** as one word under a mask, in place of a name read and looked up; only
** within eight bytes of the buffer's end are they gathered one by one.
** Any other spelling (capitals, a blank before the '>') is no match here
** and goes to the tag scanner, so a deck and its copy with the tags in
** capitals are read one way and the other, which the tests compare.
*/
#ifndef WML_MARKUP_TABLE_TAGS_H
#define WML_MARKUP_TABLE_TAGS_H

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "core/proc_record.h"

namespace wml {

/* One of the tags: its first eight bytes as the input holds them, the
** mask of its own bytes among them, its length from the '<' through the
** '>', its element and the flags the tag scanner gives it. */
struct TableTag {
    uint64_t word;
    uint64_t mask;
    uint8_t length;
    uint8_t elementId;
    uint8_t flags;
};

namespace table_tags_detail {
/* The bytes in memory order, read as a word: what a load of them gives on
** this machine, whichever its byte order. */
constexpr uint64_t WordOf(const char (&s)[9], uint32_t n, bool mask) {
    std::array<uint8_t, 8> b{};
    for (uint32_t i = 0; i < n; ++i) b[i] = mask ? uint8_t{0xFF} : static_cast<uint8_t>(s[i]);
    return std::bit_cast<uint64_t>(b);
}
constexpr TableTag Tag(const char (&s)[9], uint32_t n, uint8_t elementId, uint8_t flags) {
    return TableTag{WordOf(s, n, false), WordOf(s, n, true), static_cast<uint8_t>(n), elementId, flags};
}
} // namespace table_tags_detail

/* The start tags first: a row or a cell begins as often as one ends, and
** the start tags are the ones the output has most to do for. */
inline constexpr TableTag kTableTags[] = {
    table_tags_detail::Tag("<td>\0\0\0\0", 4, EL_TD, TOKEN_START),
    table_tags_detail::Tag("</td>\0\0\0", 5, EL_TD, TOKEN_END),
    table_tags_detail::Tag("<tr>\0\0\0\0", 4, EL_TR, TOKEN_START),
    table_tags_detail::Tag("</tr>\0\0\0", 5, EL_TR, TOKEN_END),
    table_tags_detail::Tag("</table>", 8, EL_TABLE, TOKEN_END),
};
inline constexpr uint32_t kTableTagCount = sizeof kTableTags / sizeof kTableTags[0];

/* The table tag standing whole in the avail bytes at p, nullptr when none
** does. With fewer than eight bytes the word is gathered from those there
** are, the rest zero: no tag holds a zero byte, so one longer than them
** cannot match. */
inline const TableTag* MatchTableTag(const uint8_t* p, uint32_t avail) {
    uint64_t w = 0;
    if (avail >= 8) [[likely]]
        std::memcpy(&w, p, 8);
    else
        for (uint32_t i = 0; i < avail; ++i) reinterpret_cast<uint8_t*>(&w)[i] = p[i];
    for (const TableTag& t : kTableTags)
        if ((w & t.mask) == t.word) return &t;
    return nullptr;
}

} // namespace wml

#endif
