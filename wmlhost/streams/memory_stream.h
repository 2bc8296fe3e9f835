/*
** memory_stream.h: the host's file object over bytes held in memory, as
** hosts of every kind offer it. By default it behaves: both the 32-bit and
** the 64-bit seek/tell pairs, and every read gives what is asked for while
** bytes are left. Given faults, it is the host the tests and the fuzzer
** need besides: without the 64-bit pair (a 32-bit host), or saying it has
** none, with reads that come up short, with a read or a seek that fails.
**
** A host whose reads come up short is still a well-behaved one: a read
** may always give fewer bytes than asked for. One whose read or seek
** fails is not; the document then ends where the failure leaves it.
*/
#ifndef WMLHOST_STREAMS_MEMORY_STREAM_H
#define WMLHOST_STREAMS_MEMORY_STREAM_H

#include <cstdint>
#include <string>

#include "host/host_stream.h"

struct StreamFaults {
    bool claimsWide = true;     /* answers yes when asked for the 64-bit pair */
    bool wide = true;           /* has the 64-bit seek and tell pair */
    uint32_t readMax = 0;       /* at most this many bytes a read (0: as many as asked) */
    uint32_t failRead = 0;      /* the nth read fails, and every one after it (0: none) */
    uint32_t failSeek = 0;      /* the nth seek fails (0: none) */
    uint32_t failSeekEvery = 0; /* and every mth seek after it (0: only that one) */

    bool WellBehaved() const { return failRead == 0 && failSeek == 0; }
};

struct MemoryStream {
    HostStream ops; /* first, so the filter's HostStream* is this record */
    std::string bytes;
    uint64_t pos = 0;
    StreamFaults faults;
    uint32_t reads = 0; /* made so far */
    uint32_t seeks = 0;

    explicit MemoryStream(std::string data, const StreamFaults& f = {});
    HostStream* Host() { return &ops; }

    /* ---- used by the stream's operations ---- */
    uint64_t Size() const { return bytes.size(); }
    /* Counts a seek; true when the faults make this one fail. */
    bool SeekFails();
    bool ClaimsWide() const { return faults.claimsWide; }
};

#endif
