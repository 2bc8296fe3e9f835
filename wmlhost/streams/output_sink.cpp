/*
** output_sink.cpp: the sink that keeps lines.
*/
#include "wmlhost/streams/output_sink.h"

// Cuts the written bytes at line feeds, with partial_ carrying an unfinished line between calls:
// "ab" then "c\nd" stores "abc" and keeps "d".
void LineSink::Write(std::string_view bytes) {
    size_t start = 0;
    while (start < bytes.size()) {
        size_t nl = bytes.find('\n', start);
        if (nl == std::string_view::npos) {
            partial_.append(bytes.substr(start));
            return;
        }
        partial_.append(bytes.substr(start, nl - start));
        lines_.push_back(std::move(partial_));
        partial_.clear();
        start = nl + 1;
    }
}
