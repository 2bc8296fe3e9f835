/*
** memory_stream.cpp: read, seek and tell over a byte string.
*/
#include "wmlhost/streams/memory_stream.h"

#include <cstring>

#include "wmlhost/streams/seek_rules.h"

namespace {
MemoryStream* Self(HostStream* h) { return reinterpret_cast<MemoryStream*>(h); }

int32_t Read(HostStream* h, uint8_t* buffer, uint32_t count, uint32_t* got) {
    MemoryStream* m = Self(h);
    // A seek may leave pos past the end, where the unsigned subtraction would wrap to a huge
    // count, so nothing is left there.
    uint64_t left = m->pos < m->bytes.size() ? m->bytes.size() - m->pos : 0;
    // The cast cannot lose bits, since it is taken only when left is below count: 10 bytes at pos
    // 8 with count 5 give 2.
    uint32_t n = left < count ? static_cast<uint32_t>(left) : count;
    if (n != 0) std::memcpy(buffer, m->bytes.data() + m->pos, n);
    m->pos += n;
    *got = n;
    return 0;
}
int32_t Seek64(HostStream* h, int32_t whence, int64_t offset) {
    MemoryStream* m = Self(h);
    // SeekTarget sets pos only when it succeeds, so a refused seek leaves the position as it was.
    return SeekTarget(whence, offset, m->bytes.size(), &m->pos) ? 0 : -1;
}
int32_t Seek(HostStream* h, int32_t whence, uint32_t offset) { return Seek64(h, whence, WideSeekOffset(whence, offset)); }
int32_t Tell(HostStream* h, uint32_t* pos) {
    *pos = static_cast<uint32_t>(Self(h)->pos);
    return 0;
}
int32_t Tell64(HostStream* h, int64_t* pos) {
    *pos = static_cast<int64_t>(Self(h)->pos);
    return 0;
}
int32_t GetInfo(HostStream*, int32_t query, void*) { return query == HOST_INFO_SEEK64 ? 0 : -1; }
} // namespace

MemoryStream::MemoryStream(std::string data) : bytes(std::move(data)) {
    // Must come before the assignments, which it would otherwise wipe out.
    std::memset(&ops, 0, sizeof ops);
    ops.Read = &Read;
    ops.Seek = &Seek;
    ops.Tell = &Tell;
    ops.GetInfo = &GetInfo;
    ops.Seek64 = &Seek64;
    ops.Tell64 = &Tell64;
}
