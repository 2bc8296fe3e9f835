/*
** fuzz_host.h: the host sequence as the fuzzer drives it, over any build
** of the filter reached only through its entry table: allocate the
** record, set (or refuse) the utility options, open the stream over the
** host's file object, install the 25 routines, open the document and its
** section, read, keep stopping points, go back to them, close.
**
** Unlike the host program's session it reports how each read ended
** instead of judging it, since the fuzzer's hosts include those whose
** reads fail and runs in which memory runs out.
*/
#ifndef WML_FUZZ_FUZZ_HOST_H
#define WML_FUZZ_FUZZ_HOST_H

#include <cstdint>
#include <vector>

#include "wmlhost/session/host_driver.h"
#include "wmlhost/trace/trace_recorder.h"

struct HostSetup {
    int16_t fileType = FILE_TYPE_WML;
    uint32_t bufferKb = 0; /* 0: the option is refused (the filter's default applies) */
    bool utf8Mode = false;
};

/* Sets the utility options a document is opened with. */
void SetHostOptions(const HostSetup& setup);

enum class ReadEnd {
    FINISHED, /* the document ended (SOEmitBreak 2) */
    STOPPED,  /* a break was answered 1 and the read returned */
    NOTHING,  /* no call at all: the read could not even begin */
    EARLY,    /* returned without finishing or being asked to stop */
};

class FuzzHost {
public:
    FuzzHost(const FilterEntries& entries, TraceRecorder& side) : ep_(entries), side_(side) {}
    ~FuzzHost() { Close(); }
    FuzzHost(const FuzzHost&) = delete;
    FuzzHost& operator=(const FuzzHost&) = delete;

    /* Allocates the record, sets the options, opens the stream and the
    ** document. False when the record or the stream could not be had. */
    bool Open(HostStream* stream, const HostSetup& setup);
    /* The document was refused at its opening (SOAbort). */
    bool Refused() const { return refused_; }

    /* One VwStreamRead, answered by side (or by another recorder installed
    ** on the record meanwhile). */
    ReadEnd Read(TraceRecorder& by);
    ReadEnd Read() { return Read(side_); }
    /* VwStreamTell and VwGetData after a read that stopped. */
    StopPoint Keep();
    /* VwStreamSeek and VwSetData; false when the seek failed. */
    bool Restore(const StopPoint& point);
    /* Installs another recorder's routines on the record, and side's again. */
    void Install(TraceRecorder& other);
    void Reinstall() { Install(side_); }

    /* VwStreamClose, VwLocalDown, VwFreeProc. */
    void Close();

private:
    FilterEntries ep_;
    TraceRecorder& side_;
    ProcRecord* rec_ = nullptr;
    InputStream* stream_ = nullptr;
    bool open_ = false;
    bool refused_ = false;
};

#endif
