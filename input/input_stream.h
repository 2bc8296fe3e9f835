/*
** input_stream.h: the buffered byte stream over the host's file object.
**
** The byte fetch is the hottest path of the filter: StreamGetByte is inline
** and costs a decrement and a compare until the buffer runs dry. Stepping
** back and any reposition inside the current buffer make no host call.
*/
#ifndef WML_INPUT_INPUT_STREAM_H
#define WML_INPUT_INPUT_STREAM_H

#include <cstdint>

#include "core/proc_record.h"
#include "core/short_routes.h"

namespace wml {

enum : uint16_t { END_OF_INPUT = 0xFFFF };
enum : uint16_t { SEEK_FROM_START = 0, SEEK_RELATIVE = 1, SEEK_FROM_END = 2 };

/* Refills the buffer and consumes its first byte; END_OF_INPUT when none. */
uint16_t StreamFill(InputStream* s);

/* The next byte (0-255), or END_OF_INPUT. */
inline uint16_t StreamGetByte(InputStream* s) {
    if (--s->remaining >= 0) return *s->next++;
    return StreamFill(s);
}

/* Offset of the next unread byte, in 32-bit arithmetic. */
inline uint32_t StreamPos(const InputStream* s) {
    return static_cast<uint32_t>(static_cast<uint64_t>(s->bufStart)) + s->filled - static_cast<uint32_t>(s->remaining);
}

/* 0 on success, -1 on failure. Whence SEEK_RELATIVE with 0xFFFFFFFF or
** 0xFFFFFFFE steps back one or two bytes. */
int32_t StreamSeek(InputStream* s, uint32_t offset, uint16_t whence);

/* Steps back n bytes: the only way the readers go back (1 or 2 bytes for
** the scanners, up to 4 after the look-ahead of an escape sequence). When
** the bytes are still in the buffer, which is all but always, this is the
** relative seek's own arithmetic on two fields, inline: a subtraction, a
** compare and two stores. Before the buffer's first byte it is the seek,
** which inside the buffer comes to the same arithmetic. */
inline void StreamStepBack(InputStream* s, uint32_t n) {
    const uint32_t used = s->filled - static_cast<uint32_t>(s->remaining);
    if (kShortRoutes && used >= n && n != 0) {
        s->remaining = static_cast<int32_t>(static_cast<uint32_t>(s->remaining) + n);
        s->next = s->buffer + (used - n);
        return;
    }
    (void)StreamSeek(s, 0u - n, SEEK_RELATIVE);
}

/* Moves the record's stream to a position saved earlier; NO_POSITION does
** nothing. Returns the position passed in. */
uint32_t StreamSetPos(uint32_t pos, ProcRecord* rec);

/* The record's current input position, or NO_POSITION once the decoder has
** reported the end of input in this read. */
uint32_t StreamPosOrNone(const ProcRecord* rec);

/* A stream over the host's file object, with a buffer of the size the
** host's utility option asks for (2 KB when it gives none); null when
** either allocation fails. */
InputStream* StreamCreate(HostStream* host);
/* Releases the stream and its buffer; returns the host's file object. */
HostStream* StreamDestroy(InputStream* s);
/* Moves to an absolute position, as StreamSetPos does; returns the host's
** seek status, or 0 when the move stayed inside the buffer. */
int32_t StreamMoveTo(InputStream* s, uint32_t target);

} // namespace wml

#endif
