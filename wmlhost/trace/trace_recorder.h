/*
** trace_recorder.h: the host's 25 output routines as a recorder that writes
** one trace line per call, in the fixed form other tools read.
**
** The routines are plain C functions, so they find their recorder through
** one active pointer: Install (or Activate) makes a recorder the active one.
** (The user-data words cannot carry it: the trace checks that they are the
** two fixed values it set.) The host side is single-threaded, like the
** engine it stands in for.
**
** Besides the 25 routines the filter calls, every other routine id gets a
** catch-all that writes "SO? id", so a call the filter should never make
** shows in the trace instead of vanishing into SODummy.
**
** The texts handed to SOStringToId get their ids from a StringRegistry
** (session/string_registry.h), the same the text renderer keeps, and so
** does the pairing of object information with the record it was given for.
**
** Each line goes to an output sink the moment it is made, line feed and
** all, so a trace of any length costs no memory of its own: the program
** hands it standard output. A recorder made without a sink keeps its lines
** (Lines, Text), which is what the tests look at.
*/
#ifndef WMLHOST_TRACE_RECORDER_H
#define WMLHOST_TRACE_RECORDER_H

#include <cstdint>
#include <string>
#include <vector>

#include "host/filter_api.h"
#include "wmlhost/session/host_side.h"
#include "wmlhost/session/string_registry.h"
#include "wmlhost/streams/output_sink.h"

class TraceRecorder : public HostSide {
public:
    static constexpr uint64_t kUser1 = 0x1111222233334444ull;
    static constexpr uint64_t kUser2 = 0x5555666677778888ull;

    /* Keeps the lines. */
    TraceRecorder() : out_(&kept_) {}
    /* Writes every line to out, which must outlive the recorder. */
    explicit TraceRecorder(OutputSink& out) : out_(&out) {}
    ~TraceRecorder() override;
    TraceRecorder(const TraceRecorder&) = delete;
    TraceRecorder& operator=(const TraceRecorder&) = delete;

    /* Installs the routines and the user words on rec and activates this
    ** recorder. */
    void Install(VwSetSoRtnFn setSoRtn, VwSetUserFn setUser, ProcRecord* rec) override;
    void Activate() override;

    /* Writes an entry-point marker ("= " is prefixed). */
    void Marker(const std::string& text) override;
    /* The lines written so far. */
    size_t Progress() const override { return count_; }

    /* The lines kept by a recorder made without a sink (none otherwise). */
    const std::vector<std::string>& Lines() const { return kept_.Lines(); }
    /* Those lines, each ending with a line feed. */
    std::string Text() const;
    /* The texts handed to SOStringToId, in the order of their ids (id 1 first). */
    const std::vector<std::u16string>& Strings() const { return strings_.Texts(); }

    /* ---- used by the routines ---- */
    void Add(std::string line, uint64_t u1, uint64_t u2);
    /* A line for a call whose arguments are unknown (no user-data check). */
    void AddUnchecked(std::string line) { Put(std::move(line)); }
    uint32_t IdOf(const std::u16string& text) { return strings_.IdOf(text); }
    StringRegistry& Registry() { return strings_; }
    /* "info=ok|none|other" for a record whose object-information field is at
    ** field (null: no record, so never ok); forgets the information. */
    std::string TakeInfo(const void* field);

private:
    /* Writes one line; a sink that can take no more halts the recorder. */
    void Put(std::string line);

    LineSink kept_;
    OutputSink* out_;
    size_t count_ = 0;
    StringRegistry strings_; /* the trace shows ids, never a string's charset */
};

/* Formatting pieces of the trace, shared with other host-side tools. */
std::string TraceHex(uint32_t v, int digits);
std::string TraceRecord(const void* record, size_t bytes);
std::string TraceBytes(const char* s);
std::string TraceUnits(const uint16_t* s);

#endif
