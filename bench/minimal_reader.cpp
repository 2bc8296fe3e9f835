/*
** minimal_reader.cpp: what a reader built for the bench decks alone costs.
**
** Not a filter, and not a reader of WML: a state machine over the bytes of
** the decks bench/compare writes, which knows their few tags (card, p, br,
** b, i, a, table, tr, td) and "&amp;", and makes about the host calls the
** filter makes for them, through routines of the counting host's shapes
** called through pointers the compiler cannot see through. It has none of
** what makes the filter exact: no element stack or format store, no
** stopping point or resume, no codes but ASCII, no case folding, no
** attribute but the one it wants, no measure of a cell but a guess. So it
** is an estimate from below of what any reader of these decks costs that
** makes these calls, to set beside the floor (call_floor.cpp, one call a
** byte) and the filter: the gap between it and the filter is what the
** filter's generality and exactness cost, and the most a new design of the
** filter's read loop could win. The input is read as the floor reads it,
** 2 KB at a time, into a window that holds a whole table.
**
**   minimal_reader FILE
*/
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

struct Counts {
    uint64_t chars = 0, breaks = 0, others = 0, tables = 0;
};
Counts& Of(uint64_t u) { return *reinterpret_cast<Counts*>(static_cast<uintptr_t>(u)); }

uint32_t EmitChar(uint16_t, uint64_t u, uint64_t) {
    ++Of(u).chars;
    return 0;
}
uint32_t EmitBreak(uint32_t, uint32_t, uint64_t u, uint64_t) {
    ++Of(u).breaks;
    return 0;
}
uint32_t Count0(uint64_t u, uint64_t) {
    ++Of(u).others;
    return 0;
}
uint32_t Count2(uint32_t, uint32_t, uint64_t u, uint64_t) {
    ++Of(u).others;
    return 0;
}
uint32_t Count3(uint32_t, uint32_t, uint32_t, uint64_t u, uint64_t) {
    ++Of(u).others;
    return 0;
}
uint32_t Count4(uint32_t, uint32_t, uint32_t, uint32_t, uint64_t u, uint64_t) {
    ++Of(u).others;
    return 0;
}
uint32_t CountPtr(const void*, uint64_t u, uint64_t) {
    ++Of(u).others;
    return 0;
}
uint32_t CountMark(uint32_t, uint32_t, void*, uint64_t u, uint64_t) {
    ++Of(u).others;
    return 0;
}
uint32_t StringToId(const uint16_t*, uint32_t, uint16_t, uint32_t* id, uint64_t u, uint64_t) {
    *id = static_cast<uint32_t>(Of(u).others++);
    return 0;
}

/* Read through volatiles: every call stays indirect, as a host's are. */
struct Host {
    uint32_t (*volatile emitChar)(uint16_t, uint64_t, uint64_t) = EmitChar;
    uint32_t (*volatile emitBreak)(uint32_t, uint32_t, uint64_t, uint64_t) = EmitBreak;
    uint32_t (*volatile count0)(uint64_t, uint64_t) = Count0;
    uint32_t (*volatile setTextColor)(uint32_t, uint32_t, uint64_t, uint64_t) = Count2;
    uint32_t (*volatile markEnd)(uint32_t, uint32_t, uint64_t, uint64_t) = Count2;
    uint32_t (*volatile objectInfoAdd)(uint32_t, uint32_t, uint32_t, uint64_t, uint64_t) = Count3;
    uint32_t (*volatile setProperty)(uint32_t, uint32_t, uint32_t, uint32_t, uint64_t, uint64_t) = Count4;
    uint32_t (*volatile describe)(const void*, uint64_t, uint64_t) = CountPtr;
    uint32_t (*volatile markBegin)(uint32_t, uint32_t, void*, uint64_t, uint64_t) = CountMark;
    uint32_t (*volatile stringToId)(const uint16_t*, uint32_t, uint16_t, uint32_t*, uint64_t, uint64_t) = StringToId;
};
Host gHost;

constexpr uint32_t Key(char a, char b, uint32_t length) {
    return static_cast<uint32_t>(static_cast<uint8_t>(a)) | static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8 |
           length << 16;
}

