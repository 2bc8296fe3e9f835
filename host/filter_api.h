/*
** filter_api.h: the entry points a host finds in the filter library, as
** function types, and the host's table that VwGetRtns fills.
**
** The host program looks the names up at run time; the library defines
** them (filter/entry_points.h). Handles are opaque to the host. A host may
** as well link the library: VwGetRtns, declared below, is then the one name
** it needs, since the table gives it every other entry point.
**
** Plain C as well as C++, like every header of host/.
*/
#ifndef WML_HOST_FILTER_API_H
#define WML_HOST_FILTER_API_H

#include <stdint.h>

#include <wmlfilter/host/file_types.h>
#include <wmlfilter/host/host_stream.h>
#include <wmlfilter/host/routines.h>
#include <wmlfilter/host/version.h>

/* One document's state, allocated by VwAllocProc and handed back on every
** call; opaque to a host but for the layout facts VwGetInfo answers. */
typedef struct ProcRecord ProcRecord;
/* The filter's buffered stream over the host's file object (VwLocalUp);
** opaque to a host. */
typedef struct InputStream InputStream;

/* A slot of the host's entry table holds any entry point. */
typedef void (*VwProc)(void);

/* The host's table that VwGetRtns fills: slot[ENTRY_...] holds each entry
** point, to be cast to its type below. Slots the filter does not name are
** left as the host had them (15, 16, 19-33 are set to null; 34 and 35
** always). */
enum { WML_FILTER_ENTRY_SLOTS = 36 };
typedef struct FilterEntryTable FilterEntryTable;
struct FilterEntryTable {
    VwProc slot[WML_FILTER_ENTRY_SLOTS];
};

/* Fills table as far as version reaches: slots 0-17 from 1 on, 18 from 19,
** 19-22 from 23, 23-33 from 30. Version 0 writes only slots 34 and 35. */
typedef void (*VwGetRtnsFn)(FilterEntryTable* table, uint16_t version);
/* A new document record, or null when memory ran out. */
typedef ProcRecord* (*VwAllocProcFn)(void);
/* Frees a record of VwAllocProc (after VwStreamClose and VwLocalDown). */
typedef void (*VwFreeProcFn)(ProcRecord* rec);
/* Installs routine number id (RTN_...); null installs the dummy, which does
** nothing and answers 0. Ids outside 1-150, and 119 and 120, are ignored.
** Comes after VwLocalUp, which resets every routine. */
typedef void (*VwSetSoRtnFn)(int16_t id, WmlSoProc routine, ProcRecord* rec);
/* The two words every routine gets as its last two arguments. */
typedef void (*VwSetUserFn)(uint64_t word1, uint64_t word2, ProcRecord* rec);
/* Answers query 1-13 into buffer and returns 1; 0 (buffer untouched) for
** any other. 1: WML_SAVE_DATA_SIZE (u16); 6, 7: the file-type count and ids;
** 8, 9: the build date and time as text. Needs no record. */
typedef int32_t (*VwGetInfoFn)(void* buffer, uint16_t query);
/* Copies the record's WML_SAVE_DATA_SIZE bytes of reading state into buffer. */
typedef void (*VwGetDataFn)(void* buffer, ProcRecord* rec);
/* Copies WML_SAVE_DATA_SIZE bytes from buffer back over the reading state; only
** a block that VwGetData took from this record is meaningful. */
typedef void (*VwSetDataFn)(const void* buffer, ProcRecord* rec);
/* Accepts any special request, does nothing, returns 0. */
typedef int32_t (*VwDoSpecialFn)(void);
/* Opens a document of fileType (FILE_TYPE_...) on the handle of VwLocalUp;
** reserved is not read; info gets the type's description. Returns 0; an
** unknown file type is refused through SOAbort (WML_ABORT_FILTER_ERROR). */
typedef int32_t (*VwStreamOpenFn)(InputStream* stream, int16_t fileType, void* reserved, FileTypeInfo* info,
                                  ProcRecord* rec);
/* Announces the document's one section and its font table. Returns 0. */
typedef int32_t (*VwStreamSectionFn)(InputStream* stream, ProcRecord* rec);
/* Releases what the document built. Returns 0. */
typedef int32_t (*VwStreamCloseFn)(InputStream* stream, ProcRecord* rec);
/* Converts from the current position until a paragraph or row break is
** answered with 1 (a stop), or the document is finished
** (WML_BREAK_END_OF_DOCUMENT). Returns 0; failures come through SOAbort. */
typedef int32_t (*VwStreamReadFn)(InputStream* stream, ProcRecord* rec);
/* Creates the filter's stream over the host's file object and stores its
** handle in *handle (null when memory ran out); resets every routine of
** rec to the dummy. The host keeps owning its file object. */
typedef void (*VwLocalUpFn)(HostStream* host, InputStream** handle, ProcRecord* rec);
/* Frees the stream and hands the host's file object back in *host. */
typedef void (*VwLocalDownFn)(InputStream* stream, HostStream** host);
/* Writes the input position into seek->position. Returns 0. */
typedef int32_t (*VwStreamTellFn)(InputStream* stream, SeekRecord* seek);
/* Moves the input to seek->position. Returns 0, or 0xFFFFFFFF when the
** host's Seek failed. */
typedef uint32_t (*VwStreamSeekFn)(InputStream* stream, SeekRecord* seek);

/* Slots of the entry table: ENTRY_X holds the entry point of type VwXFn.
** WML_ENTRY_DUMMY holds the dummy routine (does nothing, answers 0). */
enum {
    WML_ENTRY_STREAM_OPEN = 0,
    WML_ENTRY_STREAM_SECTION = 1,
    WML_ENTRY_STREAM_READ = 2,
    WML_ENTRY_STREAM_TELL = 3,
    WML_ENTRY_STREAM_SEEK = 4,
    WML_ENTRY_GET_INFO = 5,
    WML_ENTRY_GET_DATA = 6,
    WML_ENTRY_SET_DATA = 7,
    WML_ENTRY_LOCAL_UP = 8,
    WML_ENTRY_LOCAL_DOWN = 9,
    WML_ENTRY_ALLOC_PROC = 10,
    WML_ENTRY_FREE_PROC = 11,
    WML_ENTRY_SET_USER = 12,
    WML_ENTRY_SET_SO_RTN = 13,
    WML_ENTRY_STREAM_CLOSE = 14,
    WML_ENTRY_DUMMY = 17,
    WML_ENTRY_DO_SPECIAL = 18,
};

/* Size of the reading state that VwGetData and VwSetData copy (SaveData),
** as VwGetInfo query 1 answers: a host keeps one such block per stopping
** point. */
enum { WML_SAVE_DATA_SIZE = 516 };

#ifdef __cplusplus
extern "C" {
#endif
/* Fills the host's table with the entry points, as far as the host's
** version of the table reaches (30 for all of them). */
void VwGetRtns(FilterEntryTable* table, uint16_t version);
#ifdef __cplusplus
}
#endif

#endif
