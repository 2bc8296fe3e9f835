/*
** host_fuzzer.cpp: a coverage-guided fuzzer (libFuzzer) of the whole host
** sequence, run against the built filter library, which it loads at run
** time and reaches only through the entry table of VwGetRtns, as a host
** does (for any version of the table, and asking VwGetInfo the size of
** SaveData first). All 25 output routines are installed (the trace
** recorder's), and every record the filter hands over is read whole.
**
** Each input is a deck and a plan (fuzz_plan.h), and runs one of three:
**
** - The resume check, on a well-behaved host (reads may come up short,
**   with or without the 64-bit seek and tell, any buffer size or the
**   option refused). Its calls must be those of a plain host with the
**   default buffer; read again stopping at breaks in the plan's pattern,
**   the same again; and every stopping point, restored in a random order
**   on the same record, must give exactly the rest of the straight read
**   (up to the 8th break after it, where the resumed read stops).
**   Then a few stopping points go back with a changed or random SaveData
**   block, whose read must still end the document or stop as asked.
** - A host whose reads fail or whose seeks fail: every read must still end
**   the document or stop as asked, and so must every restored one.
** - An allocation made to fail, at any point of the whole sequence, in the
**   second build of the filter that carries the heap's failure hook: the
**   read it falls in must tell the host (SOAbort) or make no call at all,
**   no read may end otherwise early, and nothing may leak.
**
** Beyond these checks the sanitizers watch everything. A failed check
** prints what differed and aborts, so that libFuzzer keeps the input.
*/
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "fuzz/fuzz_plan.h"
#include "wmlhost/session/filter_loader.h"
#include "wmlhost/session/host_driver.h"
#include "wmlhost/streams/memory_stream.h"
#include "wmlhost/trace/trace_lines.h"
#include "wmlhost/trace/trace_recorder.h"

