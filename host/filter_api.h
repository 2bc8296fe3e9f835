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

typedef struct ProcRecord ProcRecord;
typedef struct InputStream InputStream;

/* A slot of the host's entry table holds any entry point. */
typedef void (*VwProc)(void);

enum { FILTER_ENTRY_SLOTS = 36 };
typedef struct FilterEntryTable FilterEntryTable;
struct FilterEntryTable {
    VwProc slot[FILTER_ENTRY_SLOTS];
};

typedef void (*VwGetRtnsFn)(FilterEntryTable* table, uint16_t version);
typedef ProcRecord* (*VwAllocProcFn)(void);
typedef void (*VwFreeProcFn)(ProcRecord* rec);
typedef void (*VwSetSoRtnFn)(int16_t id, SoProc routine, ProcRecord* rec);
typedef void (*VwSetUserFn)(uint64_t word1, uint64_t word2, ProcRecord* rec);
typedef int32_t (*VwGetInfoFn)(void* buffer, uint16_t query);
typedef void (*VwGetDataFn)(void* buffer, ProcRecord* rec);
typedef void (*VwSetDataFn)(const void* buffer, ProcRecord* rec);
typedef int32_t (*VwDoSpecialFn)(void);
typedef int32_t (*VwStreamOpenFn)(InputStream* stream, int16_t fileType, void* reserved, FileTypeInfo* info,
                                  ProcRecord* rec);
typedef int32_t (*VwStreamSectionFn)(InputStream* stream, ProcRecord* rec);
typedef int32_t (*VwStreamCloseFn)(InputStream* stream, ProcRecord* rec);
typedef int32_t (*VwStreamReadFn)(InputStream* stream, ProcRecord* rec);
typedef void (*VwLocalUpFn)(HostStream* host, InputStream** handle, ProcRecord* rec);
typedef void (*VwLocalDownFn)(InputStream* stream, HostStream** host);
typedef int32_t (*VwStreamTellFn)(InputStream* stream, SeekRecord* seek);
typedef uint32_t (*VwStreamSeekFn)(InputStream* stream, SeekRecord* seek);

/* Slots of the entry table. */
enum {
    ENTRY_STREAM_OPEN = 0,
    ENTRY_STREAM_SECTION = 1,
    ENTRY_STREAM_READ = 2,
    ENTRY_STREAM_TELL = 3,
    ENTRY_STREAM_SEEK = 4,
    ENTRY_GET_INFO = 5,
    ENTRY_GET_DATA = 6,
    ENTRY_SET_DATA = 7,
    ENTRY_LOCAL_UP = 8,
    ENTRY_LOCAL_DOWN = 9,
    ENTRY_ALLOC_PROC = 10,
    ENTRY_FREE_PROC = 11,
    ENTRY_SET_USER = 12,
    ENTRY_SET_SO_RTN = 13,
    ENTRY_STREAM_CLOSE = 14,
    ENTRY_DUMMY = 17,
    ENTRY_DO_SPECIAL = 18,
};

/* Size of SaveData, as VwGetInfo query 1 answers. */
enum { SAVE_DATA_SIZE = 516 };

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
