/*
** fuzz_plan.cpp: reading the plan from the end of a fuzz input.
*/
#include "fuzz/fuzz_plan.h"

#include <fuzzer/FuzzedDataProvider.h>

#include "host/file_types.h"

namespace {
#define WML_FUZZ_TYPE(id, name, encoding) id,
const int16_t kFileTypes[] = {WML_FILE_TYPES(WML_FUZZ_TYPE)};
#undef WML_FUZZ_TYPE
} // namespace

FuzzPlan DecodePlan(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    FuzzPlan p;
    const uint8_t flags = in.ConsumeIntegral<uint8_t>();
    switch (flags & 3u) {
    case 2: p.kind = RunKind::FAILING_HOST; break;
    case 3: p.kind = RunKind::FAILING_ALLOCATION; break;
    default: p.kind = RunKind::RESUME_CHECK; break;
    }
    p.setup.utf8 = (flags & 0x04u) != 0;
    p.stopEvery = 1u + ((flags >> 3) & 7u);
    p.faults.wide = (flags & 0x40u) == 0;
    p.faults.claimsWide = (flags & 0x80u) == 0;

    const uint8_t type = in.ConsumeIntegral<uint8_t>();
    p.setup.fileType = type < 0xF0 ? kFileTypes[type % WML_FILE_TYPE_COUNT] : in.ConsumeIntegral<int16_t>();

    /* The buffer byte's top bit turns the actions mode on; the rest sizes
    ** the buffer. */
    const uint8_t bufferByte = in.ConsumeIntegral<uint8_t>();
    p.setup.actions = (bufferByte & 0x80u) != 0;
    const uint8_t buffer = static_cast<uint8_t>(bufferByte & 0x7Fu);
    p.setup.bufferKb = buffer == 0 ? 0u : 1u + (buffer - 1u) % 64u;

    p.faults.readMax = in.ConsumeIntegral<uint8_t>();
    p.seed = in.ConsumeIntegral<uint32_t>();
    p.deck = in.ConsumeRemainingBytesAsString();
    return p;
}