namespace {

using Lines = std::vector<std::string>;

struct LoadedFilter {
    FilterLibrary library;
    FilterEntries entries{};
};

LoadedFilter gShipped;
LoadedFilter gHeapFail;
void (*gHeapFailNth)(unsigned long) = nullptr;
unsigned long (*gHeapCalls)() = nullptr;
long (*gHeapLiveBlocks)() = nullptr;

const char* KindName(RunKind k) {
    switch (k) {
    case RunKind::RESUME_CHECK: return "resume check";
    case RunKind::FAILING_HOST: return "failing host";
    case RunKind::FAILING_ALLOCATION: return "failing allocation";
    }
    return "?";
}

[[noreturn]] void Fail(const FuzzPlan& p, const std::string& what) {
    std::fprintf(stderr,
                 "host_fuzzer: %s\n  run %s, type %d, buffer %u KB, utf8 %d, actions %d, stop every %u, wide %d/%d, "
                 "short reads %u, seed %u, deck of %zu bytes\n",
                 what.c_str(), KindName(p.kind), p.setup.fileType, p.setup.bufferKb, p.setup.utf8 ? 1 : 0,
                 p.setup.actions ? 1 : 0, p.stopEvery, p.faults.wide ? 1 : 0, p.faults.claimsWide ? 1 : 0,
                 p.faults.readMax, p.seed, p.deck.size());
    std::abort();
}

/* Where two call lists part, with a few calls of each from there. */
std::string Difference(const Lines& want, const Lines& got) {
    size_t i = 0;
    while (i < want.size() && i < got.size() && want[i] == got[i]) ++i;
    std::string out = "calls differ at " + std::to_string(i) + " (want " + std::to_string(want.size()) + ", got " +
                      std::to_string(got.size()) + ")\n  want:";
    for (size_t k = i; k < want.size() && k < i + 6; ++k) out += "\n    " + want[k];
    out += "\n  got:";
    for (size_t k = i; k < got.size() && k < i + 6; ++k) out += "\n    " + got[k];
    return out;
}

void Expect(const FuzzPlan& p, const Lines& want, const Lines& got, const std::string& what) {
    if (want != got) Fail(p, what + ": " + Difference(want, got));
}

/* Upper bound of reads for one document: every read that stops has read
** at least one token, and a token at least one byte. */
size_t ReadBound(const FuzzPlan& p) { return p.deck.size() * 2 + 64; }

/* Reads the document to its end, keeping a stopping point after every
** read that stopped. Every read must end the document or stop as asked. */
std::vector<StopPoint> ReadAll(const FuzzPlan& p, HostSession& host, const char* which) {
    std::vector<StopPoint> stops;
    for (size_t n = 0;; ++n) {
        if (n > ReadBound(p)) Fail(p, std::string(which) + ": reads go on without end");
        ReadEnd e = host.Read();
        if (e == ReadEnd::FINISHED) return stops;
        if (e != ReadEnd::STOPPED) Fail(p, std::string(which) + ": a read ended without finishing or stopping");
        stops.push_back(host.Keep());
    }
}

struct Tail {
    Lines calls;
    ReadEnd end;
    bool aborted;
};

/* Breaks a read after a restored stopping point goes on for before it
** asks to stop: the restored state shows in what follows the stop, and
** reading every rest to its end would cost the square of the deck. */
constexpr uint32_t kTailBreaks = 8;

/* The read after a restored stopping point, asking to stop at its 8th
** break: its calls without what it announces at its start, by a recorder
** that knows the strings of the straight read (so that their ids agree). */
Tail TailRead(HostSession& host, const TraceRecorder& straight) {
    TraceRecorder tail;
    tail.SetStopEvery(kTailBreaks);
    for (const std::u16string& s : straight.Strings()) tail.IdOf(s);
    host.Install(tail);
    Tail t;
    t.end = host.Read(tail);
    t.aborted = tail.AbortSeen();
    Lines lines = {"= VwStreamRead"};
    lines.insert(lines.end(), tail.Lines().begin(), tail.Lines().end());
    host.Reinstall();
    t.calls = WithoutReannouncements(lines);
    return t;
}

/* The plan's setup, its reads stopped at every nth break (0: never). */
DriveOptions Stopping(const FuzzPlan& p, uint32_t every) {
    DriveOptions o = p.setup;
    o.stopEvery = every;
    return o;
}

/* A straight read of the deck on a host with these faults and setup. */
Lines StraightRead(const FuzzPlan& p, const DriveOptions& setup, const StreamFaults& faults, TraceRecorder& trace,
                   const char* which) {
    MemoryStream stream(p.deck, faults);
    HostSession host(gShipped.entries, trace);
    if (!host.Open(stream.Host(), setup)) Fail(p, std::string(which) + ": no record or no stream");
    if (!host.Refused() && !ReadAll(p, host, which).empty()) Fail(p, std::string(which) + ": stopped unasked");
    return WithoutReannouncements(trace.Lines());
}

void ChangeSaveData(StopPoint* point, std::mt19937& rng) {
    if (rng() % 4 == 0) {
        for (uint8_t& b : point->save) b = static_cast<uint8_t>(rng());
        return;
    }
    const uint32_t flips = 1 + rng() % 8;
    for (uint32_t i = 0; i < flips; ++i) point->save[rng() % WML_SAVE_DATA_SIZE] = static_cast<uint8_t>(rng());
}

void ResumeCheck(const FuzzPlan& p) {
    /* The reference: a plain host, the default buffer, whole reads. */
    DriveOptions plain = Stopping(p, 0);
    plain.bufferKb = 0;
    TraceRecorder reference;
    const Lines straight = StraightRead(p, plain, StreamFaults{}, reference, "reference read");

    /* Neither the buffer size nor how the host reads changes the calls. */
    {
        TraceRecorder trace;
        Expect(p, straight, StraightRead(p, Stopping(p, 0), p.faults, trace, "straight read"),
               "the plan's host and buffer changed the straight read");
    }

    TraceRecorder first;
    MemoryStream stream(p.deck, p.faults);
    HostSession host(gShipped.entries, first);
    if (!host.Open(stream.Host(), Stopping(p, p.stopEvery))) Fail(p, "stopped read: no record or no stream");
    if (host.Refused()) return;
    const std::vector<StopPoint> stops = ReadAll(p, host, "stopped read");
    std::vector<size_t> readStarts;
    Expect(p, straight, WithoutReannouncements(first.Lines(), &readStarts), "stopping changed the calls");
    if (readStarts.size() != stops.size()) Fail(p, "a stopping point for every read that stopped");

    std::mt19937 rng(p.seed);
    std::vector<size_t> order(stops.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), rng);
    for (size_t i = 0; i < order.size(); ++i) {
        const size_t k = order[i];
        if (!host.Restore(stops[k])) Fail(p, "a well-behaved host's seek to a stopping point failed");
        Tail t = TailRead(host, reference);
        if (t.end != ReadEnd::FINISHED && t.end != ReadEnd::STOPPED)
            Fail(p, "a read resumed at stop " + std::to_string(k) + " ended without finishing or stopping");
        /* Finished, it gave the whole rest; stopped, as much of it as it read. */
        const auto from = straight.begin() + static_cast<long>(readStarts[k]);
        const size_t rest = static_cast<size_t>(straight.end() - from);
        const size_t take = t.end == ReadEnd::FINISHED ? rest : std::min(rest, t.calls.size());
        const Lines want(from, from + static_cast<long>(take));
        Expect(p, want, t.calls,
               "stop " + std::to_string(k) + " of " + std::to_string(stops.size()) + ", restored after " +
                   std::to_string(i) + " others");
    }

