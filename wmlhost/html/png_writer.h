/*
** png_writer.h: a one-bit bitmap as a PNG file, with libpng, so that a
** deck's WBMP pictures show in any browser.
**
** A build may leave libpng out (the Windows build, where no libpng is at
** hand: CMake's WML_PNG): then PngWriterAvailable() is false, nothing is
** encoded, and the pictures keep their placeholders.
*/
#ifndef WMLHOST_HTML_PNG_WRITER_H
#define WMLHOST_HTML_PNG_WRITER_H

#include <string>

#include "wmlhost/html/wbmp.h"

/* Whether this build writes PNG at all. */
bool PngWriterAvailable();

/* image as a PNG of one-bit greys (the same bits: 1 white), appended to
** *png; false with a reason in *error when it could not be encoded. */
bool WriteBilevelPng(const Bilevel& image, std::string* png, std::string* error);

#endif