class Reader {
public:
    explicit Reader(Counts* c) : u1_(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(c))) {}

    /* Reads [p, end) up to the first tag that starts at or after limit
    ** (which waits for more input); returns where it stopped. */
    const uint8_t* Run(const uint8_t* p, const uint8_t* end, const uint8_t* limit) {
        p_ = p;
        end_ = end;
        while (p_ < end_) {
            const uint8_t b = *p_;
            if (b == '<') {
                if (p_ >= limit) break;
                Tag();
            } else if (b == '&') {
                Reference();
            } else {
                Text();
            }
        }
        return p_;
    }

private:
    void Text() {
        auto emit = gHost.emitChar;
        uint16_t last = last_;
        const uint8_t* q = p_;
        while (q < end_ && *q != '<' && *q != '&') {
            const uint32_t b = *q++;
            /* A character above a blank shows; a blank shows as one space
            ** after a shown character other than a space. */
            const uint32_t above = 0u - static_cast<uint32_t>(b > 0x20);
            const uint32_t shown = static_cast<uint32_t>((last & 0xFFDFu) != 0);
            const uint16_t out = static_cast<uint16_t>((b & above) | ((shown << 5) & ~above));
            if (out != 0) {
                (void)emit(out, u1_, 0);
                last = out;
            }
        }
        last_ = last;
        p_ = q;
    }

    void Reference() {
        const uint8_t* q = p_ + 1;
        while (q < end_ && *q != ';' && *q != '<') ++q;
        (void)gHost.emitChar('&', u1_, 0);
        last_ = '&';
        p_ = q < end_ && *q == ';' ? q + 1 : q;
    }

    static uint32_t NameLength(const uint8_t* s, const uint8_t* end) {
        uint32_t n = 0;
        while (s + n < end && s[n] >= 'a' && s[n] <= 'z') ++n;
        return n;
    }

    void Break() {
        (void)gHost.emitBreak(1, 0, u1_, 0);
        last_ = 0;
    }

    void Tag() {
        const uint8_t* t = p_ + 1;
        const bool endTag = t < end_ && *t == '/';
        if (endTag) ++t;
        const uint32_t n = NameLength(t, end_);
        const uint8_t* close = t + n;
        while (close < end_ && *close != '>') ++close;
        const uint32_t key = n == 0 ? 0u : Key(static_cast<char>(t[0]), n > 1 ? static_cast<char>(t[1]) : '\0', n);
        const uint32_t on = endTag ? 0u : 1u;
        switch (key) {
        case Key('b', '\0', 1): (void)gHost.setProperty(8, 2, on, 0, u1_, 0); break;
        case Key('i', '\0', 1): (void)gHost.setProperty(8, 3, on, 0, u1_, 0); break;
        case Key('p', '\0', 1):
            if (endTag) {
                Break();
            } else {
                if (last_ != 0) Break();
                (void)gHost.setProperty(12, 1, 0, 0, u1_, 0);
                (void)gHost.setProperty(20, 0, 0, 2, u1_, 0);
            }
            break;
        case Key('b', 'r', 2): Break(); break;
        case Key('a', '\0', 1):
            if (endTag)
                LinkEnd();
            else
                Link(t + n, close);
            break;
        case Key('t', 'd', 2):
            if (endTag) {
                (void)gHost.emitBreak(20, 0, u1_, 0);
                last_ = 0;
            } else {
                (void)gHost.describe(&widths_, u1_, 0);
            }
            break;
        case Key('t', 'r', 2):
            if (endTag)
                (void)gHost.emitBreak(4, 0, u1_, 0);
            else
                (void)gHost.describe(&widths_, u1_, 0);
            break;
        case Key('t', 'a', 5):
            if (endTag) {
                (void)gHost.count0(u1_, 0);
            } else {
                MeasureTable(close);
                (void)gHost.count0(u1_, 0);
                ++Of(u1_).tables;
            }
            break;
        case Key('c', 'a', 4):
            if (!endTag) {
                (void)gHost.markBegin(0xA0010004u, 0x4Du, nullptr, u1_, 0);
                Break();
                (void)gHost.markEnd(0xA0010004u, 0x4Du, u1_, 0);
            }
            break;
        default: break;
        }
        p_ = close < end_ ? close + 1 : end_;
    }

    /* The href's value widened for the host's string table, the target
    ** registered, the link's mark, colour and underline. */
    void Link(const uint8_t* attrs, const uint8_t* close) {
        static const char kHref[] = "href=\"";
        const size_t hrefLength = sizeof kHref - 1;
        uint32_t length = 0;
        const uint8_t* value = nullptr;
        for (const uint8_t* a = attrs; a + hrefLength <= close; ++a) {
            if (std::memcmp(a, kHref, hrefLength) == 0) {
                value = a + hrefLength;
                while (value + length < close && value[length] != '"' && length < 255) ++length;
                break;
            }
        }
        uint16_t wide[256];
        for (uint32_t i = 0; i < length; ++i) wide[i] = value[i];
        uint32_t id = 0;
        (void)gHost.stringToId(wide, length, 4, &id, u1_, 0);
        (void)gHost.describe(&id, u1_, 0); /* the object information's three calls */
        (void)gHost.objectInfoAdd(128, id, 0, u1_, 0);
        (void)gHost.count0(u1_, 0);
        (void)gHost.markBegin(0x8003000Cu, id, nullptr, u1_, 0);
        (void)gHost.setTextColor(0, 0xFF0000u, u1_, 0);
        (void)gHost.setProperty(8, 4, 1, 0, u1_, 0);
    }

    void LinkEnd() {
        (void)gHost.setTextColor(0, 0, u1_, 0);
        (void)gHost.setProperty(8, 4, 0, 0, u1_, 0);
        (void)gHost.markEnd(0x8003000Cu, 0, u1_, 0);
    }

    /* A table's body read ahead to its end: the widest text of each
    ** column, at a fixed width a byte. */
    void MeasureTable(const uint8_t* close) {
        std::memset(widths_, 0, sizeof widths_);
        uint32_t column = 0, width = 0;
        const uint8_t* q = close < end_ ? close + 1 : end_;
        while (q < end_) {
            if (*q != '<') {
                width += 7;
                ++q;
                continue;
            }
            const uint8_t* t = q + 1;
            const bool endTag = t < end_ && *t == '/';
            if (endTag) ++t;
            const uint32_t n = NameLength(t, end_);
            if (n == 5 && endTag && std::memcmp(t, "table", 5) == 0) break;
            if (n == 2 && t[0] == 't' && t[1] == 'r' && !endTag) column = 0;
            if (n == 2 && t[0] == 't' && t[1] == 'd') {
                if (!endTag)
                    width = 0;
                else if (column < 64) {
                    if (width > widths_[column]) widths_[column] = width;
                    ++column;
                }
            }
            while (q < end_ && *q != '>') ++q;
            if (q < end_) ++q;
        }
    }

    uint64_t u1_;
    const uint8_t* p_ = nullptr;
    const uint8_t* end_ = nullptr;
    uint16_t last_ = 0;
    uint32_t widths_[64] = {};
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: minimal_reader FILE\n");
        return 2;
    }
    int fd = open(argv[1], O_RDONLY);
    if (fd < 0) {
        std::perror(argv[1]);
        return 2;
    }
    /* A window of 256 KB, topped up 2 KB at a time to half of it; a tag
    ** is begun only with 16 KB after it in hand (a bench deck's table is
    ** under 1 KB), and the rest moves to the front before the next fill. */
    static uint8_t window[256u << 10];
    size_t have = 0;
    bool atEnd = false;
    Counts counts;
    Reader reader(&counts);
    for (;;) {
        while (!atEnd && have < (128u << 10)) {
            ssize_t got = read(fd, window + have, 2048);
            if (got <= 0)
                atEnd = true;
            else
                have += static_cast<size_t>(got);
        }
        const uint8_t* end = window + have;
        const uint8_t* stop = reader.Run(window, end, atEnd ? end : end - (16u << 10));
        const size_t rest = static_cast<size_t>(end - stop);
        if (atEnd) break;
        std::memmove(window, stop, rest);
        have = rest;
    }
    close(fd);
    std::printf("calls %llu chars %llu breaks %llu tables %llu\n",
                static_cast<unsigned long long>(counts.chars + counts.breaks + counts.others),
                static_cast<unsigned long long>(counts.chars), static_cast<unsigned long long>(counts.breaks),
                static_cast<unsigned long long>(counts.tables));
    return 0;
}
