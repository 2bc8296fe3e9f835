/*
** host_option.cpp: one call of UTGetGlobalOption.
*/
#include "core/host_option.h"

#include <cstring>

#include "host/quarnel.h"

namespace wml {

bool HostOptionWord(int32_t option, uint32_t* word) {
    uint8_t area[16] = {};
    uint32_t areaSize = sizeof area;
    if (UTGetGlobalOption(option, area, &areaSize) != 0) return false;
    // memcpy reads the word without needing the byte array to be aligned for uint32_t; the other
    // twelve bytes are ignored.
    std::memcpy(word, area, sizeof *word);
    return true;
}

} // namespace wml
