/*
** resume_rig.cpp: stopped reads and restored stopping points.
*/
#include "tests/support/resume_rig.h"

#include "filter/entry_points.h"
#include "tests/support/proc_fixture.h"

// Drives decks through the filter's entry points and turns the recorded traces into lines that can
// be compared. The free functions trace a deck from start to end; StoppedDeck records a straight
// read, then a read stopped at every break on a session it keeps open, and RestFrom puts that
// session back to a stop and reads on. StraightFrom and RestFrom by index need Ok() to be true,
// because they index what the constructor filled.
Lines FirstReadCalls(const std::string& deck, const DriveOptions& options) {
    Lines body;
    bool in = false;
    for (const std::string& l : SplitLines(TraceDeck(&VwGetRtns, deck, options))) {
        if (l == "= VwStreamClose") break;
        if (in) body.push_back(l);
        if (!in && l.rfind("SOSetCharset ", 0) == 0) in = true;
    }
    return body;
}

Lines StraightCalls(const std::string& deck, DriveOptions options) {
    options.stopEvery = 0;
    return WithoutReannouncements(SplitLines(TraceDeck(&VwGetRtns, deck, options)));
}

Lines StoppedCalls(const std::string& deck, DriveOptions options, std::vector<StopPoint>* stops) {
    if (options.stopEvery == 0) options.stopEvery = 1;
    return WithoutReannouncements(SplitLines(TraceDeck(&VwGetRtns, deck, options, stops)));
}

StoppedDeck::StoppedDeck(const std::string& deck, DriveOptions options) : stream_(deck), session_(&VwGetRtns, first_) {
    options.stopEvery = 0;
    {
        // The straight session ends with this block, before session_ opens; its trace lives on in
        // whole_.
        MemoryStream wholeStream(deck);
        HostSession straight(&VwGetRtns, whole_);
        if (!straight.Open(wholeStream.Host(), options) || !straight.ReadToEnd(nullptr)) return;
    }
    straight_ = WithoutReannouncements(whole_.Lines());
    options.stopEvery = 1;
    if (!session_.Open(stream_.Host(), options) || !session_.ReadToEnd(&stops_)) return;
    WithoutReannouncements(first_.Lines(), &readStarts_);
    // Index k must name the same place in both lists: three stops mean four reads, of which the
    // last three have a start to note.
    ok_ = readStarts_.size() == stops_.size();
}

Lines StoppedDeck::StraightFrom(size_t k) const {
    return Lines(straight_.begin() + static_cast<long>(readStarts_.at(k)), straight_.end());
}

Lines StoppedDeck::RestFrom(size_t k, bool* finished) { return RestFrom(stops_.at(k), finished); }

Lines StoppedDeck::RestFrom(const StopPoint& point, bool* finished) {
    session_.Restore(point);
    TraceRecorder tail;
    // Gives the new recorder the straight read's strings in their order, so that ids in the tail
    // can equal those in straight_.
    for (const std::u16string& text : whole_.Strings()) tail.IdOf(text);
    tail.Install(session_.Entries().setSoRtn, session_.Entries().setUser, session_.Record());
    tail.Marker("VwStreamRead");
    session_.Entries().read(session_.Stream(), session_.Record());
    if (finished != nullptr) *finished = tail.Finished();
    /* The tail's read counts as a later one: its announcements go too. */
    Lines lines = {"= VwStreamRead"};
    lines.insert(lines.end(), tail.Lines().begin(), tail.Lines().end());
    // tail ends with this call, so the member recorder is made the active one again.
    first_.Activate();
    return WithoutReannouncements(lines);
}