    /* Changed and random SaveData blocks: the output is anybody's, but the
    ** read must end the document or stop as asked. */
    for (int i = 0; i < 3 && !stops.empty(); ++i) {
        StopPoint changed = stops[rng() % stops.size()];
        ChangeSaveData(&changed, rng);
        host.Restore(changed);
        const ReadEnd end = TailRead(host, reference).end;
        if (end != ReadEnd::FINISHED && end != ReadEnd::STOPPED)
            Fail(p, "a read after a changed SaveData block ended without finishing or stopping");
    }
}

void FailingHost(const FuzzPlan& p) {
    std::mt19937 rng(p.seed);
    StreamFaults faults = p.faults;
    if (rng() % 3 != 0) faults.failRead = 1 + rng() % 6;
    if (faults.failRead == 0 || rng() % 2 == 0) {
        faults.failSeek = 1 + rng() % 8;
        faults.failSeekEvery = rng() % 3;
    }
    TraceRecorder first;
    MemoryStream stream(p.deck, faults);
    HostSession host(gShipped.entries, first);
    if (!host.Open(stream.Host(), Stopping(p, p.stopEvery))) Fail(p, "no record or no stream");
    if (host.Refused()) return;
    std::vector<StopPoint> stops = ReadAll(p, host, "read on a failing host");
    std::shuffle(stops.begin(), stops.end(), rng);
    for (const StopPoint& s : stops) {
        (void)host.Restore(s); /* a failed seek is reported; the host reads on all the same */
        const ReadEnd end = TailRead(host, first).end;
        if (end != ReadEnd::FINISHED && end != ReadEnd::STOPPED)
            Fail(p, "a resumed read on a failing host ended without finishing or stopping");
    }
}

/* Whether the read between allocation counts before and after was told
** of a failure it met: SOAbort, or no call at all. */
void CheckToldOfFailure(const FuzzPlan& p, unsigned long failing, unsigned long before, ReadEnd end, bool abortedNow,
                        const char* which) {
    if (failing == 0) {
        if (abortedNow) Fail(p, std::string(which) + ": SOAbort with memory to spare");
    } else if (before < failing && gHeapCalls() >= failing && end != ReadEnd::NOTHING && !abortedNow) {
        Fail(p, std::string(which) + ": an allocation failed and the host was not told");
    }
    if (end == ReadEnd::EARLY) Fail(p, std::string(which) + ": ended without finishing or stopping");
}

/* The whole sequence on the build with the failure hook: open, read with
** stops, restore every stopping point in turn. With failAt set, that
** allocation fails (counted from the start of the run), and a read may end
** for want of memory; what it may not do is end otherwise early, or fail
** to tell the host. Returns the allocations the run made. */
unsigned long AllocationRun(const FuzzPlan& p, unsigned long failAt) {
    const unsigned long start = gHeapCalls();
    const unsigned long failing = failAt != 0 ? start + failAt : 0; /* the failing call's number */
    if (failAt != 0) gHeapFailNth(failAt);
    TraceRecorder first;
    MemoryStream stream(p.deck, p.faults);
    {
        HostSession host(gHeapFail.entries, first);
        if (host.Open(stream.Host(), Stopping(p, p.stopEvery)) && !host.Refused()) {
            std::vector<StopPoint> stops;
            for (size_t n = 0;; ++n) {
                if (n > ReadBound(p)) Fail(p, "reads go on without end");
                const unsigned long before = gHeapCalls();
                const bool abortedBefore = first.AbortSeen();
                const ReadEnd e = host.Read();
                CheckToldOfFailure(p, failing, before, e, !abortedBefore && first.AbortSeen(), "read");
                /* A host gives up on a document after SOAbort or a read that did nothing. */
                if (e != ReadEnd::STOPPED || first.AbortSeen()) break;
                stops.push_back(host.Keep());
            }
            for (const StopPoint& s : stops) {
                host.Restore(s);
                const unsigned long before = gHeapCalls();
                const Tail t = TailRead(host, first);
                CheckToldOfFailure(p, failing, before, t.end, t.aborted, "resumed read");
            }
        }
    }
    if (failAt != 0) gHeapFailNth(0);
    return gHeapCalls() - start;
}

