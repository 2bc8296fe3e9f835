/*
** progress_line.h: a line on standard error that says how far a long run
** of many decks has come ("wmlhost: 120/4000 decks/sub/a.wml"), rewritten
** in place.
**
** Only for a person watching: it shows when standard error is a terminal,
** the run has several decks, and the run has taken a second already (a
** short one never flickers); and not when the text goes to the same
** terminal, where it would cut into it. Every message clears it first, and
** so does the end of the run, so nothing of it stays on the screen.
*/
#ifndef WMLHOST_PROGRESS_LINE_H
#define WMLHOST_PROGRESS_LINE_H

#include <chrono>
#include <cstddef>
#include <string>

class ProgressLine {
public:
    /* total: the decks of the run; outputToFiles: the output goes to -o DIR,
    ** not to standard output. */
    ProgressLine(size_t total, bool outputToFiles);
    ~ProgressLine() { Clear(); }
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    /* Deck index (from 0), named file, is the one being handed on now. */
    void Show(size_t index, const std::string& file);
    /* Takes the line off the screen, if it is on it. */
    void Clear();

private:
    bool enabled_;
    size_t total_;
    size_t shownWidth_ = 0; /* columns of the line on the screen; 0: none */
    std::chrono::steady_clock::time_point start_, last_;
};

#endif
