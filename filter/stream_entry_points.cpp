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

extern "C" WML_EXPORT void VwLocalUp(HostStream* host, InputStream** handle, ProcRecord* rec) {
    *handle = StreamCreate(host);
    /* The host installs its routines after this call; whatever the record
    ** held before is not to be trusted, and a failed allocation above must
    ** not leave it so. */
    ResetRoutineTable(rec);
}

extern "C" WML_EXPORT void VwLocalDown(InputStream* stream, HostStream** host) {
    /* A null handle is what VwLocalUp hands out when memory ran out; a
    ** host that tidies up with it has nothing to release. */
    if (stream == nullptr) return;
    *host = StreamDestroy(stream);
}

extern "C" WML_EXPORT int32_t VwStreamTell(InputStream* stream, SeekRecord* seek) {
    seek->position = StreamPos(stream);
    return 0;
}

extern "C" WML_EXPORT uint32_t VwStreamSeek(InputStream* stream, SeekRecord* seek) {
    return StreamMoveTo(stream, seek->position) == 0 ? 0u : 0xFFFFFFFFu;
}
