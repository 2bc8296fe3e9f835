/*
** host_stream.h: the host's file object as the filter sees it.
**
** The host hands VwLocalUp a record of function pointers; the filter never
** opens files itself. Every operation takes the record's own address first
** and returns 0 on success. Slots 0, 16 and 48 exist in the host's record but
** the filter never calls them. The host may put its own state after these
** slots (it owns the record).
**
** Like every header of host/, this one is plain C as well as C++, so that a
** host in either language can be written against these headers alone.
*/
#ifndef WML_HOST_STREAM_H
#define WML_HOST_STREAM_H

#include <stddef.h>
#include <stdint.h>

#include <wmlfilter/host/static_check.h>

typedef struct HostStream HostStream;

/* Reads up to count bytes into buffer and writes how many in *got: 0 at
** the end of the file. */
typedef int32_t (*WmlHostReadFn)(HostStream* self, uint8_t* buffer, uint32_t count, uint32_t* got);
/* whence 0: offset from the start; 2: offset (two's complement) from the end. */
typedef int32_t (*WmlHostSeekFn)(HostStream* self, int32_t whence, uint32_t offset);
/* Writes the file's position into *pos. */
typedef int32_t (*WmlHostTellFn)(HostStream* self, uint32_t* pos);
/* The filter asks only query 24: may it use the 64-bit seek/tell pair? */
typedef int32_t (*WmlHostGetInfoFn)(HostStream* self, int32_t query, void* arg);
/* The 64-bit pair, used only when GetInfo answers WML_HOST_INFO_SEEK64 with 0
** and both are set; the filter seeks with whence 0 only. */
typedef int32_t (*WmlHostSeek64Fn)(HostStream* self, int32_t whence, int64_t offset);
typedef int32_t (*WmlHostTell64Fn)(HostStream* self, int64_t* pos);

struct HostStream {
    void* unused0;
    WmlHostReadFn Read;
    void* unused16;
    WmlHostSeekFn Seek;
    WmlHostTellFn Tell;
    WmlHostGetInfoFn GetInfo;
    void* unused48;
    WmlHostSeek64Fn Seek64;
    WmlHostTell64Fn Tell64;
};

WML_STATIC_CHECK(offsetof(HostStream, Read) == 8, "HostStream layout");
WML_STATIC_CHECK(offsetof(HostStream, Seek) == 24, "HostStream layout");
WML_STATIC_CHECK(offsetof(HostStream, Tell) == 32, "HostStream layout");
WML_STATIC_CHECK(offsetof(HostStream, GetInfo) == 40, "HostStream layout");
WML_STATIC_CHECK(offsetof(HostStream, Seek64) == 56, "HostStream layout");
WML_STATIC_CHECK(offsetof(HostStream, Tell64) == 64, "HostStream layout");
WML_STATIC_CHECK(sizeof(HostStream) == 72, "HostStream layout");

/* The one GetInfo query: 0 lets the filter use Seek64 and Tell64. */
enum { WML_HOST_INFO_SEEK64 = 24 };

/* The host's record of a stopping point (VwStreamTell, VwStreamSeek): the
** filter uses only the position, a byte offset into the file; hostWord is
** the host's own. */
typedef struct SeekRecord SeekRecord;
struct SeekRecord {
    uint32_t hostWord;
    uint32_t position;
};
WML_STATIC_CHECK(offsetof(SeekRecord, position) == 4, "SeekRecord layout");

#endif
