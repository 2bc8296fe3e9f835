/*
** wbmp_fixtures.cpp: drawing WBMP files, decoding PNG files.
*/
#include "tests/wmlhost/html/wbmp_fixtures.h"

#if WML_HAVE_PNG
#  include <png.h>
#endif

namespace {

/* Seven bits a byte, the most significant first, the top bit on all but
** the last. */
std::string Number(uint32_t v) {
    std::string out(1, static_cast<char>(v & 0x7Fu));
    for (v >>= 7; v != 0; v >>= 7) out.insert(out.begin(), static_cast<char>(0x80u | (v & 0x7Fu)));
    return out;
}

} // namespace

std::string WbmpHeader(uint32_t width, uint32_t height) {
    return std::string(2, '\0') + Number(width) + Number(height);
}

std::string WbmpFile(uint32_t width, uint32_t height, const std::function<bool(uint32_t, uint32_t)>& white) {
    std::string out = WbmpHeader(width, height);
    for (uint32_t y = 0; y < height; ++y) {
        std::string row((width + 7) / 8, '\0');
        for (uint32_t x = 0; x < width; ++x)
            if (white(x, y)) row[x / 8] = static_cast<char>(static_cast<uint8_t>(row[x / 8]) | (0x80u >> (x % 8)));
        out += row;
    }
    return out;
}

DecodedPng DecodePng(const std::string& png) {
    DecodedPng out;
#if WML_HAVE_PNG
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, png.data(), png.size()) == 0) {
        out.error = image.message;
        return out;
    }
    image.format = PNG_FORMAT_GRAY;
    out.grey.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, out.grey.data(), 0, nullptr) == 0) {
        out.error = image.message;
        png_image_free(&image);
        return out;
    }
    out.width = image.width;
    out.height = image.height;
    /* The bit depth as the file has it: the IHDR chunk comes first. */
    out.bitDepth = png.size() > 24 ? static_cast<uint8_t>(png[24]) : 0;
    out.ok = true;
#else
    (void)png;
    out.error = "built without libpng";
#endif
    return out;
}
