/*
** wbmp.cpp: the WBMP header and rows.
*/
#include "wmlhost/html/wbmp.h"

namespace {

/* A multi-byte integer at bytes[*at]. More than four bytes would pass 28
** bits, far over any limit here, and is refused rather than wrapped. */
bool ReadNumber(const std::string& bytes, size_t* at, uint32_t* value) {
    uint32_t v = 0;
    for (unsigned n = 0; n < 4; ++n) {
        if (*at >= bytes.size()) return false;
        uint8_t b = static_cast<uint8_t>(bytes[(*at)++]);
        // The bytes 0x81 0x00 give 1, then (1 << 7) | 0 = 128.
        v = (v << 7) | (b & 0x7Fu);
        if ((b & 0x80u) == 0) {
            *value = v;
            return true;
        }
    }
    // A fourth byte with its top bit still set ends here, with *value untouched but *at already
    // moved on.
    return false;
}

} // namespace

// On false, width and height may already hold what was read; rows is replaced only on success.
bool ReadWbmp(const std::string& bytes, Bilevel* image, std::string* error) {
    size_t at = 0;
    uint32_t type = 0;
    if (!ReadNumber(bytes, &at, &type)) {
        *error = "not a WBMP (no header)";
        return false;
    }
    if (type != 0) {
        *error = "a WBMP of type " + std::to_string(type) + "; only type 0 is read";
        return false;
    }
    if (at >= bytes.size()) {
        *error = "a truncated WBMP (no fixed header)";
        return false;
    }
    if ((static_cast<uint8_t>(bytes[at++]) & 0x80u) != 0) {
        *error = "a WBMP with extension headers, which type 0 has none of";
        return false;
    }
    // Both calls advance the same position, so the width has to be read first.
    if (!ReadNumber(bytes, &at, &image->width) || !ReadNumber(bytes, &at, &image->height)) {
        *error = "a truncated WBMP (its width and height cannot be read)";
        return false;
    }
    if (image->width == 0 || image->height == 0 || image->width > kWbmpSideMax || image->height > kWbmpSideMax) {
        *error = "a WBMP of " + std::to_string(image->width) + "x" + std::to_string(image->height) +
                 " pixels; each side must be 1 to " + std::to_string(kWbmpSideMax);
        return false;
    }
    // Rows are rounded up before multiplying: 9x3 pixels take 2 * 3 = 6 bytes. The side limit
    // above keeps the product at most 2048 * 16384, which fits even a 32-bit size_t.
    size_t need = (static_cast<size_t>(image->width) + 7) / 8 * image->height;
    // Each step of at followed a check against the size, so this subtraction cannot wrap.
    if (bytes.size() - at < need) {
        *error = "a truncated WBMP (" + std::to_string(bytes.size() - at) + " bytes of the " + std::to_string(need) +
                 " its " + std::to_string(image->width) + "x" + std::to_string(image->height) + " pixels need)";
        return false;
    }
    image->rows.assign(bytes, at, need);
    return true;
}
