/*
** host_driver.cpp: the host sequence for one document.
*/
#include "wmlhost/session/host_driver.h"

#include <cstring>
#include <mutex>

#include "quarnel/quarnel_control.h"

FilterEntries FetchEntries(VwGetRtnsFn getRtns) {
    FilterEntryTable table;
    // Zeroed first, so that a slot VwGetRtns leaves unfilled gives a null entry point instead of
    // whatever was on the stack.
    std::memset(&table, 0, sizeof table);
    getRtns(&table, 30);
    FilterEntries e;
    e.open = reinterpret_cast<VwStreamOpenFn>(table.slot[WML_ENTRY_STREAM_OPEN]);
    e.section = reinterpret_cast<VwStreamSectionFn>(table.slot[WML_ENTRY_STREAM_SECTION]);
    e.read = reinterpret_cast<VwStreamReadFn>(table.slot[WML_ENTRY_STREAM_READ]);
    e.tell = reinterpret_cast<VwStreamTellFn>(table.slot[WML_ENTRY_STREAM_TELL]);
    e.seek = reinterpret_cast<VwStreamSeekFn>(table.slot[WML_ENTRY_STREAM_SEEK]);
    e.getInfo = reinterpret_cast<VwGetInfoFn>(table.slot[WML_ENTRY_GET_INFO]);
    e.getData = reinterpret_cast<VwGetDataFn>(table.slot[WML_ENTRY_GET_DATA]);
    e.setData = reinterpret_cast<VwSetDataFn>(table.slot[WML_ENTRY_SET_DATA]);
    e.localUp = reinterpret_cast<VwLocalUpFn>(table.slot[WML_ENTRY_LOCAL_UP]);
    e.localDown = reinterpret_cast<VwLocalDownFn>(table.slot[WML_ENTRY_LOCAL_DOWN]);
    e.allocProc = reinterpret_cast<VwAllocProcFn>(table.slot[WML_ENTRY_ALLOC_PROC]);
    e.freeProc = reinterpret_cast<VwFreeProcFn>(table.slot[WML_ENTRY_FREE_PROC]);
    e.setUser = reinterpret_cast<VwSetUserFn>(table.slot[WML_ENTRY_SET_USER]);
    e.setSoRtn = reinterpret_cast<VwSetSoRtnFn>(table.slot[WML_ENTRY_SET_SO_RTN]);
    e.close = reinterpret_cast<VwStreamCloseFn>(table.slot[WML_ENTRY_STREAM_CLOSE]);
    return e;
}

HostSession::HostSession(VwGetRtnsFn getRtns, HostSide& side) : ep_(FetchEntries(getRtns)), side_(side) {}

HostSession::HostSession(const FilterEntries& entries, HostSide& side) : ep_(entries), side_(side) {}

HostSession::~HostSession() { Close(); }

namespace {
/* The utility library's options are the whole process's, and the filter
** reads them while a document opens (the buffer size when its stream is
** made, the UTF-8 mode in VwStreamOpen). Documents opened on several
** threads at once (-j) set theirs and open under this lock, so that each
** reads its own; the reads that follow run side by side. */
std::mutex gOptionsLock;
} // namespace

bool HostSession::Open(HostStream* stream, const DriveOptions& options) {
    rec_ = ep_.allocProc();
    if (rec_ == nullptr) return false;
    // Held until Open returns, so the options set below are still this document's when localUp and
    // VwStreamOpen read them.
    std::lock_guard<std::mutex> optionsHeld(gOptionsLock);
    /* Only the options given: the filter reads an option the utility
    ** library does not know as its default. */
    QuarnelClearOptions();
    if (options.bufferKb != 0) QuarnelSetOption(WML_OPTION_INPUT_BUFFER_KB, options.bufferKb);
    if (options.utf8) QuarnelSetOption(WML_OPTION_UTF8_MODE, 1);
    if (options.actions) QuarnelSetOption(WML_OPTION_ACTIONS_MODE, 1);
    if (options.wrapModes) QuarnelSetOption(WML_OPTION_WRAP_MODES, 1);
    ep_.localUp(stream, &stream_, rec_);
    // Without a stream there is nothing to close: the record is freed here and rec_ nulled, which
    // makes the later Close from the destructor do nothing.
    if (stream_ == nullptr) {
        ep_.freeProc(rec_);
        rec_ = nullptr;
        return false;
    }
    // The routines must be on the record before VwStreamOpen, since the filter can already call
    // them there: the abort flag is tested right after it.
    side_.Install(ep_.setSoRtn, ep_.setUser, rec_);
    side_.SetStopEvery(options.stopEvery);
    open_ = true;
    side_.Marker("VwStreamOpen " + std::to_string(options.fileType));
    FileTypeInfo info;
    std::memset(&info, 0, sizeof info);
    ep_.open(stream_, options.fileType, nullptr, &info, rec_);
    // A refused document still counts as opened: open_ stays set, so Close closes its stream,
    // while the section is skipped and ReadToEnd returns true without reading.
    if (side_.AbortSeen()) {
        refused_ = true;
        return true;
    }
    side_.Marker("VwStreamSection");
    ep_.section(stream_, rec_);
    return true;
}

