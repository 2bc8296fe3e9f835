/*
** name_tables.cpp: the element, attribute and charset names of the markup,
** and the lookups the tag scanner makes with them.
**
** Each table is sorted by its names with A-Z folded to a-z, so that one
** binary search serves all three. The element table's first row has the
** empty name: an empty or unknown name comes out as element 0 either way.
*/
#include "markup/name_tables.h"

#include <array>
#include <cstddef>

#include "core/charset.h"
#include "core/short_routes.h"
#include "core/text_utils.h"

namespace wml {

/* name, id, flags, format class */
constexpr ElementInfo ElementTable[ELEMENT_COUNT] = {
    {"", EL_NONE, 0x00, 0},
    {"a", EL_A, ELEM_CONTAINER, 0},
    {"b", EL_B, ELEM_CHAR_FORMAT, 6},
    {"big", EL_BIG, ELEM_CHAR_FORMAT, 15},
    {"br", EL_BR, ELEM_NOT_PUSHED, 0},
    {"card", EL_CARD, ELEM_CONTAINER, 0},
    {"center", EL_CENTER, ELEM_CONTAINER, 2},
    {"em", EL_EM, ELEM_CHAR_FORMAT, 7},
    {"head", EL_HEAD, ELEM_TOP_ONLY, 0},
    {"i", EL_I, ELEM_CHAR_FORMAT, 7},
    {"img", EL_IMG, ELEM_NOT_PUSHED, 0},
    {"input", EL_INPUT, ELEM_NOT_PUSHED, 0},
    {"lang", EL_LANG, ELEM_NOT_PUSHED, 0},
    {"meta", EL_META, ELEM_NOT_PUSHED, 0},
    {"option", EL_OPTION, ELEM_TOP_ONLY, 0},
    {"p", EL_P, ELEM_NOT_PUSHED, 0},
    {"pre", EL_PRE, ELEM_CHAR_FORMAT, 14},
    {"select", EL_SELECT, ELEM_CONTAINER, 0},
    {"small", EL_SMALL, ELEM_CHAR_FORMAT, 9},
    {"strong", EL_STRONG, ELEM_CHAR_FORMAT, 6},
    {"table", EL_TABLE, ELEM_CONTAINER, 0},
    {"td", EL_TD, ELEM_TABLE_PART, 5},
    {"text", EL_TEXT, ELEM_CONTAINER, 0},
    {"title", EL_TITLE, ELEM_CONTAINER, 0},
    {"tr", EL_TR, ELEM_TABLE_PART, 0},
    {"u", EL_U, ELEM_CHAR_FORMAT, 8},
    {"wml", EL_WML, ELEM_CONTAINER, 0},
};

/* A character format is closed like a container and never implicitly like
** a table part: the handlers' short ways for character formats rely on it. */
constexpr bool FormatsAreNoTableParts() {
    for (const ElementInfo& e : ElementTable)
        if ((e.flags & ELEM_CHAR_FORMAT) != 0 && (e.flags & ~ELEM_CHAR_FORMAT) != 0) return false;
    return true;
}
static_assert(FormatsAreNoTableParts(), "a character format with other element flags");

constexpr NameCode AttributeTable[ATTRIBUTE_COUNT] = {
    {"action", 1},    {"align", 2},     {"alt", 3},       {"class", 4},      {"columns", 5},   {"content", 6},
    {"enctype", 7},   {"error", 8},     {"height", 9},    {"href", 10},      {"hspace", 11},   {"http-equiv", 12},
    {"id", 13},       {"lang", 14},     {"localsrc", 15}, {"maxlength", 16}, {"method", 17},   {"mode", 18},
    {"multiple", 19}, {"name", 20},     {"nohref", 21},   {"nowrap", 22},    {"optional", 23}, {"plain", 24},
    {"size", 25},     {"src", 26},      {"tag", 27},      {"title", 28},     {"to", 29},       {"type", 30},
    {"url", 31},      {"urn", 32},      {"value", 33},    {"version", 34},   {"vspace", 35},   {"width", 36},
    {"wrap", 37},     {"xml:lang", 38},
};

/* The encoding names are the contract's (host/file_types.h), which a host
** reads to choose a deck's file type as the filter reads a META declaration. */
#define WML_ENCODING_NAME_ROW(name, encoding) {name, encoding},
const NameCode CharsetNameTable[] = {WML_ENCODING_NAMES(WML_ENCODING_NAME_ROW)};
#undef WML_ENCODING_NAME_ROW

const ElementInfo& ElementById(uint8_t id) { return id < ELEMENT_COUNT ? ElementTable[id] : ElementTable[0]; }

/* The lookups ignore ASCII case: markup names are written in any case. */
template <typename Row> static int FindRow(const Row* rows, int count, const char* name) {
    return FindSorted(rows, count, name, CompareFolded);
}

namespace {

/* Element and attribute names are looked up for every tag, so those two
** tables are searched as numbers: a name of up to 16 bytes, folded and
** packed big-endian into two words with zeros after its end, is equal to a
** row's packed name exactly when it is equal to the name with case folded,
** and compares as the name itself does (a shorter name is a prefix padded
** with zeros, which sort first), which the tables' order is checked by. No
** name in either table is longer, so a longer word is not found. */
struct PackedName {
    uint64_t high;
    uint64_t low;
    constexpr bool operator==(const PackedName&) const = default;
    constexpr bool operator<(const PackedName& o) const { return high != o.high ? high < o.high : low < o.low; }
};

constexpr int kPackedMax = 16;

/* False when the name is longer than kPackedMax bytes. */
constexpr bool PackName(const char* name, PackedName* out) {
    uint64_t w[2] = {0, 0};
    int i = 0;
    for (; name[i] != 0; ++i) {
        if (i == kPackedMax) return false;
        w[i / 8] |= static_cast<uint64_t>(AsciiFold(static_cast<uint8_t>(name[i]))) << (56 - 8 * (i % 8));
    }
    *out = PackedName{w[0], w[1]};
    return true;
}

template <typename Row, size_t N> constexpr std::array<PackedName, N> PackTable(const Row (&rows)[N]) {
    std::array<PackedName, N> keys{};
    for (size_t i = 0; i < N; ++i) PackName(rows[i].name, &keys[i]);
    return keys;
}

constexpr std::array<PackedName, ELEMENT_COUNT> kElementKeys = PackTable(ElementTable);
constexpr std::array<PackedName, ATTRIBUTE_COUNT> kAttributeKeys = PackTable(AttributeTable);

/* The whole-tag reader takes a word that begins with no letter for no
** attribute name without looking it up (markup/attribute_tag.cpp). */
static_assert(NamesBeginWithLetters(AttributeTable), "an attribute name that begins with no letter");

template <size_t N> constexpr bool StrictlySorted(const std::array<PackedName, N>& keys) {
    for (size_t i = 1; i < N; ++i)
        if (!(keys[i - 1] < keys[i])) return false;
    return true;
}
static_assert(StrictlySorted(kElementKeys), "element names out of order");
static_assert(StrictlySorted(kAttributeKeys), "attribute names out of order");

/* A name of length bytes, none of them zero and at most kPackedMax,
** packed as PackName packs a C string. */
constexpr PackedName PackBytes(const uint8_t* name, uint32_t length) {
    uint64_t w[2] = {0, 0};
    for (uint32_t i = 0; i < length; ++i) w[i / 8] |= static_cast<uint64_t>(AsciiFold(name[i])) << (56 - 8 * (i % 8));
    return PackedName{w[0], w[1]};
}

/* Element names, looked up for every tag, and attribute names, looked up
** for every attribute, go one step further: the first words of the packed
** names of a table all differ, and a multiplier found at compile time sends
** them to different slots of a small table. A name is then one
** multiplication and one compare of its two words away from its row; a
** word that is not a name lands on a slot whose name differs, or on an
** empty one. */
template <size_t Slots> struct PackedHash {
    static_assert(Slots == 64 || Slots == 128 || Slots == 256);
    static constexpr int kShift = Slots == 64 ? 58 : Slots == 128 ? 57 : 56;
    uint64_t multiplier;
    uint8_t rowPlusOne[Slots]; /* 0: no row */

    size_t SlotOf(uint64_t high) const { return static_cast<size_t>((high * multiplier) >> kShift); }
};

template <size_t Slots, size_t N>
constexpr bool TryMultiplier(const std::array<PackedName, N>& keys, uint64_t m, PackedHash<Slots>* h) {
    for (uint8_t& r : h->rowPlusOne) r = 0;
    for (size_t i = 0; i < N; ++i) {
        size_t slot = static_cast<size_t>((keys[i].high * m) >> PackedHash<Slots>::kShift);
        if (h->rowPlusOne[slot] != 0) return false;
        h->rowPlusOne[slot] = static_cast<uint8_t>(i + 1);
    }
    h->multiplier = m;
    return true;
}

template <size_t Slots, size_t N> constexpr PackedHash<Slots> MakePackedHash(const std::array<PackedName, N>& keys) {
    PackedHash<Slots> h{};
    uint64_t m = 0x9E3779B97F4A7C15ull;
    for (int tries = 0; tries < 100000; ++tries) {
        if (TryMultiplier(keys, m | 1u, &h)) return h;
        m = m * 6364136223846793005ull + 1442695040888963407ull;
    }
    h.multiplier = 0;
    return h;
}

/* The row of the packed name key plus one; 0 when it is no name. */
template <size_t Slots, size_t N>
inline uint8_t FindHashed(const std::array<PackedName, N>& keys, const PackedHash<Slots>& hash, const PackedName& key) {
    const uint8_t r = hash.rowPlusOne[hash.SlotOf(key.high)];
    return r != 0 && keys[r - 1u] == key ? r : uint8_t{0};
}

/* No element name is longer than 8 bytes: each fits the first word. */
constexpr bool AllInOneWord(const std::array<PackedName, ELEMENT_COUNT>& keys) {
    for (const PackedName& k : keys)
        if (k.low != 0) return false;
    return true;
}
static_assert(AllInOneWord(kElementKeys), "an element name longer than a word");

constexpr PackedHash<64> kElementHash = MakePackedHash<64>(kElementKeys);
static_assert(kElementHash.multiplier != 0, "no multiplier separates the element names");
constexpr PackedHash<256> kAttributeHash = MakePackedHash<256>(kAttributeKeys);
static_assert(kAttributeHash.multiplier != 0, "no multiplier separates the attribute names");

/* The element whose packed name is the word high (the second word being 0). */
inline uint8_t FindElementKey(uint64_t high) {
    const uint8_t r = FindHashed(kElementKeys, kElementHash, PackedName{high, 0});
    return r == 0 ? 0 : ElementTable[r - 1u].id;
}

} // namespace

namespace {
/* The one-letter names (a, b, i, p, u: the commonest tags of all) by their
** byte, either case: the same rows the hash finds them in. */
constexpr std::array<uint8_t, 256> MakeOneLetterIds() {
    std::array<uint8_t, 256> ids{};
    for (const ElementInfo& e : ElementTable) {
        if (e.name[0] == 0 || e.name[1] != 0) continue;
        const uint8_t c = static_cast<uint8_t>(e.name[0]);
        ids[c] = e.id;
        if (c >= 'a' && c <= 'z') ids[c - ('a' - 'A')] = e.id;
    }
    return ids;
}
constexpr std::array<uint8_t, 256> kOneLetterIds = MakeOneLetterIds();

} // namespace

uint8_t LookupElement(const char* name) {
    PackedName key{};
    if (!PackName(name, &key) || key.low != 0) return 0;
    return FindElementKey(key.high);
}

uint8_t LookupElementBytes(const uint8_t* name, uint32_t length) {
    if (kShortRoutes && length == 1) return kOneLetterIds[name[0]];
    uint64_t high = 0;
    for (uint32_t i = 0; i < length && name[i] != 0; ++i) { /* a zero ends it, as it ends a C string */
        if (i == 8) return 0;
        high |= static_cast<uint64_t>(AsciiFold(name[i])) << (56 - 8 * i);
    }
    return FindElementKey(high);
}

uint16_t LookupAttribute(const char* name) {
    PackedName key{};
    if (!PackName(name, &key)) return 0;
    const uint8_t r = FindHashed(kAttributeKeys, kAttributeHash, key);
    return r == 0 ? 0 : AttributeTable[r - 1u].code;
}

uint16_t LookupAttributeBytes(const uint8_t* name, uint32_t length) {
    if (length > static_cast<uint32_t>(kPackedMax)) return 0;
    const uint8_t r = FindHashed(kAttributeKeys, kAttributeHash, PackBytes(name, length));
    return r == 0 ? 0 : AttributeTable[r - 1u].code;
}

uint16_t LookupCharsetName(const char* name) {
    int row = FindRow(CharsetNameTable, CHARSET_NAME_COUNT, name);
    return row < 0 ? static_cast<uint16_t>(CHARSET_UNKNOWN_NAME) : CharsetNameTable[row].code;
}

} // namespace wml
