/*
** wbmp.h: reading a WBMP, the bitmap format of WAP phones, so that a page
** can show it: browsers do not.
**
** Only type 0 exists in practice: a type field of 0, a fixed header byte
** with no extension headers after it, the width and the height as
** multi-byte integers (seven bits a byte, most significant first, the top
** bit set on every byte but the last), then the rows from the top, one bit
** a pixel from the most significant bit, each row padded to whole bytes,
** 1 white and 0 black. A file is untrusted: every size is checked against
** what the file holds and against limits before anything is allocated,
** and bytes after the last row are ignored.
*/
#ifndef WMLHOST_HTML_WBMP_H
#define WMLHOST_HTML_WBMP_H

#include <cstdint>
#include <string>

/* A bitmap of one bit a pixel, as WBMP and PNG both lay it out: rows from
** the top, (width + 7) / 8 bytes each, the leftmost pixel in the most
** significant bit, 1 white; the bits past the width are not pixels. */
struct Bilevel {
    uint32_t width = 0, height = 0;
    std::string rows;
    size_t RowBytes() const { return (static_cast<size_t>(width) + 7) / 8; }
};

/* The largest width or height read: far beyond any phone's screen, and
** small enough that a page can show it. */
constexpr uint32_t kWbmpSideMax = 16384;

/* The image in bytes; false with a one-line reason in *error when they are
** no type 0 WBMP (another type, extension headers, a size of 0 or over the
** limit, fewer bytes than the rows need). */
bool ReadWbmp(const std::string& bytes, Bilevel* image, std::string* error);

#endif
