/*
** input_stream.cpp: the buffered byte stream over the host's file object.
**
** The host gives us a record of function pointers, never a file. We keep one
** buffer of raw bytes and the file offset of its first byte; everything that
** reads the document takes bytes from here and steps back here. A reposition
** that lands inside the buffer is pure pointer work, so the scanners' many
** one- and two-byte step-backs cost no host call. Only a refill or a move
** outside the buffer talks to the host.
**
** Positions are unsigned 32-bit byte offsets everywhere outside bufStart,
** which is kept in 64 bits so that a host offering the 64-bit seek and tell
** pair can be driven with the same value it reports.
*/
#include "input/input_stream.h"

#include <cstring>

#include "core/heap.h"
#include "core/host_option.h"
#include "host/quarnel.h"

namespace wml {

namespace {

constexpr uint32_t kDefaultBufferSize = 2 * 1024;

/* remaining is a signed 32-bit count of bytes in the buffer, so a buffer
** larger than this could not be described by the stream's own fields. */
constexpr uint64_t kMaxBufferSize = 0x7FFFFFFFu;

/* The buffer size the host asks for, in bytes; 0 when it cannot be had.
** The option is in kilobytes and comes without bounds: the multiplication
** is done in 64 bits so that a huge value asks for a huge buffer (which then
** cannot be allocated) instead of wrapping round to a small one. */
uint64_t WantedBufferSize() {
    uint32_t kilobytes = 0;
    if (!HostOptionWord(WML_OPTION_INPUT_BUFFER_KB, &kilobytes)) return kDefaultBufferSize;
    return static_cast<uint64_t>(kilobytes) * 1024u;
}

/* Whether this fill may use the host's 64-bit seek and tell. The host is
** asked anew every time: nothing says its answer cannot change. */
bool HostHas64BitPair(HostStream* h) {
    return h->GetInfo(h, WML_HOST_INFO_SEEK64, nullptr) == 0 && h->Seek64 != nullptr && h->Tell64 != nullptr;
}

/* Moves to position T. Inside the buffer this is pointer work only; outside
** it the buffer is emptied and the host moved, and the stream takes T as its
** position whether or not the host managed it: the next fill compares the
** host's position with ours and seeks again. Returns the host's seek status,
** or 0 when no host call was needed. */
int32_t Reposition(InputStream* s, uint32_t target) {
    /* The offset of T from the buffer's first byte, in the same 32-bit
    ** arithmetic as StreamPos, so that the test agrees with what StreamPos
    ** reports. */
    uint32_t offset = target - static_cast<uint32_t>(static_cast<uint64_t>(s->bufStart));
    if (offset < s->filled) {
        s->remaining = static_cast<int32_t>(s->filled - offset);
        s->next = s->buffer + offset;
        return 0;
    }
    s->remaining = 0;
    s->filled = 0;
    HostStream* h = s->host;
    int32_t status = h->Seek(h, SEEK_FROM_START, target);
    /* Positions are unsigned: a target of 2 GB or more is a positive file
    ** offset, and stays one when the 64-bit pair is handed it later. */
    s->bufStart = static_cast<int64_t>(target);
    return status;
}

} // namespace

uint16_t StreamFill(InputStream* s) {
    HostStream* h = s->host;
    bool wide = HostHas64BitPair(h);

    /* The new buffer begins where the old one ended. */
    s->bufStart += s->filled;

    /* The host's file may have been moved since our last read (by the host
    ** itself, or by our own repositioning): seek only when it is not where
    ** this buffer should continue. */
    bool placed = true;
    if (wide) {
        int64_t at = 0;
        (void)h->Tell64(h, &at);
        if (at != s->bufStart) placed = h->Seek64(h, SEEK_FROM_START, s->bufStart) == 0;
    } else {
        uint32_t at = 0;
        (void)h->Tell(h, &at);
        uint32_t want = static_cast<uint32_t>(static_cast<uint64_t>(s->bufStart));
        if (at != want) placed = h->Seek(h, SEEK_FROM_START, want) == 0;
    }

    if (!placed || h->Read(h, s->buffer, s->bufSize, &s->filled) != 0) s->filled = 0;

    s->next = s->buffer + 1;
    if (s->filled == 0) {
        s->remaining = 0;
        return END_OF_INPUT;
    }
    s->remaining = static_cast<int32_t>(s->filled - 1);
    return s->buffer[0];
}

int32_t StreamSeek(InputStream* s, uint32_t offset, uint16_t whence) {
    uint32_t target;
    if (whence == SEEK_RELATIVE) {
        target = StreamPos(s) + offset; /* wraps: 0xFFFFFFFF is one byte back */
    } else if (whence == SEEK_FROM_END) {
        HostStream* h = s->host;
        uint32_t end = 0;
        if (h->Seek(h, SEEK_FROM_END, offset) != 0 || h->Tell(h, &end) != 0) return -1;
        target = end;
    } else {
        target = offset;
    }
    return Reposition(s, target) == 0 ? 0 : -1;
}

uint32_t StreamSetPos(uint32_t pos, ProcRecord* rec) {
    if (pos == NO_POSITION) return pos;
    (void)Reposition(rec->stream, pos);
    return pos;
}

uint32_t StreamPosOrNone(const ProcRecord* rec) {
    if ((rec->readStatus & READ_END_OF_INPUT) != 0) return NO_POSITION;
    return StreamPos(rec->stream);
}

InputStream* StreamCreate(HostStream* host) {
    uint64_t size = WantedBufferSize();
    InputStream* s = static_cast<InputStream*>(HeapAllocate(sizeof(InputStream)));
    if (s == nullptr) return nullptr;
    uint8_t* buffer = size <= kMaxBufferSize ? static_cast<uint8_t*>(HeapAllocate(static_cast<size_t>(size))) : nullptr;
    if (buffer == nullptr) {
        HeapRelease(s);
        return nullptr;
    }
    std::memset(buffer, 0, static_cast<size_t>(size));
    s->remaining = 0;
    s->filled = 0;
    s->bufStart = 0;
    s->next = nullptr;
    s->host = host;
    s->self = s;
    s->buffer = buffer;
    s->bufSize = static_cast<uint32_t>(size);
    return s;
}

HostStream* StreamDestroy(InputStream* s) {
    HostStream* h = s->host;
    if (s->buffer != nullptr) HeapRelease(s->buffer);
    HeapRelease(s->self);
    return h;
}

int32_t StreamMoveTo(InputStream* s, uint32_t target) { return Reposition(s, target); }

} // namespace wml
