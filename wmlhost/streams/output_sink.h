/*
** output_sink.h: where a host side's output goes as it is made. The trace
** recorder writes each line the moment its call arrives, the text renderer
** each line once it is laid out, so neither holds more of a deck's output
** than the piece in hand.
**
** A sink that can take no more (a failed write, a reader that went away)
** says so through Closed(); the side then asks the filter to stop at its
** next break, since nothing more it makes could go anywhere.
*/
#ifndef WMLHOST_STREAMS_OUTPUT_SINK_H
#define WMLHOST_STREAMS_OUTPUT_SINK_H

#include <string>
#include <string_view>
#include <vector>

class OutputSink {
public:
    virtual ~OutputSink() = default;
    virtual void Write(std::string_view bytes) = 0;
    virtual bool Closed() const { return false; }
};

/* Takes everything and keeps nothing. */
class DiscardSink : public OutputSink {
public:
    void Write(std::string_view) override {}
};

/* Keeps everything written, in one string. */
class StringSink : public OutputSink {
public:
    void Write(std::string_view bytes) override { text_.append(bytes); }
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

/* Keeps what is written as lines, each without its line feed: for tests
** that look at a trace line by line. A last line without its line feed is
** kept apart until one comes. */
class LineSink : public OutputSink {
public:
    void Write(std::string_view bytes) override;
    const std::vector<std::string>& Lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
    std::string partial_;
};

#endif