void FailingAllocation(const FuzzPlan& p) {
    const long live = gHeapLiveBlocks();
    const unsigned long total = AllocationRun(p, 0);
    if (gHeapLiveBlocks() != live) Fail(p, "blocks left after the document was closed");
    if (total == 0) return;
    (void)AllocationRun(p, 1 + p.seed % total);
    if (gHeapLiveBlocks() != live) Fail(p, "blocks left after an allocation failed");
}

/* What a host asks before it opens anything: the entry table, for the
** version it was built against, and the size of SaveData. The document's
** entry points are the same whatever the version (from 1 on); the slots
** past the version's own are left as the host had them. */
void ProbeEntryTable(const FuzzPlan& p) {
    const uint16_t version = static_cast<uint16_t>(1 + p.seed % 40);
    FilterEntryTable t;
    std::memset(&t, 0, sizeof t);
    gShipped.library.GetRtns()(&t, version);
    FilterEntryTable ref;
    std::memset(&ref, 0, sizeof ref);
    gShipped.library.GetRtns()(&ref, 30);
    for (int i = WML_ENTRY_STREAM_OPEN; i <= WML_ENTRY_STREAM_CLOSE; ++i)
        if (t.slot[i] != ref.slot[i] || t.slot[i] == nullptr)
            Fail(p, "entry " + std::to_string(i) + " differs for version " + std::to_string(version));
    uint8_t area[64] = {};
    if (gShipped.entries.getInfo(area, 1) != 1) Fail(p, "VwGetInfo does not answer query 1");
    uint16_t saveSize;
    std::memcpy(&saveSize, area, sizeof saveSize);
    if (saveSize != WML_SAVE_DATA_SIZE) Fail(p, "VwGetInfo gives a SaveData size the host's blocks do not have");
    (void)gShipped.entries.getInfo(area, static_cast<uint16_t>(p.seed >> 8));
}

bool Load(LoadedFilter* f, const char* env, const char* fallback) {
    const char* path = std::getenv(env);
    std::string error;
    if (!f->library.Load(path != nullptr ? path : fallback, &error)) {
        std::fprintf(stderr, "host_fuzzer: %s (set %s)\n", error.c_str(), env);
        return false;
    }
    f->entries = FetchEntries(f->library.GetRtns());
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!Load(&gShipped, "WML_FILTER", WML_FILTER_PATH) || !Load(&gHeapFail, "WML_FILTER_HEAPFAIL", WML_HEAPFAIL_PATH))
        std::exit(1);
    gHeapFailNth = reinterpret_cast<void (*)(unsigned long)>(gHeapFail.library.Symbol("WmlFuzzHeapFailNth"));
    gHeapCalls = reinterpret_cast<unsigned long (*)()>(gHeapFail.library.Symbol("WmlFuzzHeapCalls"));
    gHeapLiveBlocks = reinterpret_cast<long (*)()>(gHeapFail.library.Symbol("WmlFuzzHeapLiveBlocks"));
    if (gHeapFailNth == nullptr || gHeapCalls == nullptr || gHeapLiveBlocks == nullptr) {
        std::fprintf(stderr, "host_fuzzer: the heap-failure build lacks its hook\n");
        std::exit(1);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzPlan plan = DecodePlan(data, size);
    ProbeEntryTable(plan);
    switch (plan.kind) {
    case RunKind::RESUME_CHECK: ResumeCheck(plan); break;
    case RunKind::FAILING_HOST: FailingHost(plan); break;
    case RunKind::FAILING_ALLOCATION: FailingAllocation(plan); break;
    }
    return 0;
}
