/*
** text_utils.cpp: the out-of-line pieces of the shared text tools.
*/
#include "core/text_utils.h"

namespace wml {

int CompareFolded(const char* a, const char* b) {
    const auto* pa = reinterpret_cast<const uint8_t*>(a);
    const auto* pb = reinterpret_cast<const uint8_t*>(b);
    for (;; ++pa, ++pb) {
        uint8_t ca = AsciiFold(*pa), cb = AsciiFold(*pb);
        if (ca != cb || ca == 0) return static_cast<int>(ca) - static_cast<int>(cb);
    }
}

} // namespace wml
