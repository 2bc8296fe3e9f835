/*
** trace_deck.cpp: one deck from memory to its trace.
*/
#include "wmlhost/trace/trace_deck.h"

#include "wmlhost/streams/memory_stream.h"
#include "wmlhost/trace/trace_recorder.h"

// Plays one in-memory deck through the host driver into a recorder that lives only for this call,
// then returns what the recorder gathered.
std::string TraceDeck(VwGetRtnsFn getRtns, const std::string& bytes, const DriveOptions& options,
                      std::vector<StopPoint>* stops) {
    TraceRecorder trace;
    MemoryStream stream(bytes);
    DriveDocument(getRtns, trace, stream.Host(), options, stops);
    return trace.Text();
}
