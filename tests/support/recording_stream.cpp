/*
** recording_stream.cpp: the host file object that logs what it is asked.
*/
#include "tests/support/recording_stream.h"

#include <cstring>

// Serves a file from memory, or from this pattern, through the host's function pointers and logs
// each call. A call arrives with a HostStream*, Of turns that into the owning object, and the call
// is logged before it can fail, so refused calls show in the log as well. Reads, seeks and tells
// of both widths share the one position pos.
uint8_t PatternByte(uint64_t offset) {
    /* Changes with every byte and with every kilobyte, so that a byte read
    ** from the wrong offset shows. */
    return static_cast<uint8_t>((offset * 7u) ^ (offset >> 10) ^ (offset >> 24));
}

RecordingStream::RecordingStream(std::string bytes) : bytes_(std::move(bytes)) { Install(); }

RecordingStream RecordingStream::Virtual(uint64_t size) {
    RecordingStream s{std::string()};
    s.virtual_ = true;
    s.virtualSize_ = size;
    return s;
}

// The link is copied with any pointers Refuse64 made null, but its owner still names the old
// object and has to be set to this one, or calls would be logged and answered there. A Host()
// pointer taken before the move still leads to the old object.
RecordingStream::RecordingStream(RecordingStream&& other) noexcept
    : pos(other.pos), link_(other.link_), bytes_(std::move(other.bytes_)), virtual_(other.virtual_),
      virtualSize_(other.virtualSize_), getInfoResult_(other.getInfoResult_), failReads_(other.failReads_),
      failSeeks_(other.failSeeks_), failTells_(other.failTells_), calls_(std::move(other.calls_)) {
    link_.owner = this;
}

void RecordingStream::Install() {
    link_.host.Read = &DoRead;
    link_.host.Seek = &DoSeek;
    link_.host.Tell = &DoTell;
    link_.host.GetInfo = &DoGetInfo;
    link_.host.Seek64 = &DoSeek64;
    link_.host.Tell64 = &DoTell64;
    link_.owner = this;
}

// Install puts both 64-bit pointers back first, so each call replaces the refusal before it and
// NONE lifts it. With a null pointer GetInfo still answers 0.
void RecordingStream::Refuse64(Refusal how) {
    Install();
    getInfoResult_ = how == GET_INFO_FAILS ? -1 : 0;
    if (how == NO_SEEK64) link_.host.Seek64 = nullptr;
    if (how == NO_TELL64) link_.host.Tell64 = nullptr;
}

// Uses up one failure per seek of either width, before whence is looked at; a seek failed this way
// leaves pos where it was.
bool RecordingStream::SeekFails() {
    if (failSeeks_ == 0) return false;
    --failSeeks_;
    return true;
}

std::vector<std::string> RecordingStream::TakeCalls() {
    std::vector<std::string> out;
    out.swap(calls_);
    return out;
}

// Empties the log just as TakeCalls does, so only one of the two can see a given call.
std::string RecordingStream::TakeLog() {
    std::string out;
    for (const std::string& c : TakeCalls()) {
        if (!out.empty()) out += "; ";
        out += c;
    }
    return out;
}

int32_t RecordingStream::DoRead(HostStream* h, uint8_t* buffer, uint32_t count, uint32_t* got) {
    RecordingStream* s = Of(h);
    s->calls_.push_back("Read " + std::to_string(count));
    if (s->failReads_ > 0) {
        --s->failReads_;
        *got = count;
        return -1;
    }
    uint64_t size = s->Size();
    // pos may lie past the end, where the subtraction would wrap round. With size 10 and pos 8, a
    // read of 4 gives 2 bytes, and the next gives 0 with status 0: the end is no failure.
    uint64_t n = s->pos >= size ? 0 : size - s->pos;
    if (n > count) n = count;
    for (uint64_t i = 0; i < n; ++i) buffer[i] = s->ByteAt(s->pos + i);
    s->pos += n;
    *got = static_cast<uint32_t>(n);
    return 0;
}

int32_t RecordingStream::DoSeek(HostStream* h, int32_t whence, uint32_t offset) {
    RecordingStream* s = Of(h);
    s->calls_.push_back("Seek " + std::to_string(whence) + " " + std::to_string(offset));
    if (s->SeekFails()) return -1;
    if (whence == 0) {
        s->pos = offset;
        return 0;
    }
    if (whence == 2) {
        /* The offset is two's complement from the end. */
        int64_t at = static_cast<int64_t>(s->Size()) + static_cast<int32_t>(offset);
        // From a size of 10, offset 0xFFFFFFFC is -4 and lands at 6, while -11 would fall before
        // the start and is refused with pos unmoved. Landing past the end is allowed.
        if (at < 0) return -1;
        s->pos = static_cast<uint64_t>(at);
        return 0;
    }
    return -1;
}

// Keeps the low 32 bits of the position: at 4294967301 it reports 5.
int32_t RecordingStream::DoTell(HostStream* h, uint32_t* at) {
    RecordingStream* s = Of(h);
    s->calls_.push_back("Tell");
    *at = static_cast<uint32_t>(s->pos);
    return s->failTells_ ? -1 : 0;
}

int32_t RecordingStream::DoGetInfo(HostStream* h, int32_t query, void* arg) {
    RecordingStream* s = Of(h);
    // Logs only whether arg is null, since an address would differ between runs and spoil a
    // comparison of logs.
    s->calls_.push_back("GetInfo " + std::to_string(query) + " " + (arg == nullptr ? "0" : "arg"));
    return query == WML_HOST_INFO_SEEK64 ? s->getInfoResult_ : -1;
}

int32_t RecordingStream::DoSeek64(HostStream* h, int32_t whence, int64_t offset) {
    RecordingStream* s = Of(h);
    s->calls_.push_back("Seek64 " + std::to_string(whence) + " " + std::to_string(offset));
    if (s->SeekFails()) return -1;
    // Takes offsets from the start alone, unlike DoSeek, which also seeks from the end.
    if (whence != 0 || offset < 0) return -1;
    s->pos = static_cast<uint64_t>(offset);
    return 0;
}

int32_t RecordingStream::DoTell64(HostStream* h, int64_t* at) {
    RecordingStream* s = Of(h);
    s->calls_.push_back("Tell64");
    *at = static_cast<int64_t>(s->pos);
    return s->failTells_ ? -1 : 0;
}
