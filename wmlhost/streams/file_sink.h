/*
** file_sink.h: output to a stdio stream (the program's standard output),
** with what went wrong kept rather than lost.
**
** The first failed write closes the sink: nothing after it is written. A
** reader that went away (EPIPE: "| head -1" has all it wanted) is told
** apart from a real write error (a full disk, > /dev/full), since the
** first is no error of ours and the second must be reported.
**
** What is written gathers in the sink's own buffer and goes to the stream
** in pieces of 64 KB: a trace line or a line of text is a few dozen
** bytes, and a stdio call for each would cost more than making it. So a
** failure may show only at a later write, or at Flush.
*/
#ifndef WMLHOST_STREAMS_FILE_SINK_H
#define WMLHOST_STREAMS_FILE_SINK_H

#include <cstdio>
#include <string>

#include "wmlhost/streams/output_sink.h"

class FileSink : public OutputSink {
public:
    explicit FileSink(std::FILE* file) : file_(file) {}

    void Write(std::string_view bytes) override;
    /* Writes out stdio's buffer; false when that failed (or an earlier write had). */
    bool Flush();
    bool Closed() const override { return error_ != 0; }

    /* The errno of the first failure, 0 while none. */
    int Error() const { return error_; }
    /* The failure was the reader closing its end of a pipe. */
    bool ReaderGone() const;

private:
    void Failed();
    /* Hands the buffer to the stream. */
    void Drain();

    std::FILE* file_;
    std::string buffer_;
    int error_ = 0;
};

#endif
