/*
** trace_recorder.h: the host's 25 output routines as a recorder that writes
** one trace line per call, in the fixed form other tools read.
**
** The routines are plain C functions, so they find their recorder through
** one active pointer: Install (or Activate) makes a recorder the active one.
** The host side is single-threaded, like the engine it stands in for.
*/
#ifndef WMLHOST_TRACE_RECORDER_H
#define WMLHOST_TRACE_RECORDER_H

#include <cstdint>
#include <string>
#include <vector>

#include "host/filter_api.h"

class TraceRecorder {
public:
    static constexpr uint64_t kUser1 = 0x1111222233334444ull;
    static constexpr uint64_t kUser2 = 0x5555666677778888ull;

    /* Installs the routines and the user words on rec and activates this
    ** recorder. */
    void Install(VwSetSoRtnFn setSoRtn, VwSetUserFn setUser, ProcRecord* rec);
    void Activate();

    /* Appends an entry-point marker ("= " is prefixed). */
    void Marker(const std::string& text);

    /* Answer 1 to every nth paragraph or row break (0: never). */
    void SetStopEvery(uint32_t n) { stopEvery_ = n; }
    /* Forget the breaks answered in the current read. */
    void BeginRead() { stopAnsweredInRead_ = false; }

    bool Finished() const { return finished_; }
    bool AbortSeen() const { return abortSeen_; }
    bool StopAnsweredInRead() const { return stopAnsweredInRead_; }

    const std::vector<std::string>& Lines() const { return lines_; }
    /* All lines, each ending with a line feed. */
    std::string Text() const;
    /* The texts handed to SOStringToId, in the order of their ids (id 1 first). */
    const std::vector<std::u16string>& Strings() const { return strings_; }

    /* ---- used by the routines ---- */
    void Add(std::string line, uint64_t u1, uint64_t u2);
    uint32_t AnswerBreak(uint32_t kind);
    uint32_t IdOf(const std::u16string& text);
    void NoteAbort() { abortSeen_ = true; }
    void SetInfoTarget(const void* p) { infoTarget_ = p; infoSet_ = true; }
    /* "info=ok|none|other" for a record whose object-information field is at
    ** field; forgets the target. */
    std::string TakeInfo(const void* field);

private:
    std::vector<std::string> lines_;
    std::vector<std::u16string> strings_;
    uint32_t stopEvery_ = 0;
    uint32_t breaksCounted_ = 0;
    bool stopAnsweredInRead_ = false;
    bool finished_ = false;
    bool abortSeen_ = false;
    const void* infoTarget_ = nullptr;
    bool infoSet_ = false;
};

/* Formatting pieces of the trace, shared with other host-side tools. */
std::string TraceHex(uint32_t v, int digits);
std::string TraceRecord(const void* record, size_t bytes);
std::string TraceBytes(const char* s);
std::string TraceUnits(const uint16_t* s);

#endif
