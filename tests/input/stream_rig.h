/*
** stream_rig.h: a ProcRecord with an InputStream over a RecordingStream,
** set up the way a host does it (VwAllocProc, the buffer option, VwLocalUp),
** and an SOSetCharset routine that writes down what it is told.
*/
#ifndef WML_TESTS_INPUT_STREAM_RIG_H
#define WML_TESTS_INPUT_STREAM_RIG_H

#include <cstdint>
#include <string>
#include <vector>

#include "filter/entry_points.h"
#include "input/input_stream.h"
#include "quarnel/quarnel_control.h"
#include "tests/support/recording_stream.h"

/* One SOSetCharset call: the host charset id and both user words. */
struct Announcement {
    uint32_t hostCharset;
    uint64_t user1, user2;
};

struct StreamRig {
    RecordingStream file;
    wml::ProcRecord* rec = nullptr;
    wml::InputStream* in = nullptr;
    std::vector<Announcement> announced;

    static constexpr uint64_t kUser2 = 0x5EC04Du;

    explicit StreamRig(std::string bytes, uint32_t bufferKb = 1)
        : StreamRig(RecordingStream(std::move(bytes)), bufferKb) {}
    StreamRig(RecordingStream&& f, uint32_t bufferKb) : file(std::move(f)) {
        QuarnelSetOption(WML_OPTION_INPUT_BUFFER_KB, bufferKb);
        rec = wml::RecordOf(VwAllocProc());
        ::InputStream* handle = nullptr;
        VwLocalUp(file.Host(), &handle, rec);
        in = wml::StreamOf(handle);
        rec->stream = in;
        VwSetSoRtn(WML_RTN_SET_CHARSET, reinterpret_cast<WmlSoProc>(&RecordCharset), rec);
        VwSetUser(reinterpret_cast<uint64_t>(&announced), kUser2, rec);
        file.TakeCalls();
    }
    ~StreamRig() {
        HostStream* back = nullptr;
        if (in != nullptr) VwLocalDown(in, &back);
        VwFreeProc(rec);
    }
    StreamRig(const StreamRig&) = delete;
    StreamRig& operator=(const StreamRig&) = delete;

    /* The next n bytes through the inline fetch, END_OF_INPUT included. */
    std::vector<uint16_t> Bytes(size_t n) {
        std::vector<uint16_t> out;
        for (size_t i = 0; i < n; ++i) out.push_back(StreamGetByte(in));
        return out;
    }
    void Skip(size_t n) {
        for (size_t i = 0; i < n; ++i) (void)StreamGetByte(in);
    }
    uint32_t Tell() {
        SeekRecord r{0xABCD, 0};
        (void)VwStreamTell(in, &r);
        return r.position;
    }

    static uint32_t RecordCharset(uint32_t hostCharset, uint64_t u1, uint64_t u2) {
        reinterpret_cast<std::vector<Announcement>*>(u1)->push_back({hostCharset, u1, u2});
        return 0;
    }
};

#endif
