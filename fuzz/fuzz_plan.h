/*
** fuzz_plan.h: what one fuzz input asks for. The deck is the input's
** front; the plan is read from its last bytes, so that a deck copied into
** the corpus as it is, with eight zero bytes after it, is read whole with
** the plainest plan:
**
**   last byte    bits 0-1 the run (0, 1: a well-behaved host and the resume
**                check; 2: a host whose reads or seeks fail; 3: an
**                allocation made to fail), bit 2 the UTF-8 mode, bits 3-5
**                the stop pattern (every 1st to 8th break), bit 6 no
**                64-bit seek and tell, bit 7 the host denies having them
**   then         the file type: below 0xF0 one of the eleven, else any
**                16-bit value from the two bytes before it
**   then         the buffer: bit 7 the actions mode; the other bits 0
**                refuse the option, else 1 to 64 KB
**   then         reads come up short: at most that many bytes (0: never)
**   then         four bytes seeding every random choice of the run (the
**                order of the restored stops, changed SaveData blocks, the
**                failing read, seek or allocation)
*/
#ifndef WML_FUZZ_FUZZ_PLAN_H
#define WML_FUZZ_FUZZ_PLAN_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "wmlhost/session/host_driver.h"
#include "wmlhost/streams/memory_stream.h"

enum class RunKind { RESUME_CHECK, FAILING_HOST, FAILING_ALLOCATION };

struct FuzzPlan {
    RunKind kind = RunKind::RESUME_CHECK;
    DriveOptions setup;  /* bufferKb 0: the option refused; no stops (a run asks for its own) */
    StreamFaults faults; /* the failures are filled in by the run from seed */
    uint32_t stopEvery = 1;
    uint32_t seed = 0;
    std::string deck;
};

FuzzPlan DecodePlan(const uint8_t* data, size_t size);

#endif
