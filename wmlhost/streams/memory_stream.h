/*
** memory_stream.h: the host's file object over bytes held in memory, with
** both the 32-bit and the 64-bit seek/tell pairs.
*/
#ifndef WMLHOST_STREAMS_MEMORY_STREAM_H
#define WMLHOST_STREAMS_MEMORY_STREAM_H

#include <cstdint>
#include <string>

#include "host/host_stream.h"

struct MemoryStream {
    HostStream ops; /* first, so the filter's HostStream* is this record */
    std::string bytes;
    uint64_t pos = 0;

    explicit MemoryStream(std::string data);
    HostStream* Host() { return &ops; }
};

#endif
