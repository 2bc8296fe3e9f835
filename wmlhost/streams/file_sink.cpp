/*
** file_sink.cpp: writing to a stdio stream and keeping its first failure.
*/
#include "wmlhost/streams/file_sink.h"

#include <cerrno>

void FileSink::Failed() {
    /* A failure that leaves errno unset is still a failure. */
    error_ = errno != 0 ? errno : EIO;
}

namespace {
constexpr size_t kPiece = 1 << 16;
} // namespace

void FileSink::Write(std::string_view bytes) {
    if (error_ != 0) return;
    buffer_.append(bytes);
    if (buffer_.size() >= kPiece) Drain();
}

void FileSink::Drain() {
    if (error_ == 0 && !buffer_.empty()) {
        errno = 0;
        if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) Failed();
    }
    buffer_.clear();
}

bool FileSink::Flush() {
    Drain();
    if (error_ != 0) return false;
    errno = 0;
    if (std::fflush(file_) != 0) Failed();
    return error_ == 0;
}

bool FileSink::ReaderGone() const { return error_ == EPIPE; }
