/*
** fault_stream.cpp: read, seek and tell over a byte string, failing on
** purpose where the faults say.
*/
#include "fuzz/fault_stream.h"

#include <cstring>

#include "wmlhost/streams/seek_rules.h"

namespace {

// Serves a byte string through the host's table of function pointers and makes chosen calls fail.
// The constructor fills the table, and each callback casts the HostStream pointer back to the
// FaultStream, which works because ops is the first member. Reads and seeks share one position,
// while failures follow running call counts, so they depend on a call's number and not on where it
// lands.
FaultStream* Self(HostStream* h) { return reinterpret_cast<FaultStream*>(h); }

// With failSeek 3 and failSeekEvery 2, seeks 3, 5 and 7 fail. The early return for smaller n also
// keeps the unsigned subtraction from wrapping.
bool SeekFails(FaultStream* m) {
    const StreamFaults& f = m->faults;
    uint32_t n = ++m->seeks;
    if (f.failSeek == 0 || n < f.failSeek) return false;
    if (n == f.failSeek) return true;
    return f.failSeekEvery != 0 && (n - f.failSeek) % f.failSeekEvery == 0;
}

int32_t Read(HostStream* h, uint8_t* buffer, uint32_t count, uint32_t* got) {
    FaultStream* m = Self(h);
    uint32_t n = ++m->reads;
    if (m->faults.failRead != 0 && n >= m->faults.failRead) {
        *got = 0;
        return -1;
    }
    // Comparing first keeps a position past the end from wrapping to a huge count; such a read
    // succeeds with 0 bytes.
    uint64_t left = m->pos < m->bytes.size() ? m->bytes.size() - m->pos : 0;
    uint64_t want = count;
    if (m->faults.readMax != 0 && want > m->faults.readMax) want = m->faults.readMax;
    uint32_t take = static_cast<uint32_t>(left < want ? left : want);
    if (take != 0) std::memcpy(buffer, m->bytes.data() + m->pos, take);
    m->pos += take;
    *got = take;
    return 0;
}

int32_t Seek64(HostStream* h, int32_t whence, int64_t offset) {
    FaultStream* m = Self(h);
    if (SeekFails(m)) return -1;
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

int32_t GetInfo(HostStream* h, int32_t query, void*) {
    // Independent of wide, so a host can claim the pair while its slots are null.
    return query == HOST_INFO_SEEK64 && Self(h)->faults.claimsWide ? 0 : -1;
}

} // namespace

FaultStream::FaultStream(std::string data, const StreamFaults& f) : bytes(std::move(data)), faults(f) {
    std::memset(&ops, 0, sizeof ops);
    ops.Read = &Read;
    ops.Seek = &Seek;
    ops.Tell = &Tell;
    ops.GetInfo = &GetInfo;
    if (f.wide) {
        ops.Seek64 = &Seek64;
        ops.Tell64 = &Tell64;
    }
}
