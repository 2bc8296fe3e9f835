/*
** plain_tag.h: the tags most of a deck is made of, "<name>", "</name>"
** and "<name/>" with a name of plain bytes, told from the bytes at the
** input without moving it.
**
** Such a tag scans to a known end: its words are the name and the closing
** delimiters, so its token, raw text and input position follow from its
** bytes alone. The tag scanner reads it so when the whole tag stands in
** the buffer, and the read loop goes further for the character formats:
** it handles their start and end tags in one step, without a token
** (filter/read_loop.cpp). Both ask this one matcher, so the two cannot
** disagree on what a plain tag is.
*/
#ifndef WML_MARKUP_PLAIN_TAG_H
#define WML_MARKUP_PLAIN_TAG_H

#include <array>
#include <cstdint>

#include "core/proc_record.h"
#include "markup/name_tables.h"

namespace wml {

namespace plain_tag_detail {
/* A byte that a tag word keeps as an ordinary character, outside quotes,
** and that decodes to itself (printable ASCII; callers rule out JIS X
** 0208, where it would not): no blank, delimiter, quote or '&'. */
constexpr bool IsPlainNameByte(uint8_t b) {
    switch (b) {
    case '!':
    case '/':
    case '<':
    case '=':
    case '>':
    case '"':
    case '\'':
    case '&': return false;
    default: return b > 0x20 && b < 0x7F;
    }
}

/* The same as a table: the name loop is run for nearly every tag, and one
** load a byte beats the compares the switch becomes. */
constexpr std::array<bool, 256> MakePlainNameBytes() {
    std::array<bool, 256> t{};
    for (int b = 0; b < 256; ++b) t[static_cast<size_t>(b)] = IsPlainNameByte(static_cast<uint8_t>(b));
    return t;
}
inline constexpr std::array<bool, 256> kPlainNameBytes = MakePlainNameBytes();
} // namespace plain_tag_detail

enum : uint32_t { PLAIN_NAME_MAX = 32 };

/* A plain tag: its element (EL_NONE for an unknown name), TOKEN_END or
** TOKEN_EMPTY as its form says, and its length after the '<' through the
** '>'. */
struct PlainTag {
    uint8_t elementId;
    uint8_t flags;
    uint8_t length;
};

/* What reading a tag that scans to a known end leaves, besides its
** token and the last start tag: the input just after its '>', length
** bytes on from where it stands, and an empty attribute list. */
inline void PassTagBytes(uint32_t length, ProcRecord* rec) {
    InputStream* s = rec->stream;
    s->next += length;
    s->remaining -= static_cast<int32_t>(length);
    rec->attrs.attrCount = 0;
}

/* The plain tag whose bytes after the '<' are the avail bytes at p, when
** it stands whole in them: true with *tag. False for anything else, META
** included (its flags differ: it goes the long way). */
inline bool MatchPlainTag(const uint8_t* p, uint32_t avail, PlainTag* tag) {
    const uint32_t limit = avail < PLAIN_NAME_MAX + 3 ? avail : PLAIN_NAME_MAX + 3;
    if (limit < 2) return false;
    const bool endTag = p[0] == '/';
    const uint32_t nameStart = endTag ? 1u : 0u;
    uint32_t i = nameStart;
    while (i < limit && plain_tag_detail::kPlainNameBytes[p[i]]) ++i;
    const uint32_t nameLen = i - nameStart;
    if (nameLen == 0 || nameLen > PLAIN_NAME_MAX || i >= limit) return false;
    uint8_t flags = endTag ? uint8_t{TOKEN_END} : uint8_t{0};
    if (p[i] == '/' && !endTag && i + 1 < limit && p[i + 1] == '>') {
        flags = TOKEN_EMPTY;
        ++i;
    } else if (p[i] != '>') {
        return false;
    }
    const uint8_t id = LookupElementBytes(p + nameStart, nameLen);
    if (id == EL_META) return false;
    *tag = PlainTag{id, flags, static_cast<uint8_t>(i + 1)};
    return true;
}

} // namespace wml

#endif
