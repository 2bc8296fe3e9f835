/*
** resume_rig.h: reading a deck stopping at every break, keeping every
** stopping point, and restoring them: the one way the resume tests do it.
**
** What a host must see alike, straight or resumed, are the calls without
** the entry-point markers and without what each later read announces again
** at its start (WithoutReannouncements).
*/
#ifndef WML_TESTS_RESUME_RIG_H
#define WML_TESTS_RESUME_RIG_H

#include <cstddef>
#include <string>
#include <vector>

#include "wmlhost/streams/memory_stream.h"
#include "wmlhost/trace/trace_deck.h"
#include "wmlhost/trace/trace_recorder.h"

using Lines = std::vector<std::string>;

/* The calls of a deck's first read after its charset announcement, up to
** the close: what the deck itself produced. */
Lines FirstReadCalls(const std::string& deck, const DriveOptions& options = {});
/* The calls of a deck read in one read. */
Lines StraightCalls(const std::string& deck, DriveOptions options = {});
/* The calls of a deck read stopping at every break (or every nth, when
** options.stopEvery is already set), with the stopping points. */
Lines StoppedCalls(const std::string& deck, DriveOptions options = {}, std::vector<StopPoint>* stops = nullptr);

/* A deck read straight, then read again on one open record stopping at
** every break; RestFrom(k) restores stopping point k on that record and
** reads the rest of the document, answered by a host that knows the
** straight read's strings. */
class StoppedDeck {
public:
    explicit StoppedDeck(const std::string& deck, DriveOptions options = {});
    StoppedDeck(const StoppedDeck&) = delete;
    StoppedDeck& operator=(const StoppedDeck&) = delete;

    /* False when the record or the stream could not be had, or a read
    ** ended without finishing the document or stopping. */
    bool Ok() const { return ok_; }
    const std::vector<StopPoint>& Stops() const { return stops_; }
    ProcRecord* Record() const { return session_.Record(); }

    /* What the straight read gives after the point where stop k resumes. */
    Lines StraightFrom(size_t k) const;
    /* The calls after restoring stop k; finished tells whether the read
    ** ended the document. */
    Lines RestFrom(size_t k, bool* finished = nullptr);
    /* The same, from a stopping point of one's own (a changed copy). */
    Lines RestFrom(const StopPoint& point, bool* finished = nullptr);

private:
    TraceRecorder whole_;
    Lines straight_;
    TraceRecorder first_;
    MemoryStream stream_;
    HostSession session_;
    std::vector<StopPoint> stops_;
    std::vector<size_t> readStarts_;
    bool ok_ = false;
};

#endif
