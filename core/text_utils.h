/*
** text_utils.h: the small tests and tools on characters and byte strings
** that the scanners and the element handlers share.
**
** Characters here are the decoder's 16-bit codes or the bytes of a text
** buffer; every test is on ASCII values only, since markup is ASCII in
** every encoding the filter reads.
*/
#ifndef WML_FILTER_CORE_TEXT_UTILS_H
#define WML_FILTER_CORE_TEXT_UTILS_H

#include <cstdint>

namespace wml {

/* The four blanks of markup: tab, line feed, carriage return, space. */
inline bool IsBlank(uint16_t c) { return c == 0x09 || c == 0x0A || c == 0x0D || c == 0x20; }

/* The value of a hexadecimal digit of either case, or -1. */
inline int HexDigitValue(uint8_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/* ASCII upper case to lower case; every other byte stays. */
constexpr uint8_t AsciiFold(uint8_t c) { return (c >= 'A' && c <= 'Z') ? static_cast<uint8_t>(c + ('a' - 'A')) : c; }

/* strcmp with ASCII case ignored: <0, 0 or >0 by the folded bytes. */
int CompareFolded(const char* a, const char* b);

/* Binary search over rows [0, count) sorted by compare(name, row.name):
** the index of the row whose name compares equal, or -1. A row type only
** has to have a name member. */
template <typename Row, typename Compare>
int FindSorted(const Row* rows, int count, const char* name, Compare compare) {
    int low = 0, high = count - 1;
    while (low <= high) {
        int middle = (low + high) / 2;
        int order = compare(name, rows[middle].name);
        if (order == 0) return middle;
        if (order < 0)
            high = middle - 1;
        else
            low = middle + 1;
    }
    return -1;
}

/* A bounded copy of the characters a reader takes, cut at max: each is
** kept as its low byte while there is room, and the one taken last can be
** given back when it turns out to belong to what follows. A null buffer
** keeps nothing. */
struct BoundedText {
    uint8_t* buf;
    uint16_t len;
    uint16_t max;
    bool lastKept = false; /* whether the last Append stored its character */

    void Append(uint16_t c) {
        lastKept = buf != nullptr && len < max;
        if (lastKept) buf[len++] = static_cast<uint8_t>(c & 0xFF);
    }
    /* The same as Append of each of the n bytes at p, in one copy. */
    void AppendBytes(const uint8_t* p, uint32_t n) {
        if (n == 0) return;
        const uint32_t room = buf != nullptr && len < max ? static_cast<uint32_t>(max - len) : 0u;
        const uint32_t kept = n < room ? n : room;
        for (uint32_t k = 0; k < kept; ++k) buf[len + k] = p[k];
        len = static_cast<uint16_t>(len + kept);
        lastKept = n <= room;
    }
    /* Takes back the character of the last Append (it was pushed back). */
    void Unappend() {
        if (lastKept && len > 0) len--;
        lastKept = false;
    }
    /* Zero-terminates at len: the buffer holds max + 1 bytes. */
    void Terminate() {
        if (buf != nullptr) buf[len] = 0;
    }
};

} // namespace wml

#endif
