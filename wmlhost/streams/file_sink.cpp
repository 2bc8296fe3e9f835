/*
** file_sink.cpp: writing to a stdio stream and keeping its first failure.
*/
#include "wmlhost/streams/file_sink.h"

#include <cerrno>

void FileSink::Failed() {
    /* A failure that leaves errno unset is still a failure. */
    error_ = errno != 0 ? errno : EIO;
}

void FileSink::Write(std::string_view bytes) {
    if (error_ != 0 || bytes.empty()) return;
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) Failed();
}

bool FileSink::Flush() {
    if (error_ != 0) return false;
    errno = 0;
    if (std::fflush(file_) != 0) Failed();
    return error_ == 0;
}

bool FileSink::ReaderGone() const { return error_ == EPIPE; }