// Each pass is one VwStreamRead. With stopEvery 2 and five paragraph breaks, the first read stops
// at break 2, the second at break 4, and the third runs to the end, which leaves two stopping
// points.
bool HostSession::ReadToEnd(std::vector<StopPoint>* stops) {
    if (!open_ || refused_) return true;
    side_.Activate();
    while (!side_.Finished()) {
        if (side_.Halted()) return false;
        ReadEnd end = Read(side_);
        if (end == ReadEnd::FINISHED) break;
        /* A side that gave up stopped the read itself: no fault, no stopping point. */
        if (side_.Halted()) return false;
        if (end != ReadEnd::STOPPED) {
            side_.Marker("error read ended early");
            return false;
        }
        StopPoint p = Keep();
        if (stops != nullptr) stops->push_back(p);
    }
    return true;
}

ReadEnd HostSession::Read(HostSide& by) {
    by.Activate();
    by.Marker("VwStreamRead");
    // Taken after the marker, so that a trace line written for the marker itself does not pass for
    // a call from the filter. A side that keeps the default Progress() gives 0 both times, so its
    // unfinished, unstopped reads come out as NOTHING, never EARLY.
    const size_t before = by.Progress();
    by.BeginRead();
    ep_.read(stream_, rec_);
    // Tested before the stop, because a read may answer a break with 1 and still reach the end of
    // the document; the end wins.
    if (by.Finished()) return ReadEnd::FINISHED;
    if (by.StopAnsweredInRead()) return ReadEnd::STOPPED;
    return by.Progress() == before ? ReadEnd::NOTHING : ReadEnd::EARLY;
}

StopPoint HostSession::Keep() {
    StopPoint p;
    std::memset(&p, 0, sizeof p);
    ep_.tell(stream_, &p.seek);
    ep_.getData(p.save, rec_);
    p.traceLine = side_.Progress();
    return p;
}

// Rewinds the filter only: the side keeps its break count and its finished flag.
bool HostSession::Restore(const StopPoint& point) {
    // The seek takes a writable record, so it gets a copy and the caller's point can be restored
    // again.
    SeekRecord seek = point.seek;
    side_.Marker("VwStreamSeek " + std::to_string(seek.position));
    uint32_t sought = ep_.seek(stream_, &seek);
    ep_.setData(point.save, rec_);
    return sought == 0;
}

void HostSession::Install(HostSide& other) { other.Install(ep_.setSoRtn, ep_.setUser, rec_); }

// The record goes last because closing the stream still needs it. Nulling rec_ makes a second call
// harmless, as when the destructor follows an explicit Close.
void HostSession::Close() {
    if (rec_ == nullptr) return;
    if (open_) {
        side_.Marker("VwStreamClose");
        ep_.close(stream_, rec_);
        HostStream* back = nullptr;
        ep_.localDown(stream_, &back);
        stream_ = nullptr;
        open_ = false;
    }
    ep_.freeProc(rec_);
    rec_ = nullptr;
}

bool DriveDocument(VwGetRtnsFn getRtns, HostSide& side, HostStream* stream, const DriveOptions& options,
                   std::vector<StopPoint>* stops) {
    // The session's destructor closes on both returns, so the caller's stream must outlive this
    // call.
    HostSession session(getRtns, side);
    if (!session.Open(stream, options)) return false;
    return session.ReadToEnd(stops);
}
