/*
** fuzz_host.cpp: the host sequence, step by step.
*/
#include "fuzz/fuzz_host.h"

#include <cstring>

#include "quarnel/quarnel_control.h"

// Takes one document through the filter's entry table, from allocating the record to freeing it.
// Open must succeed before reads, and Keep and Restore carry the stream position and the saved
// block together as one stopping point. The recorder passed to a read decides how it ended, so it
// must be the one installed on the record.
void SetHostOptions(const HostSetup& setup) {
    QuarnelClearOptions();
    if (setup.bufferKb != 0) QuarnelSetOption(OPTION_INPUT_BUFFER_KB, setup.bufferKb);
    if (setup.utf8Mode) QuarnelSetOption(OPTION_UTF8_MODE, 1);
}

bool FuzzHost::Open(HostStream* stream, const HostSetup& setup) {
    rec_ = ep_.allocProc();
    if (rec_ == nullptr) return false;
    SetHostOptions(setup);
    ep_.localUp(stream, &stream_, rec_);
    if (stream_ == nullptr) {
        ep_.freeProc(rec_);
        rec_ = nullptr;
        return false;
    }
    side_.Install(ep_.setSoRtn, ep_.setUser, rec_);
    // Set before the document is opened, so Close also closes one that was refused.
    open_ = true;
    side_.Marker("VwStreamOpen " + std::to_string(setup.fileType));
    FileTypeInfo info;
    std::memset(&info, 0, sizeof info);
    ep_.open(stream_, setup.fileType, nullptr, &info, rec_);
    if (side_.AbortSeen()) {
        // A refusal still returns true and skips the section; callers must check Refused() before
        // reading.
        refused_ = true;
        return true;
    }
    side_.Marker("VwStreamSection");
    ep_.section(stream_, rec_);
    return true;
}

ReadEnd FuzzHost::Read(TraceRecorder& by) {
    by.Activate();
    by.Marker("VwStreamRead");
    // Counted after the marker, so that only what the read itself adds separates EARLY from
    // NOTHING.
    const size_t before = by.Lines().size();
    by.BeginRead();
    ep_.read(stream_, rec_);
    if (by.Finished()) return ReadEnd::FINISHED;
    if (by.StopAnsweredInRead()) return ReadEnd::STOPPED;
    return by.Lines().size() == before ? ReadEnd::NOTHING : ReadEnd::EARLY;
}

StopPoint FuzzHost::Keep() {
    StopPoint p;
    std::memset(&p, 0, sizeof p);
    ep_.tell(stream_, &p.seek);
    ep_.getData(p.save, rec_);
    p.traceLine = side_.Progress();
    return p;
}

bool FuzzHost::Restore(const StopPoint& point) {
    // The entry takes a non-const pointer, so a copy keeps the caller's point unchanged for
    // another restore.
    SeekRecord seek = point.seek;
    uint32_t r = ep_.seek(stream_, &seek);
    // Done even after a failed seek, since a caller may read on regardless.
    ep_.setData(point.save, rec_);
    return r == 0;
}

void FuzzHost::Install(TraceRecorder& other) { other.Install(ep_.setSoRtn, ep_.setUser, rec_); }

void FuzzHost::Close() {
    if (rec_ == nullptr) return;
    if (open_) {
        ep_.close(stream_, rec_);
        HostStream* back = nullptr;
        ep_.localDown(stream_, &back);
        stream_ = nullptr;
        open_ = false;
    }
    ep_.freeProc(rec_);
    rec_ = nullptr;
}
