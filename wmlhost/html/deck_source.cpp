/*
** deck_source.cpp: a deck in memory or in a file, read again and read back.
*/
#include "wmlhost/html/deck_source.h"

#include <cstdio>

#include "wmlhost/platform/platform.h"

HostStream* MemoryDeck::Rewound() {
    /* The stream keeps its own copy of the bytes: a test's deck is small. */
    stream_ = std::make_unique<MemoryStream>(bytes_);
    return stream_->Host();
}

bool MemoryDeck::Read(uint64_t from, size_t n, std::string* out) {
    if (from > bytes_.size()) return false;
    *out = bytes_.substr(static_cast<size_t>(from), n);
    return true;
}

HostStream* FileDeck::Rewound() {
    file_.Rewind();
    return file_.Host();
}

bool FileDeck::Read(uint64_t from, size_t n, std::string* out) {
    std::FILE* f = file_.File();
    int64_t was = platform::TellFile(f);
    if (was < 0 || from > static_cast<uint64_t>(INT64_MAX)) return false;
    out->assign(n, '\0');
    bool read = platform::SeekFile(f, static_cast<int64_t>(from), SEEK_SET) == 0;
    size_t got = read ? std::fread(out->data(), 1, n, f) : 0;
    read = read && std::ferror(f) == 0;
    out->resize(got);
    std::clearerr(f);
    /* Back to where the filter was, whatever happened here. */
    return platform::SeekFile(f, was, SEEK_SET) == 0 && read;
}
