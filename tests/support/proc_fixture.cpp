/*
** proc_fixture.cpp: opening a document on an in-memory deck for unit tests.
*/
#include "tests/support/proc_fixture.h"

#include <cstring>

#include "core/heap.h"
#include "core/stream_buffers.h"
#include "filter/entry_points.h"
#include "quarnel/quarnel_control.h"

using namespace wml;

// Brings a document up step by step for a test and takes it down again. The input buffer size is
// set before the open because options are read then, and the recorder goes in before it so that
// calls made while opening reach the trace. The fixture owns both scratch buffers and the record
// only borrows them. TakeLines hands out the trace piece by piece, with taken_ marking how far it
// has got.
ProcFixture::ProcFixture(const std::string& deck, int16_t fileType, uint32_t bufferKb) : memory(deck) {
    rec = RecordOf(VwAllocProc());
    QuarnelSetOption(WML_OPTION_INPUT_BUFFER_KB, bufferKb);
    ::InputStream* handle = nullptr;
    VwLocalUp(memory.Host(), &handle, rec);
    stream = StreamOf(handle);
    trace.Install(&VwSetSoRtn, &VwSetUser, rec);
    FileTypeInfo info;
    std::memset(&info, 0, sizeof info);
    VwStreamOpen(stream, fileType, nullptr, &info, rec);
    VwStreamSection(stream, rec);
    text_ = static_cast<uint8_t*>(HeapAllocate(SCRATCH_SIZE));
    scratch_ = static_cast<uint8_t*>(HeapAllocate(SCRATCH_SIZE));
    rec->textBuffer = text_;
    rec->scratch = scratch_;
    std::memset(rec->textBuffer, 0, SCRATCH_SIZE);
    std::memset(rec->scratch, 0, SCRATCH_SIZE);
    /* As the document's first read does: from here on no tag needs memory
    ** of its own, and an allocation a test makes fail is one that remains. */
    (void)TakeStreamBuffers(rec);
    taken_ = trace.Lines().size();
}

Utf8ModeOn::Utf8ModeOn() { QuarnelSetOption(WML_OPTION_UTF8_MODE, 1); }
// Sets 0 whatever the mode was before, so the end of an inner guard also ends an outer one.
Utf8ModeOn::~Utf8ModeOn() { QuarnelSetOption(WML_OPTION_UTF8_MODE, 0); }

ProcFixture::~ProcFixture() {
    HeapRelease(text_);
    HeapRelease(scratch_);
    // Cleared before the close, so that the record holds no pointer to freed memory by then.
    rec->textBuffer = nullptr;
    rec->scratch = nullptr;
    VwStreamClose(stream, rec);
    HostStream* back = nullptr;
    if (stream != nullptr) VwLocalDown(stream, &back);
    VwFreeProc(rec);
}

// Copies the lines past taken_ and moves the mark to the end; with nothing new the result is
// empty.
std::vector<std::string> ProcFixture::TakeLines() {
    trace.Activate();
    const std::vector<std::string>& all = trace.Lines();
    std::vector<std::string> out(all.begin() + static_cast<long>(taken_), all.end());
    taken_ = all.size();
    return out;
}

void ForEachOptionAnswer(int32_t option, const std::function<void(ProcFixture& f, bool on, const char* what)>& check) {
    // 0x80000000 has its top bit alone set: a check of the low bit, or for a signed value above
    // zero, would take it for off.
    const struct {
        const char* what;
        bool set;
        uint32_t word;
        bool on;
    } answers[] = {{"refused", false, 0, false},
                   {"zero", true, 0, false},
                   {"one", true, 1, true},
                   {"any other word", true, 0x80000000u, true}};
    for (const auto& a : answers) {
        // "refused" sets no word of its own, so it relies on this to drop one left by earlier
        // code.
        QuarnelClearOptions();
        if (a.set) QuarnelSetOption(option, a.word);
        ProcFixture f("<wml/>");
        check(f, a.on, a.what);
    }
    QuarnelClearOptions();
}
