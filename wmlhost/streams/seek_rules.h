/*
** seek_rules.h: where a seek of the host's file object lands, reckoned
** the same way by every file object of ours over bytes of a known size
** (the memory stream, and the test, fuzz and benchmark hosts).
**
** whence is 0 (from the start) or 2 (from the end); the 32-bit Seek gives
** its offset unsigned, and from the end it is a signed distance.
*/
#ifndef WMLHOST_STREAMS_SEEK_RULES_H
#define WMLHOST_STREAMS_SEEK_RULES_H

#include <cstdint>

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

#endif
