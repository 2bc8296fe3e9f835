/*
** entry_points.h: the functions the library exports, and nothing else.
** Their types are those of host/filter_api.h.
*/
#ifndef WML_FILTER_ENTRY_POINTS_H
#define WML_FILTER_ENTRY_POINTS_H

#include <cstdint>

#include "core/export.h"
#include "core/proc_record.h"
#include "host/filter_api.h"

extern "C" {
/* The table needs 36 slots whatever the version, since slots 34 and 35 are cleared first; version
   0 gets nothing more. */
WML_EXPORT void VwGetRtns(FilterEntryTable* table, uint16_t version);
/* Null when memory runs out. */
WML_EXPORT ProcRecord* VwAllocProc(void);
/* Frees the record alone, not the document's stores, so VwStreamClose comes first. */
WML_EXPORT void VwFreeProc(ProcRecord* rec);
/* An unknown id is ignored; a null routine installs SODummy, so the slot stays callable. */
WML_EXPORT void VwSetSoRtn(int16_t id, WmlSoProc routine, ProcRecord* rec);
WML_EXPORT void VwSetUser(uint64_t word1, uint64_t word2, ProcRecord* rec);
/* Returns 0 for an unknown query, leaving the buffer untouched; query 7 writes 28 bytes, 14 ids of
   two. */
WML_EXPORT int32_t VwGetInfo(void* buffer, uint16_t query);
/* The buffer must hold the size that VwGetInfo's query 1 reports. */
WML_EXPORT void VwGetData(void* buffer, ProcRecord* rec);
WML_EXPORT void VwSetData(const void* buffer, ProcRecord* rec);
WML_EXPORT int32_t VwDoSpecial(void);
/* The running library's version, as host/version.h counts it. */
WML_EXPORT uint32_t WmlFilterVersion(void);
/* Does nothing and answers 0; also exported under three more names. */
WML_EXPORT uint32_t SODummy(void) noexcept;
WML_EXPORT uint32_t VwGetSectionDataFunc(void) noexcept;
WML_EXPORT uint32_t VwSetSectionDataFunc(void) noexcept;
WML_EXPORT uint32_t VwStreamReadRecord(void) noexcept;

/* Returns 0 even for an unknown file type, which is told only through the abort routine. */
WML_EXPORT int32_t VwStreamOpen(InputStream* stream, int16_t fileType, void* reserved, FileTypeInfo* info,
                                ProcRecord* rec);
WML_EXPORT int32_t VwStreamSection(InputStream* stream, ProcRecord* rec);
WML_EXPORT int32_t VwStreamClose(InputStream* stream, ProcRecord* rec);
WML_EXPORT int32_t VwStreamRead(InputStream* stream, ProcRecord* rec);

WML_EXPORT void VwLocalUp(HostStream* host, InputStream** handle, ProcRecord* rec);
WML_EXPORT void VwLocalDown(InputStream* stream, HostStream** host);
WML_EXPORT int32_t VwStreamTell(InputStream* stream, SeekRecord* seek);
WML_EXPORT uint32_t VwStreamSeek(InputStream* stream, SeekRecord* seek);
}

#endif
