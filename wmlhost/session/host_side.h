/*
** host_side.h: what every set of host output routines shares, whatever it
** makes of the calls: how it answers the filter's breaks (the stop pattern),
** whether the document is finished or was refused, and how it is installed.
**
** The host sequence (host_driver.h) drives the filter through this
** interface alone, so the trace recorder and the text renderer run the very
** same sequence: one of them writes down every call, the other lays the
** content out as text.
**
** A side can also give up on a document: when its output can take no more,
** or one of its routines failed (out of memory). It then halts: it answers
** the filter's next paragraph or row break with 1, so that the read returns
** there, and the host sequence reads no further. Nothing of it may unwind
** through the filter, which is C to its callers: a routine that fails says
** so here (Fail) and answers 0.
*/
#ifndef WMLHOST_SESSION_HOST_SIDE_H
#define WMLHOST_SESSION_HOST_SIDE_H

#include <cstddef>
#include <cstdint>
#include <exception>
#include <new>
#include <string>

#include "host/filter_api.h"

class HostSide {
public:
    virtual ~HostSide() = default;

    /* Installs the routines and the user words on rec and makes this the
    ** side the routines report to. */
    virtual void Install(VwSetSoRtnFn setSoRtn, VwSetUserFn setUser, ProcRecord* rec) = 0;
    /* Makes this the side the routines report to again (after another side
    ** was installed on a record of its own). */
    virtual void Activate() {}
    /* An entry-point marker; only a trace shows them. */
    virtual void Marker(const std::string& text) { (void)text; }
    /* How far the output has come, as a count of the side's own units (trace
    ** lines for a trace); kept with each stopping point. */
    virtual size_t Progress() const { return 0; }

    /* Answer 1 to every nth paragraph or row break (0: never). */
    void SetStopEvery(uint32_t n) { stopEvery_ = n; }
    /* Forget the breaks answered in the current read. */
    void BeginRead() { stopAnsweredInRead_ = false; }

    bool Finished() const { return finished_; }
    bool AbortSeen() const { return abortSeen_; }
    bool StopAnsweredInRead() const { return stopAnsweredInRead_; }
    /* The side gave up: read no further. */
    bool Halted() const { return halted_; }
    /* Why a routine failed (the first reason given); empty when none did. */
    const char* Failure() const { return failure_; }
    bool Failed() const { return failure_[0] != '\0'; }

    /* ---- used by the routines ---- */
    /* The answer to SOEmitBreak of this kind: 1 on every nth paragraph or
    ** row break counted across the whole document, else 0. Kind 2 marks the
    ** document finished. */
    uint32_t AnswerBreak(uint32_t kind);
    void NoteAbort() { abortSeen_ = true; }
    /* Gives up on the document: the next paragraph or row break stops the read. */
    void Halt() { halted_ = true; }
    /* A routine could not do its work; halts. The reason is copied (cut to
    ** fit), without allocating: it may well be that memory ran out. */
    void Fail(const char* reason) noexcept;

private:
    uint32_t stopEvery_ = 0;
    uint32_t breaksCounted_ = 0;
    bool stopAnsweredInRead_ = false;
    bool finished_ = false;
    bool abortSeen_ = false;
    bool halted_ = false;
    char failure_[160] = {};
};

/* Runs a routine's work for side, turning anything it throws into a
** failure of the side and the answer fallback, so that nothing unwinds
** into the filter. */
template <typename R, typename Work> R Shielded(HostSide& side, R fallback, Work&& work) noexcept {
    try {
        return work();
    } catch (const std::bad_alloc&) {
        side.Fail("out of memory");
    } catch (const std::exception& e) {
        side.Fail(e.what());
    } catch (...) {
        side.Fail("a host routine failed");
    }
    return fallback;
}

#endif
