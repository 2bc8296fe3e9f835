/*
** status.h: the read's status word, read and set in one way everywhere.
**
** ReadStatus gathers why a read cannot go on: the end of the input, a stop
** the host asked for at a break, memory running out. A stop request is the
** gentle one: it lets the token in hand finish, so the read ends at a token
** boundary that a resumed read can start from. Everything else makes the
** scanners give up at once.
*/
#ifndef WML_FILTER_CORE_STATUS_H
#define WML_FILTER_CORE_STATUS_H

#include <cstdint>

#include "core/proc_record.h"

namespace wml {

inline void SetOutOfMemory(ProcRecord* rec) {
    rec->readStatus = static_cast<uint16_t>(rec->readStatus | READ_OUT_OF_MEMORY);
}

inline bool OutOfMemory(const ProcRecord* rec) { return (rec->readStatus & READ_OUT_OF_MEMORY) != 0; }

/* True when something other than a stop request alone has been recorded:
** the scanners then return empty at once. */
inline bool ScanningMustStop(const ProcRecord* rec) {
    return rec->readStatus != 0 && (rec->readStatus & READ_STOP_REQUESTED) == 0;
}

inline bool StopAsked(const ProcRecord* rec) { return (rec->readStatus & READ_STOP_REQUESTED) != 0; }

/* The host answers a paragraph or row break; low 16 bits of 1 ask the read
** to stop there. Returns the low 16 bits. */
inline uint16_t HeedBreakAnswer(uint32_t answer, ProcRecord* rec) {
    uint16_t low = static_cast<uint16_t>(answer & 0xFFFFu);
    if (low == 1) rec->readStatus = static_cast<uint16_t>(rec->readStatus | READ_STOP_REQUESTED);
    return low;
}

} // namespace wml

#endif
