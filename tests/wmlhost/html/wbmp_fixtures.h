/*
** wbmp_fixtures.h: WBMP files drawn for the tests, byte by byte from the
** format's rules (not from the reader under test), and PNG files decoded
** back with libpng to see what a browser would.
*/
#ifndef WML_TESTS_WMLHOST_HTML_WBMP_FIXTURES_H
#define WML_TESTS_WMLHOST_HTML_WBMP_FIXTURES_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

/* The type 0 header of a width x height picture. */
std::string WbmpHeader(uint32_t width, uint32_t height);
/* A whole type 0 file, white(x, y) telling each pixel. */
std::string WbmpFile(uint32_t width, uint32_t height, const std::function<bool(uint32_t, uint32_t)>& white);

struct DecodedPng {
    bool ok = false;
    std::string error;
    uint32_t width = 0, height = 0;
    int bitDepth = 0;
    std::vector<uint8_t> grey; /* a byte a pixel, rows from the top */
};
/* Decodes png with libpng (a failure when this build has none). */
DecodedPng DecodePng(const std::string& png);

#endif
