/*
** posix_charset.cpp: a charset's codes decoded by glibc's iconv, one code at
** a time.
*/
#include "wmlhost/platform/platform.h"

#include <iconv.h>

namespace platform {

namespace {
const iconv_t kNoDescriptor = reinterpret_cast<iconv_t>(-1);
} // namespace

/* The code page is Windows' name for the encoding; iconv knows it by name. */
void* OpenDecoder(const char* iconvName, unsigned) {
    if (iconvName == nullptr) return nullptr;
    iconv_t d = iconv_open("UTF-32LE", iconvName);
    return d != kNoDescriptor ? static_cast<void*>(d) : nullptr;
}

void CloseDecoder(void* decoder) { iconv_close(static_cast<iconv_t>(decoder)); }

bool DecodeCode(void* decoder, const char* bytes, size_t n, std::u32string& out) {
    iconv_t d = static_cast<iconv_t>(decoder);
    iconv(d, nullptr, nullptr, nullptr, nullptr); /* each code stands alone */
    char in[2] = {bytes[0], n > 1 ? bytes[1] : '\0'};
    char* inp = in;
    size_t inLeft = n;
    unsigned char result[32];
    char* outp = reinterpret_cast<char*>(result);
    size_t outLeft = sizeof result;
    size_t r = iconv(d, &inp, &inLeft, &outp, &outLeft);
    size_t produced = sizeof result - outLeft;
    if (r == static_cast<size_t>(-1) || inLeft != 0 || produced == 0) return false;
    for (size_t i = 0; i + 4 <= produced; i += 4) {
        char32_t c = static_cast<char32_t>(result[i]) | static_cast<char32_t>(result[i + 1]) << 8 |
                     static_cast<char32_t>(result[i + 2]) << 16 | static_cast<char32_t>(result[i + 3]) << 24;
        out += c;
    }
    return true;
}

} // namespace platform
