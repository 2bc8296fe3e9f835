/*
** stream_entry_points.cpp: the host's handles on the input stream: create
** it over the host's file object, release it, and tell and set its
** position, which is how the host keeps and restores stopping points.
**
** The stream itself is input/input_stream.cpp; these are only the doors.
*/
#include "filter/entry_points.h"

#include "core/host_call.h"
#include "input/input_stream.h"

/* The doors are global and take the contract's handles; behind them, the
** library's own names. */
using namespace wml;

extern "C" WML_EXPORT void VwLocalUp(HostStream* host, ::InputStream** handle, ::ProcRecord* record) {
    auto* rec = RecordOf(record);
    *handle = StreamCreate(host);
    /* The host installs its routines after this call; whatever the record
    ** held before is not to be trusted, and a failed allocation above must
    ** not leave it so. */
    ResetRoutineTable(rec);
}

extern "C" WML_EXPORT void VwLocalDown(::InputStream* handle, HostStream** host) {
    auto* stream = StreamOf(handle);
    /* A null handle is what VwLocalUp hands out when memory ran out; a
    ** host that tidies up with it has nothing to release. */
    if (stream == nullptr) return;
    *host = StreamDestroy(stream);
}

extern "C" WML_EXPORT int32_t VwStreamTell(::InputStream* handle, SeekRecord* seek) {
    auto* stream = StreamOf(handle);
    seek->position = StreamPos(stream);
    return 0;
}

extern "C" WML_EXPORT uint32_t VwStreamSeek(::InputStream* handle, SeekRecord* seek) {
    auto* stream = StreamOf(handle);
    return StreamMoveTo(stream, seek->position) == 0 ? 0u : 0xFFFFFFFFu;
}
