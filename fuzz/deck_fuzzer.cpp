// A coverage-guided fuzzer over whole decks (libFuzzer). The first input
// byte picks the file type, the second how often the host stops the read;
// the rest is the deck. Any fault is caught by the sanitizers; a read that
// ends without finishing the document, or without a stop, aborts.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "filter/entry_points.h"
#include "wmlhost/streams/memory_stream.h"
#include "quarnel/quarnel_control.h"

namespace {

uint32_t gStopEvery = 0;
uint32_t gBreaks = 0;
bool gFinished = false;
bool gStopped = false;

uint32_t EmitBreak(uint32_t kind, uint32_t, uint64_t, uint64_t) {
    if (kind == BREAK_END_OF_DOCUMENT) gFinished = true;
    if (kind != BREAK_PARAGRAPH && kind != BREAK_TABLE_ROW) return 0;
    if (gStopEvery != 0 && ++gBreaks % gStopEvery == 0) {
        gStopped = true;
        return 1;
    }
    return 0;
}

uint32_t StringToId(const uint16_t*, uint32_t, uint16_t, uint32_t* id, uint64_t, uint64_t) {
    *id = 1;
    return 0;
}

const int16_t kTypes[] = {1151, 1163, 1160, 1161, 1159, 1154, 1155, 1156, 1162, 1157, 1158, 1152};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    int16_t type = kTypes[data[0] % 12];
    gStopEvery = data[1] % 4;
    gBreaks = 0;
    gFinished = false;
    MemoryStream stream(std::string(reinterpret_cast<const char*>(data + 2), size - 2));
    QuarnelSetOption(OPTION_INPUT_BUFFER_KB, 1);
    ProcRecord* rec = VwAllocProc();
    InputStream* in = nullptr;
    VwLocalUp(stream.Host(), &in, rec);
    VwSetSoRtn(RTN_EMIT_BREAK, reinterpret_cast<SoProc>(&EmitBreak), rec);
    VwSetSoRtn(RTN_STRING_TO_ID, reinterpret_cast<SoProc>(&StringToId), rec);
    FileTypeInfo info;
    VwStreamOpen(in, type, nullptr, &info, rec);
    if (type != 1152) {
        VwStreamSection(in, rec);
        uint8_t save[516];
        SeekRecord first{};
        bool haveFirst = false;
        for (int reads = 0; !gFinished; ++reads) {
            gStopped = false;
            VwStreamRead(in, rec);
            if (!gFinished && !gStopped) std::abort();
            if (gStopped && !haveFirst) {
                // Keep the first stopping point and go back to it once at the end.
                VwStreamTell(in, &first);
                VwGetData(save, rec);
                haveFirst = true;
            }
        }
        if (haveFirst) {
            VwStreamSeek(in, &first);
            VwSetData(save, rec);
            gStopEvery = 0;
            gFinished = false;
            VwStreamRead(in, rec);
            if (!gFinished) std::abort();
        }
    }
    VwStreamClose(in, rec);
    HostStream* back = nullptr;
    VwLocalDown(in, &back);
    VwFreeProc(rec);
    return 0;
}
