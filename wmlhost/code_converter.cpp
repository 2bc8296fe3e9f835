/*
** code_converter.cpp: the host charset table and conversion through iconv.
*/
#include "wmlhost/code_converter.h"

#include <cerrno>
#include <iconv.h>

namespace {

struct CharsetName {
    uint32_t hostCharset;
    const char* iconvName;
};

/* Every identifier the filter announces, by the charset codes behind it.
** The filter converts EUC-JP and JIS text to Shift-JIS codes, so all three
** Japanese forms come as 0x13A40000. The ISO 2022 bases carry single bytes
** only (their double-byte parts arrive under the designated set's own
** identifier), which the ISO 2022 decoders read as ASCII. The engine this
** host stands in for runs on Windows, so the Windows supersets of the East
** Asian sets read their codes. Mac Turkish (0x80030100) and Mac Greek
** (0x80060100) have no encoding in glibc and are left out. */
const CharsetName kCharsets[] = {
    {0x13A40000u, "CP932"},          /* Shift-JIS codes */
    {0x13B60000u, "CP950"},          /* Big5 */
    {0x13A80000u, "GBK"},            /* GB 2312, EUC form */
    {0x13B50000u, "CP949"},          /* EUC-KR */
    {0x15510000u, "ISO-2022-KR"},    /* ISO-2022-KR base */
    {0x0F0C0000u, "ISO-2022-JP"},    /* ISO-2022-JP base */
    {0x14E20100u, "CP1250"},
    {0x14E30100u, "CP1251"},
    {0x000A0101u, "KOI8-R"},
    {0x00080101u, "ISO-8859-1"},
    {0x00080102u, "ISO-8859-2"},
    {0x00080103u, "ISO-8859-3"},
    {0x00080104u, "ISO-8859-4"},
    {0x00080105u, "ISO-8859-5"},
    {0x00080106u, "ISO-8859-6"},
    {0x00080107u, "ISO-8859-7"},
    {0x00080108u, "ISO-8859-8"},
    {0x00080109u, "ISO-8859-9"},
    {0x14E50100u, "CP1253"},
    {0x14E60100u, "CP1254"},
    {0x14E70100u, "CP1255"},
    {0x14E80100u, "CP1256"},
    {0x14E90100u, "CP1257"},
    {0x80000100u, "MACINTOSH"},      /* Mac Roman */
    {0x80070100u, "MAC-CENTRALEUROPE"},
};

const iconv_t kNoDescriptor = reinterpret_cast<iconv_t>(-1);

void AppendUtf8(std::string& out, char32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = REPLACEMENT_CHAR;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

const char* IconvNameOf(uint32_t hostCharset) {
    for (const CharsetName& c : kCharsets)
        if (c.hostCharset == hostCharset) return c.iconvName;
    return nullptr;
}

std::string ToUtf8(const std::u32string& text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) AppendUtf8(out, c);
    return out;
}

CodeConverter::CodeConverter() = default;

CodeConverter::~CodeConverter() {
    for (const Open& o : open_)
        if (o.cd != nullptr) iconv_close(static_cast<iconv_t>(o.cd));
}

void CodeConverter::SetCharset(uint32_t hostCharset) { charset_ = hostCharset; }

void* CodeConverter::Descriptor() {
    for (const Open& o : open_)
        if (o.charset == charset_) return o.cd;
    void* cd = nullptr;
    if (const char* name = IconvNameOf(charset_)) {
        iconv_t d = iconv_open("UTF-32LE", name);
        if (d != kNoDescriptor) cd = d;
    }
    open_.push_back(Open{charset_, cd});
    return cd;
}

void CodeConverter::ConvertBytes(const char* bytes, size_t n, std::u32string& out) {
    void* cd = Descriptor();
    if (cd == nullptr) {
        /* No encoding for this set: its ASCII half is still ASCII. */
        bool ascii = n == 1 && static_cast<uint8_t>(bytes[0]) < 0x80;
        out += ascii ? static_cast<char32_t>(bytes[0]) : char32_t{REPLACEMENT_CHAR};
        return;
    }
    iconv_t d = static_cast<iconv_t>(cd);
    iconv(d, nullptr, nullptr, nullptr, nullptr); /* each code stands alone */
    char in[2] = {bytes[0], n > 1 ? bytes[1] : '\0'};
    char* inp = in;
    size_t inLeft = n;
    unsigned char result[32];
    char* outp = reinterpret_cast<char*>(result);
    size_t outLeft = sizeof result;
    size_t r = iconv(d, &inp, &inLeft, &outp, &outLeft);
    size_t produced = sizeof result - outLeft;
    if (r == static_cast<size_t>(-1) || inLeft != 0 || produced == 0) {
        out += REPLACEMENT_CHAR;
        return;
    }
    for (size_t i = 0; i + 4 <= produced; i += 4) {
        char32_t c = static_cast<char32_t>(result[i]) | static_cast<char32_t>(result[i + 1]) << 8 |
                     static_cast<char32_t>(result[i + 2]) << 16 | static_cast<char32_t>(result[i + 3]) << 24;
        out += c;
    }
}

void CodeConverter::Flush(std::u32string& out) {
    if (pendingHigh_ != 0) out += REPLACEMENT_CHAR;
    pendingHigh_ = 0;
}

void CodeConverter::Convert(uint16_t code, std::u32string& out) {
    if (charset_ == HOST_UNICODE) {
        if (code >= 0xDC00 && code <= 0xDFFF && pendingHigh_ != 0) {
            out += 0x10000 + ((static_cast<char32_t>(pendingHigh_) - 0xD800) << 10) + (code - 0xDC00u);
            pendingHigh_ = 0;
            return;
        }
        Flush(out);
        if (code >= 0xD800 && code <= 0xDBFF)
            pendingHigh_ = static_cast<char16_t>(code);
        else if (code >= 0xDC00 && code <= 0xDFFF)
            out += REPLACEMENT_CHAR;
        else
            out += static_cast<char32_t>(code);
        return;
    }
    Flush(out);
    if (code > 0xFF) {
        char pair[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
        ConvertBytes(pair, 2, out);
    } else {
        char one = static_cast<char>(code);
        ConvertBytes(&one, 1, out);
    }
}

void CodeConverter::ConvertByte(uint8_t byte, std::u32string& out) {
    if (charset_ == HOST_UNICODE) {
        Flush(out);
        out += static_cast<char32_t>(byte);
        return;
    }
    Convert(byte, out);
}
