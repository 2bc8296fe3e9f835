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
** A deck is read in place when it is a regular file (as fstat tells on the
** file opened, whatever its name). Anything else (standard input from a
** pipe or a terminal, a named pipe, /dev/stdin, a process substitution, a
** device) cannot seek, which the filter needs (it measures a table before
** it reads it, and resumes at stopping points), text reads a deck through
** once before the filter does, and html has the filter read it twice; so
** its bytes are first copied to a temporary file in TMPDIR, which goes
** when the stream closes. Either way
** the deck is never held in memory.
**
** A deck may be no larger than a limit: a regular file's size is known when
** it is opened, and one over the limit is not read at all (one that grows
** after that is read to its end); a copy stops as soon as it passes the
** limit, so an endless device such as /dev/zero ends too.
*/
#ifndef WMLHOST_STREAMS_FILE_STREAM_H
#define WMLHOST_STREAMS_FILE_STREAM_H

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "host/host_stream.h"

class FileStream {
public:
    FileStream();
    ~FileStream();
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    static constexpr uint64_t NO_LIMIT = UINT64_MAX;

    /* Opens path for reading, copying it first when it is no regular file.
    ** False with a reason in *error (a directory, a missing or unreadable
    ** file, more than maxSize bytes, no temporary file to be had); the
    ** stream is then unusable. */
    bool Open(const std::string& path, std::string* error, uint64_t maxSize = NO_LIMIT);
    /* Opens standard input the same way. */
    bool OpenStandardInput(std::string* error, uint64_t maxSize = NO_LIMIT);
    /* A deck by the name the command line gives it: "-" is standard input. */
    bool OpenDeck(const std::string& name, std::string* error, uint64_t maxSize = NO_LIMIT);
    void Close();
    /* The first n bytes of the file (fewer when it is shorter); the file is
    ** left at its start. */
    std::string Head(size_t n);

    HostStream* Host() { return &ops_; }
    std::FILE* File() const { return file_; }
    /* The errno of the first read that failed since the file was opened; 0
    ** while none did. */
    int ReadError() const { return readError_; }

    /* Back to the start, for another read of the deck. */
    void Rewind();

    /* ---- used by the stream's operations ---- */
    void NoteReadError(int error) {
        if (readError_ == 0) readError_ = error != 0 ? error : EIO;
    }
    int32_t ReadBytes(uint8_t* buffer, uint32_t count, uint32_t* got);
    int32_t SeekTo(int64_t position);
    int64_t Position() const { return position_; }
    /* -1 when the system cannot say. */
    int64_t FileSize();

private:
    /* Reads from in place, or copies what is left of it; owned: in is this
    ** stream's to close. */
    bool Take(std::FILE* in, bool owned, uint64_t maxSize, std::string* error);
    bool Spool(std::FILE* in, uint64_t maxSize, std::string* error);

    HostStream ops_; /* first, so the filter's HostStream* is this object */
    std::FILE* file_ = nullptr;
    bool owned_ = false; /* closed with the stream (standard input is not) */
    int readError_ = 0;
    /* What the filter reads goes through two windows on the file, each a
    ** piece of kWindow bytes at a multiple of kWindow, read whole when
    ** first needed: the filter seeks back to where a card or a table began
    ** to read it again, often across the edge of a window, and finds both
    ** sides still there. The position is the stream's own, so that a look
    ** at the file by anyone else (Head, the encoding guess, an image read
    ** from the deck) does not move it. */
    static constexpr size_t kWindow = 1 << 16;
    struct Window {
        int64_t start = 0;
        size_t length = 0; /* 0: holds nothing */
        uint64_t used = 0; /* when it was last read from */
        /* kWindow bytes, taken at the first need and freed with the
        ** stream: a plain pointer keeps the stream a standard-layout
        ** class, whose HostStream the operations find at its start. */
        uint8_t* bytes = nullptr;
    };
    /* The window holding position, read in when it is not there; null at
    ** or past the end, or when the read failed (failed_). */
    const Window* WindowAt(int64_t position);
    Window windows_[2];
    uint64_t uses_ = 0;
    int64_t position_ = 0;
    bool failed_ = false;
};

#endif
