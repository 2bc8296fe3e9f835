/*
** memory_stream.cpp: read, seek and tell over a byte string, failing on
** purpose where the faults say.
*/
#include "wmlhost/streams/memory_stream.h"

#include <cstring>

#include "wmlhost/streams/seek_rules.h"

namespace {

using Ops = PositionedStream<MemoryStream>;

int32_t Read(HostStream* h, uint8_t* buffer, uint32_t count, uint32_t* got) {
    MemoryStream* m = Ops::Self(h);
    // Failed reads count too: with failRead 3, reads 1 and 2 work and each later one returns -1
    // with pos unmoved.
    uint32_t n = ++m->reads;
    if (m->faults.failRead != 0 && n >= m->faults.failRead) {
        *got = 0;
        return -1;
    }
    // A seek may leave pos past the end; without the test the unsigned subtraction would wrap to a
    // huge count.
    uint64_t left = m->pos < m->bytes.size() ? m->bytes.size() - m->pos : 0;
    uint64_t want = count;
    if (m->faults.readMax != 0 && want > m->faults.readMax) want = m->faults.readMax;
    uint32_t take = static_cast<uint32_t>(left < want ? left : want);
    if (take != 0) std::memcpy(buffer, m->bytes.data() + m->pos, take);
    m->pos += take;
    *got = take;
    return 0;
}

} // namespace

MemoryStream::MemoryStream(std::string data, const StreamFaults& f) : bytes(std::move(data)), faults(f) {
    Ops::Install(&ops, &Read, f.wide);
}

bool MemoryStream::SeekFails() {
    uint32_t n = ++seeks;
    if (faults.failSeek == 0 || n < faults.failSeek) return false;
    if (n == faults.failSeek) return true;
    // With failSeek 3 and failSeekEvery 2, seeks 3, 5 and 7 fail; the zero test also keeps the
    // remainder from dividing by zero.
    return faults.failSeekEvery != 0 && (n - faults.failSeek) % faults.failSeekEvery == 0;
}
