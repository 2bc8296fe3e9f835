/*
** host_side.cpp: the break answers shared by every set of host routines.
*/
#include "wmlhost/session/host_side.h"

uint32_t HostSide::AnswerBreak(uint32_t kind) {
    if (kind == BREAK_END_OF_DOCUMENT) finished_ = true;
    if (kind != BREAK_PARAGRAPH && kind != BREAK_TABLE_ROW) return 0;
    ++breaksCounted_;
    if (stopEvery_ != 0 && breaksCounted_ % stopEvery_ == 0) {
        stopAnsweredInRead_ = true;
        return 1;
    }
    return 0;
}
