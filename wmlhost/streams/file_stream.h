/*
** file_stream.h: the host's file object over a file on disk, with both the
** 32-bit and the 64-bit seek/tell pairs, and GetInfo answering query 24
** (the 64-bit pair may be used).
**
** The 32-bit pair works on the low 4 GB only: Seek from the start takes an
** unsigned position, Seek from the end a signed distance, and Tell fails for
** a position that does not fit (the filter then uses the 64-bit pair anyway).
*/
#ifndef WMLHOST_STREAMS_FILE_STREAM_H
#define WMLHOST_STREAMS_FILE_STREAM_H

#include <cstddef>
#include <cstdio>
#include <string>

#include "host/host_stream.h"

class FileStream {
public:
    FileStream();
    ~FileStream();
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    /* Opens path for reading. False with a reason in *error (a directory, a
    ** missing or unreadable file); the stream is then unusable. */
    bool Open(const std::string& path, std::string* error);
    void Close();
    /* The first n bytes of the file (fewer when it is shorter); the file is
    ** left at its start. */
    std::string Head(size_t n);

    HostStream* Host() { return &ops_; }
    std::FILE* File() const { return file_; }

private:
    HostStream ops_; /* first, so the filter's HostStream* is this object */
    std::FILE* file_ = nullptr;
};

#endif
