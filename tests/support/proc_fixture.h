/*
** proc_fixture.h: a ProcRecord over an in-memory deck, opened like a host
** opens a document (record, stream, routines, VwStreamOpen and
** VwStreamSection), with the recording host installed, so that tests can
** call the filter's internal operations directly.
**
** It also gives the record the two 1024-byte buffers that a read would
** take, since the element handlers read attribute values into them, and
** the document's working buffers, which its first read would take.
*/
#ifndef WML_TESTS_PROC_FIXTURE_H
#define WML_TESTS_PROC_FIXTURE_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/proc_record.h"
#include "wmlhost/streams/memory_stream.h"
#include "wmlhost/trace/trace_lines.h"
#include "wmlhost/trace/trace_recorder.h"

class ProcFixture {
public:
    explicit ProcFixture(const std::string& deck, int16_t fileType = 1151, uint32_t bufferKb = 2);
    ~ProcFixture();
    ProcFixture(const ProcFixture&) = delete;
    ProcFixture& operator=(const ProcFixture&) = delete;

    wml::ProcRecord* rec = nullptr;
    wml::InputStream* stream = nullptr;
    MemoryStream memory;
    TraceRecorder trace;

    /* The trace lines recorded since the last call (or since the section
    ** was announced). */
    std::vector<std::string> TakeLines();
    /* Answer 1 to every nth paragraph or row break. */
    void StopEvery(uint32_t n) { trace.SetStopEvery(n); }

private:
    size_t taken_ = 0;
    uint8_t* text_ = nullptr; /* ours: a read clears the record's pointers */
    uint8_t* scratch_ = nullptr;
};

/* The host's UTF-8 mode option, on for the guard's lifetime (documents
** opened meanwhile read plain decks as UTF-8), off again after. */
struct Utf8ModeOn {
    Utf8ModeOn();
    ~Utf8ModeOn();
    Utf8ModeOn(const Utf8ModeOn&) = delete;
    Utf8ModeOn& operator=(const Utf8ModeOn&) = delete;
};

/* Our options are read when a document opens: for each way the host's
** utility library may answer one (it does not know it, or its word is 0,
** 1 or another word), a fixture opened on an empty deck with that answer,
** handed to check with whether the option counts as on. The options are
** cleared after. */
void ForEachOptionAnswer(int32_t option, const std::function<void(ProcFixture& f, bool on, const char* what)>& check);

#endif
