/*
** host_side.h: what every set of host output routines shares, whatever it
** makes of the calls: how it answers the filter's breaks (the stop pattern),
** whether the document is finished or was refused, and how it is installed.
**
** The host sequence (host_driver.h) drives the filter through this
** interface alone, so the trace recorder and the text renderer run the very
** same sequence: one of them writes down every call, the other lays the
** content out as text.
*/
#ifndef WMLHOST_SESSION_HOST_SIDE_H
#define WMLHOST_SESSION_HOST_SIDE_H

#include <cstddef>
#include <cstdint>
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

    /* ---- used by the routines ---- */
    /* The answer to SOEmitBreak of this kind: 1 on every nth paragraph or
    ** row break counted across the whole document, else 0. Kind 2 marks the
    ** document finished. */
    uint32_t AnswerBreak(uint32_t kind);
    void NoteAbort() { abortSeen_ = true; }

private:
    uint32_t stopEvery_ = 0;
    uint32_t breaksCounted_ = 0;
    bool stopAnsweredInRead_ = false;
    bool finished_ = false;
    bool abortSeen_ = false;
};

#endif
