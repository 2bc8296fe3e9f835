/*
** host_side.cpp: the break answers shared by every set of host routines.
*/
#include "wmlhost/session/host_side.h"

#include <cstdio>

uint32_t HostSide::AnswerBreak(uint32_t kind) {
    if (kind == WML_BREAK_END_OF_DOCUMENT) finished_ = true;
    // Other kinds are not counted. With stopEvery_ 3, breaks 3, 6 and 9 get 1, however many reads
    // they span.
    if (kind != WML_BREAK_PARAGRAPH && kind != WML_BREAK_TABLE_ROW) return 0;
    ++breaksCounted_;
    if (halted_) {
        stopAnsweredInRead_ = true;
        return 1;
    }
    if (stopEvery_ != 0 && breaksCounted_ % stopEvery_ == 0) {
        stopAnsweredInRead_ = true;
        return 1;
    }
    return 0;
}

void HostSide::Fail(const char* reason) noexcept {
    halted_ = true;
    if (failure_[0] != '\0') return;
    // An empty reason is replaced because Failed() recognizes a failure by the text's first
    // character.
    std::snprintf(failure_, sizeof failure_, "%s",
                  reason != nullptr && reason[0] != '\0' ? reason : "a host routine failed");
}
