/*
** entry_points.cpp: how the host finds the filter, creates and frees the
** record of one document, installs its routines and user data, asks the
** filter's fixed facts, and copies the resumable state out and back.
**
** The stream entry points live with the parts they drive (open_close.cpp,
** read_loop.cpp, stream_entry_points.cpp); this file only lists them where
** the host fetches them.
*/
#include "filter/entry_points.h"

#include <cstring>

#include "core/heap.h"
#include "core/host_call.h"

namespace wml {

namespace {

template <typename F> VwProc AsEntry(F f) { return reinterpret_cast<VwProc>(f); }

void PutU16(void* buffer, uint16_t v) { std::memcpy(buffer, &v, sizeof v); }
void PutU32(void* buffer, uint32_t v) { std::memcpy(buffer, &v, sizeof v); }

/* The build's date and time come from the build (cmake/build_date.cmake),
** never from the compiler's clock, so that a build can be repeated byte for
** byte. A compile outside it reports the same fixed fallback. */
#ifndef WML_BUILD_DATE
#  define WML_BUILD_DATE "Jan  1 1970"
#endif
#ifndef WML_BUILD_TIME
#  define WML_BUILD_TIME "00:00:00"
#endif

/* The file-type ids in table order, with the three empty entries. */
constexpr uint16_t kFileTypeIds[14] = {1151, 1163, 1160, 1161, 1159, 1154, 1155, 1156, 1162, 1157, 1158, 0, 0, 0};

} // namespace

} // namespace wml

/* The doors are global and take the contract's handles; behind them, the
** library's own names. */
using namespace wml;

extern "C" {

WML_EXPORT uint32_t SODummy(void) noexcept { return 0; }

/* The same function under the names some hosts look up for it. */
WML_EXPORT uint32_t VwGetSectionDataFunc(void) noexcept WML_ALIAS_OF(SODummy);
WML_EXPORT uint32_t VwSetSectionDataFunc(void) noexcept WML_ALIAS_OF(SODummy);
WML_EXPORT uint32_t VwStreamReadRecord(void) noexcept WML_ALIAS_OF(SODummy);

WML_EXPORT int32_t VwDoSpecial(void) { return 0; }

/* The version the library was built as, which a host compares with the
** WMLFILTER_VERSION of the headers it was compiled against. */
WML_EXPORT uint32_t WmlFilterVersion(void) { return WMLFILTER_VERSION; }

WML_EXPORT void VwGetRtns(FilterEntryTable* table, uint16_t version) {
    VwProc* s = table->slot;
    s[34] = nullptr;
    s[35] = nullptr;
    if (version == 0) return;
    s[WML_ENTRY_STREAM_OPEN] = AsEntry(&VwStreamOpen);
    s[WML_ENTRY_STREAM_SECTION] = AsEntry(&VwStreamSection);
    s[WML_ENTRY_STREAM_READ] = AsEntry(&VwStreamRead);
    s[WML_ENTRY_STREAM_TELL] = AsEntry(&VwStreamTell);
    s[WML_ENTRY_STREAM_SEEK] = AsEntry(&VwStreamSeek);
    s[WML_ENTRY_GET_INFO] = AsEntry(&VwGetInfo);
    s[WML_ENTRY_GET_DATA] = AsEntry(&VwGetData);
    s[WML_ENTRY_SET_DATA] = AsEntry(&VwSetData);
    s[WML_ENTRY_LOCAL_UP] = AsEntry(&VwLocalUp);
    s[WML_ENTRY_LOCAL_DOWN] = AsEntry(&VwLocalDown);
    s[WML_ENTRY_ALLOC_PROC] = AsEntry(&VwAllocProc);
    s[WML_ENTRY_FREE_PROC] = AsEntry(&VwFreeProc);
    s[WML_ENTRY_SET_USER] = AsEntry(&VwSetUser);
    s[WML_ENTRY_SET_SO_RTN] = AsEntry(&VwSetSoRtn);
    s[WML_ENTRY_STREAM_CLOSE] = AsEntry(&VwStreamClose);
    s[15] = nullptr;
    s[16] = nullptr;
    s[WML_ENTRY_DUMMY] = AsEntry(&SODummy);
    if (version >= 19) s[WML_ENTRY_DO_SPECIAL] = AsEntry(&VwDoSpecial);
    if (version >= 23)
        for (int i = 19; i <= 22; ++i) s[i] = nullptr;
    if (version >= 30)
        for (int i = 23; i <= 33; ++i) s[i] = nullptr;
}

WML_EXPORT ::ProcRecord* VwAllocProc(void) {
    auto* rec = static_cast<wml::ProcRecord*>(HeapAllocate(sizeof(wml::ProcRecord)));
    if (rec == nullptr) return nullptr;
    /* Only the bytes before the self pointer are cleared. */
    std::memset(static_cast<void*>(rec), 0, offsetof(wml::ProcRecord, self));
    rec->self = rec;
    return rec;
}

WML_EXPORT void VwFreeProc(::ProcRecord* record) {
    auto* rec = RecordOf(record);
    if (rec == nullptr || rec->self == nullptr) return;
    HeapRelease(rec->self);
}

WML_EXPORT void VwSetUser(uint64_t word1, uint64_t word2, ::ProcRecord* record) {
    auto* rec = RecordOf(record);
    rec->user1 = word1;
    rec->user2 = word2;
}

WML_EXPORT void VwSetSoRtn(int16_t id, WmlSoProc routine, ::ProcRecord* record) {
    auto* rec = RecordOf(record);
    int slot = routine_map::SlotOf(id);
    if (slot < 0) return;
    rec->routines[slot] = routine != nullptr ? routine : reinterpret_cast<WmlSoProc>(&SODummy);
}

WML_EXPORT int32_t VwGetInfo(void* buffer, uint16_t query) {
    switch (query) {
    case 1: PutU16(buffer, sizeof(SaveData)); return 1;
    case 2: PutU16(buffer, offsetof(wml::ProcRecord, routines)); return 1;
    case 3: PutU16(buffer, 9504); return 1;
    case 4: PutU16(buffer, 400); return 1;
    case 5: PutU16(buffer, 440); return 1;
    case 6: PutU16(buffer, 14); return 1;
    case 7: std::memcpy(buffer, kFileTypeIds, sizeof kFileTypeIds); return 1;
    case 8: std::memcpy(buffer, WML_BUILD_DATE, 12); return 1; /* "Mmm dd yyyy" and its zero */
    case 9: std::memcpy(buffer, WML_BUILD_TIME, 9); return 1;  /* "hh:mm:ss" and its zero */
    case 10:
    case 11: PutU16(buffer, 0); return 1;
    case 12: PutU32(buffer, 0x12345678u); return 1;
    case 13: PutU32(buffer, 0); return 1;
    default: return 0;
    }
}

WML_EXPORT void VwGetData(void* buffer, ::ProcRecord* record) {
    std::memcpy(buffer, &RecordOf(record)->save, sizeof(SaveData));
}

WML_EXPORT void VwSetData(const void* buffer, ::ProcRecord* record) {
    std::memcpy(&RecordOf(record)->save, buffer, sizeof(SaveData));
}

} // extern "C"

static_assert(sizeof(WML_BUILD_DATE) == 12 && sizeof(WML_BUILD_TIME) == 9);
