// A coverage-guided fuzzer over whole decks (libFuzzer). The first input
// byte picks the file type, the second how often the host stops the read;
// the rest is the deck. The host is the project's own: the host sequence
// of wmlhost/session and the trace recorder, which answers the breaks as
// every host side does. Any fault is caught by the sanitizers; a read that
// ends without finishing the document or stopping aborts, and so does a
// read resumed at the first stopping point that does not finish.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "filter/entry_points.h"
#include "wmlhost/session/host_driver.h"
#include "wmlhost/streams/memory_stream.h"
#include "wmlhost/trace/trace_recorder.h"

namespace {
const int16_t kTypes[] = {1151, 1163, 1160, 1161, 1159, 1154, 1155, 1156, 1162, 1157, 1158, 1152};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    DriveOptions options;
    options.fileType = kTypes[data[0] % 12];
    options.stopEvery = data[1] % 4;
    options.bufferKb = 1;
    MemoryStream stream(std::string(reinterpret_cast<const char*>(data + 2), size - 2));

    TraceRecorder side;
    HostSession session(&VwGetRtns, side);
    if (!session.Open(stream.Host(), options)) std::abort();
    std::vector<StopPoint> stops;
    if (!session.ReadToEnd(&stops)) std::abort();
    if (!stops.empty()) {
        // Go back to the first stopping point once and read to the end.
        session.Restore(stops.front());
        TraceRecorder tail;
        tail.Install(session.Entries().setSoRtn, session.Entries().setUser, session.Record());
        session.Entries().read(session.Stream(), session.Record());
        if (!tail.Finished()) std::abort();
    }
    return 0;
}
