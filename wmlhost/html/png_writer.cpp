/*
** png_writer.cpp: the PNG encoding, through libpng's own write functions.
**
** libpng reports an error by longjmp back to the setjmp of the call that
** set it up. So that no C++ object is ever jumped over, the function that
** holds the setjmp has only plain locals, the rows are handed over as
** pointers into the image, and the callback that collects the bytes turns
** a failed append into png_error before any C++ object of its own lives.
*/
#include "wmlhost/html/png_writer.h"

#if WML_HAVE_PNG
#  include <png.h>

#  include <csetjmp>
#  include <new>

namespace {

struct Output {
    std::string* png;
    char message[160];
};

void OnError(png_structp p, png_const_charp message) {
    Output* out = static_cast<Output*>(png_get_error_ptr(p));
    size_t n = 0;
    for (; message != nullptr && message[n] != '\0' && n + 1 < sizeof out->message; ++n) out->message[n] = message[n];
    out->message[n] = '\0';
    png_longjmp(p, 1);
}

void OnWarning(png_structp, png_const_charp) {}

bool Append(Output* out, const char* data, size_t n) {
    try {
        out->png->append(data, n);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void OnWrite(png_structp p, png_bytep data, png_size_t n) {
    Output* out = static_cast<Output*>(png_get_io_ptr(p));
    if (!Append(out, reinterpret_cast<const char*>(data), n)) png_error(p, "out of memory");
}

void OnFlush(png_structp) {}

/* Only plain locals here, and nothing but libpng between setjmp and the
** end: see the head of the file. */
bool Encode(const Bilevel& image, Output* out) {
    png_structp p = png_create_write_struct(PNG_LIBPNG_VER_STRING, out, OnError, OnWarning);
    if (p == nullptr) return false;
    png_infop info = png_create_info_struct(p);
    if (info == nullptr) {
        png_destroy_write_struct(&p, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(p)) != 0) {
        png_destroy_write_struct(&p, &info);
        return false;
    }
    png_set_write_fn(p, out, OnWrite, OnFlush);
    png_set_IHDR(p, info, image.width, image.height, 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(p, info);
    const png_byte* rows = reinterpret_cast<const png_byte*>(image.rows.data());
    size_t stride = image.RowBytes();
    for (uint32_t y = 0; y < image.height; ++y) png_write_row(p, rows + stride * y);
    png_write_end(p, info);
    png_destroy_write_struct(&p, &info);
    return true;
}

} // namespace

bool PngWriterAvailable() { return true; }

bool WriteBilevelPng(const Bilevel& image, std::string* png, std::string* error) {
    if (image.width == 0 || image.height == 0 || image.rows.size() != image.RowBytes() * image.height) {
        *error = "no image to encode";
        return false;
    }
    Output out{png, {0}};
    size_t before = png->size();
    if (Encode(image, &out)) return true;
    png->resize(before);
    *error = std::string("PNG encoding failed: ") + (out.message[0] != '\0' ? out.message : "libpng refused");
    return false;
}

#else

bool PngWriterAvailable() { return false; }

bool WriteBilevelPng(const Bilevel&, std::string*, std::string* error) {
    *error = "this build has no PNG encoder (built without libpng)";
    return false;
}

#endif
