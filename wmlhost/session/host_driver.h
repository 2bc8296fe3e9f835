/*
** host_driver.h: the host's side of reading one document, in the order an
** engine calls the filter: fetch the entry table, allocate the record, open
** the stream, install the routines, open the document and its section, read
** until the document is finished (keeping a stopping point after every read
** that stopped), then close and free everything.
**
** It needs nothing of the filter but VwGetRtns, so the same driver serves
** the host program (which loads the library at run time) and the tests
** (which link the filter's code directly). It needs nothing of the routines
** but the HostSide interface, so the same sequence drives the trace
** recorder and the renderers.
**
** A session can also be driven a read at a time, with the stopping points
** kept and restored by the caller and other sides installed on the record
** between reads: the fuzzer runs it so, over hosts whose reads and seeks
** fail and over a build of the filter whose allocations fail, and judges
** each read's end itself.
*/
#ifndef WMLHOST_SESSION_HOST_DRIVER_H
#define WMLHOST_SESSION_HOST_DRIVER_H

#include <cstdint>
#include <string>
#include <vector>

#include "host/filter_api.h"
#include "wmlhost/session/host_side.h"

struct StopPoint {
    SeekRecord seek;
    uint8_t save[WML_SAVE_DATA_SIZE];
    size_t traceLine; /* the side's Progress() (trace lines) before the read that follows */
};

struct DriveOptions {
    int16_t fileType = WML_FILE_TYPE_WML;
    uint32_t bufferKb = 2; /* 0: the utility library refuses the option (the filter's default applies) */
    uint32_t stopEvery = 0;
    /* Turns on the filter's UTF-8 mode (an extension of ours, through the
    ** utility option WML_OPTION_UTF8_MODE): plain decks are read as UTF-8. */
    bool utf8 = false;
    /* Turns on the filter's actions mode (ours, WML_OPTION_ACTIONS_MODE): soft
    ** keys, anchors, fields, timers and variables reach the host. */
    bool actions = false;
    /* Asks for paragraphs' wrap modes (ours, WML_OPTION_WRAP_MODES). */
    bool wrapModes = false;
};

/* The entry points, from the table VwGetRtns fills. */
struct FilterEntries {
    VwStreamOpenFn open;
    VwStreamSectionFn section;
    VwStreamReadFn read;
    VwStreamTellFn tell;
    VwStreamSeekFn seek;
    VwGetInfoFn getInfo;
    VwGetDataFn getData;
    VwSetDataFn setData;
    VwLocalUpFn localUp;
    VwLocalDownFn localDown;
    VwAllocProcFn allocProc;
    VwFreeProcFn freeProc;
    VwSetUserFn setUser;
    VwSetSoRtnFn setSoRtn;
    VwStreamCloseFn close;
};
FilterEntries FetchEntries(VwGetRtnsFn getRtns);

/* How one VwStreamRead ended. */
enum class ReadEnd {
    FINISHED, /* the document ended (SOEmitBreak 2) */
    STOPPED,  /* a break was answered 1 and the read returned */
    NOTHING,  /* no call at all: the read could not even begin */
    EARLY,    /* returned without finishing or being asked to stop */
};

class HostSession {
public:
    HostSession(VwGetRtnsFn getRtns, HostSide& side);
    HostSession(const FilterEntries& entries, HostSide& side);
    ~HostSession();

    /* Allocates, sets the utility options, opens the stream, installs the
    ** routines, opens the document and (unless it was refused) its section.
    ** False when the record or the stream could not be had. */
    bool Open(HostStream* stream, const DriveOptions& options);
    /* Reads until the document is finished, keeping a stopping point after
    ** every read that stopped. False when a read ended early (a filter fault,
    ** marked in the trace), or the side gave up (HostSide::Halted). */
    bool ReadToEnd(std::vector<StopPoint>* stops);

    /* One VwStreamRead, answered by `by` (the session's side, or another one
    ** installed on the record meanwhile). */
    ReadEnd Read(HostSide& by);
    ReadEnd Read() { return Read(side_); }
    /* The stopping point after a read that stopped: VwStreamTell and VwGetData. */
    StopPoint Keep();
    /* Goes back to a stopping point: VwStreamSeek and VwSetData. False when
    ** the host's seek failed. */
    bool Restore(const StopPoint& point);
    /* Installs another side's routines on the record; Reinstall puts the
    ** session's own back. */
    void Install(HostSide& other);
    void Reinstall() { Install(side_); }
    /* VwStreamClose, VwLocalDown, VwFreeProc. Called by the destructor too. */
    void Close();

    HostSession(const HostSession&) = delete;
    HostSession& operator=(const HostSession&) = delete;

    bool Refused() const { return refused_; }
    ProcRecord* Record() const { return rec_; }
    InputStream* Stream() const { return stream_; }
    const FilterEntries& Entries() const { return ep_; }

private:
    FilterEntries ep_;
    HostSide& side_;
    ProcRecord* rec_ = nullptr;
    InputStream* stream_ = nullptr;
    bool refused_ = false;
    bool open_ = false;
};

/* Runs the whole sequence for one document on stream: Open, ReadToEnd,
** Close. False when the record or the stream could not be had, a read
** ended early, or the side gave up. */
bool DriveDocument(VwGetRtnsFn getRtns, HostSide& side, HostStream* stream, const DriveOptions& options,
                   std::vector<StopPoint>* stops = nullptr);

#endif
