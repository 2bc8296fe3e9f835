/*
** recording_stream.h: a host file object over memory that writes down every
** call the filter makes of it, with its arguments, and can be told to
** misbehave: refuse the 64-bit seek/tell pair (GetInfo answering non-zero,
** or either pointer null), fail reads, fail seeks. Tests compare the call log
** with what the input stream is meant to ask, call for call.
**
** A failed read writes a bogus count into the caller's variable (a whole
** buffer's worth): the filter must go by the status, not by the count.
**
** For positions past 2 GB there is a virtual form: a file of a given size
** whose byte at offset o is PatternByte(o), with no memory behind it.
*/
#ifndef WML_TESTS_RECORDING_STREAM_H
#define WML_TESTS_RECORDING_STREAM_H

#include <cstdint>
#include <string>
#include <vector>

#include "host/host_stream.h"

uint8_t PatternByte(uint64_t offset);

class RecordingStream {
public:
    explicit RecordingStream(std::string bytes);
    /* A file of `size` bytes of PatternByte. */
    static RecordingStream Virtual(uint64_t size);

    RecordingStream(const RecordingStream&) = delete;
    RecordingStream& operator=(const RecordingStream&) = delete;
    RecordingStream(RecordingStream&& other) noexcept;

    HostStream* Host() { return &link_.host; }

    /* How the 64-bit pair is refused. */
    enum Refusal { NONE, GET_INFO_FAILS, NO_SEEK64, NO_TELL64 };
    void Refuse64(Refusal how);

    /* The next n reads (or seeks, of either width) fail. */
    void FailReads(int n) { failReads_ = n; }
    void FailSeeks(int n) { failSeeks_ = n; }
    /* Tell (either width) fails from now on (it still writes the position). */
    void FailTells(bool on) { failTells_ = on; }

    /* The calls so far, one per entry, as "Read 1024", "Seek 0 5",
    ** "Tell", "GetInfo 24 0", "Seek64 0 5", "Tell64"; then cleared. */
    std::vector<std::string> TakeCalls();
    std::string TakeLog(); /* the same joined with "; " */

    /* The file as the host sees it. */
    void Append(const std::string& more) { bytes_ += more; }
    uint64_t Size() const { return virtual_ ? virtualSize_ : bytes_.size(); }
    uint64_t pos = 0; /* the host's own file position, which tests may move */

private:
    struct Link {
        HostStream host; /* first: the filter's HostStream* is this Link */
        RecordingStream* owner;
    };
    static RecordingStream* Of(HostStream* h) { return reinterpret_cast<Link*>(h)->owner; }
    static int32_t DoRead(HostStream* h, uint8_t* buffer, uint32_t count, uint32_t* got);
    static int32_t DoSeek(HostStream* h, int32_t whence, uint32_t offset);
    static int32_t DoTell(HostStream* h, uint32_t* at);
    static int32_t DoGetInfo(HostStream* h, int32_t query, void* arg);
    static int32_t DoSeek64(HostStream* h, int32_t whence, int64_t offset);
    static int32_t DoTell64(HostStream* h, int64_t* at);
    void Install();
    bool SeekFails();
    uint8_t ByteAt(uint64_t o) const { return virtual_ ? PatternByte(o) : static_cast<uint8_t>(bytes_[o]); }

    Link link_{};
    std::string bytes_;
    bool virtual_ = false;
    uint64_t virtualSize_ = 0;
    int32_t getInfoResult_ = 0;
    int failReads_ = 0;
    int failSeeks_ = 0;
    bool failTells_ = false;
    std::vector<std::string> calls_;
};

#endif
