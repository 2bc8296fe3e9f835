/*
** seek_rules.h: where a seek of the host's file object lands, and the
** seek and tell operations themselves, reckoned the same way by every
** file object of ours over bytes of a known size (the memory stream, with
** the faults the tests and the fuzzer give it, and the benchmark's file
** object over a descriptor).
**
** whence is 0 (from the start) or 2 (from the end); the 32-bit Seek gives
** its offset unsigned, and from the end it is a signed distance.
*/
#ifndef WMLHOST_STREAMS_SEEK_RULES_H
#define WMLHOST_STREAMS_SEEK_RULES_H

#include <cstdint>

#include "host/host_stream.h"

/* The 32-bit Seek's offset as the 64-bit Seek64 takes it. */
inline int64_t WideSeekOffset(int32_t whence, uint32_t offset) {
    return whence == 2 ? static_cast<int64_t>(static_cast<int32_t>(offset)) : static_cast<int64_t>(offset);
}

/* The position a Seek64 lands on in size bytes; false for any other whence
** and for a position before the start (a position past the end is fine:
** reads there find nothing). */
inline bool SeekTarget(int32_t whence, int64_t offset, uint64_t size, uint64_t* target) {
    if (whence != 0 && whence != 2) return false;
    int64_t at = (whence == 2 ? static_cast<int64_t>(size) : 0) + offset;
    if (at < 0) return false;
    *target = static_cast<uint64_t>(at);
    return true;
}

/* The operations of a file object S that keeps its own position over a
** known size. S begins with its HostStream (so the filter's HostStream* is
** the S), and has pos, Size(), SeekFails() (asked once a seek, of either
** width) and ClaimsWide() (the answer to GetInfo's query for the 64-bit
** pair). Install fills in everything but the reads, which are S's own; the
** 64-bit pair only when the object is to have it. */
template <typename S> struct PositionedStream {
    static S* Self(HostStream* h) { return reinterpret_cast<S*>(h); }

    static int32_t Seek64(HostStream* h, int32_t whence, int64_t offset) {
        S* s = Self(h);
        if (s->SeekFails()) return -1;
        return SeekTarget(whence, offset, s->Size(), &s->pos) ? 0 : -1;
    }
    static int32_t Seek(HostStream* h, int32_t whence, uint32_t offset) {
        return Seek64(h, whence, WideSeekOffset(whence, offset));
    }
    static int32_t Tell(HostStream* h, uint32_t* pos) {
        *pos = static_cast<uint32_t>(Self(h)->pos);
        return 0;
    }
    static int32_t Tell64(HostStream* h, int64_t* pos) {
        *pos = static_cast<int64_t>(Self(h)->pos);
        return 0;
    }
    static int32_t GetInfo(HostStream* h, int32_t query, void*) {
        return query == WML_HOST_INFO_SEEK64 && Self(h)->ClaimsWide() ? 0 : -1;
    }

    static void Install(HostStream* ops, WmlHostReadFn read, bool wide) {
        *ops = HostStream{};
        ops->Read = read;
        ops->Seek = &Seek;
        ops->Tell = &Tell;
        ops->GetInfo = &GetInfo;
        if (wide) {
            ops->Seek64 = &Seek64;
            ops->Tell64 = &Tell64;
        }
    }
};

#endif
