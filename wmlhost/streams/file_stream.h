/*
** file_stream.h: the host's file object over a file on disk, with both the
** 32-bit and the 64-bit seek/tell pairs, and GetInfo answering query 24
** (the 64-bit pair may be used).
**
** The 32-bit pair works on the low 4 GB only: Seek from the start takes an
** unsigned position, Seek from the end a signed distance, and Tell fails for
** a position that does not fit (the filter then uses the 64-bit pair anyway).
**
** A failed read answers -1, and the filter takes it for the end of the
** input; the stream keeps the first failure's reason (ReadError), since
** the host must not report a deck it could not read as converted.
**
** Standard input is read in place when it is a file; a pipe or a terminal
** cannot seek, which the filter needs (it measures a table before it reads
** it, and resumes at stopping points), so its bytes are first copied to a
** temporary file, which goes when the stream closes. Either way the deck is
** never held in memory.
*/
#ifndef WMLHOST_STREAMS_FILE_STREAM_H
#define WMLHOST_STREAMS_FILE_STREAM_H

#include <cerrno>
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
    /* Opens standard input (see above). False with a reason in *error when
    ** it could not be read or kept. */
    bool OpenStandardInput(std::string* error);
    void Close();
    /* The first n bytes of the file (fewer when it is shorter); the file is
    ** left at its start. */
    std::string Head(size_t n);

    HostStream* Host() { return &ops_; }
    std::FILE* File() const { return file_; }
    /* The errno of the first read that failed since the file was opened; 0
    ** while none did. */
    int ReadError() const { return readError_; }

    /* ---- used by the stream's operations ---- */
    void NoteReadError(int error) {
        if (readError_ == 0) readError_ = error != 0 ? error : EIO;
    }

private:
    HostStream ops_; /* first, so the filter's HostStream* is this object */
    std::FILE* file_ = nullptr;
    bool owned_ = false; /* closed with the stream (standard input is not) */
    int readError_ = 0;
};

#endif
