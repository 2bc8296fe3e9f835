/*
** quarnel.cpp: a stand-in for the host's utility library, reduced to the
** option store that UTGetGlobalOption reads. Options hold one 32-bit word,
** written as the first word of the caller's result area.
*/
#include <cstring>

#include "quarnel/quarnel_control.h"

namespace {
struct Option {
    int32_t number;
    uint32_t value;
};
constexpr int kMaxOptions = 16;
Option gOptions[kMaxOptions];
int gCount = 0;
} // namespace

extern "C" WML_QUARNEL_API int32_t UTGetGlobalOption(int32_t option, void* result, uint32_t* size) {
    if (result == nullptr || size == nullptr || *size < sizeof(uint32_t)) return -1;
    for (int i = 0; i < gCount; ++i) {
        if (gOptions[i].number == option) {
            std::memcpy(result, &gOptions[i].value, sizeof(uint32_t));
            return 0;
        }
    }
    return -1;
}

extern "C" WML_QUARNEL_API void QuarnelSetOption(int32_t option, uint32_t value) {
    for (int i = 0; i < gCount; ++i) {
        if (gOptions[i].number == option) {
            gOptions[i].value = value;
            return;
        }
    }
    if (gCount < kMaxOptions) gOptions[gCount++] = Option{option, value};
}

extern "C" WML_QUARNEL_API void QuarnelClearOptions(void) { gCount = 0; }
