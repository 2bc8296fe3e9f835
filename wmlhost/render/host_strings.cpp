/*
** host_strings.cpp: the host's strings, kept and read back.
*/
#include "wmlhost/render/host_strings.h"

uint32_t HostStrings::IdOf(const uint16_t* text, uint32_t charset) {
    std::u16string units;
    for (const uint16_t* p = text; *p != 0; ++p) units.push_back(static_cast<char16_t>(*p));
    return registry_.IdOf(units, charset);
}

std::u32string HostStrings::Text(uint32_t id) {
    uint32_t charset = 0;
    const std::u16string* units = registry_.Find(id, &charset);
    if (units == nullptr) return std::u32string();
    /* In the UTF-8 mode the filter hands strings over as UTF-16. */
    if (charset == HOST_UTF8) return FromUtf16(*units);
    /* Otherwise the units are the bytes of the attribute value, read in the
    ** charset that was in force then; a double-byte character stands there
    ** as its two bytes, lead first. */
    conv_.SetCharset(charset);
    std::u32string out;
    for (size_t i = 0; i < units->size(); ++i) {
        const char16_t u = (*units)[i];
        if (u > 0xFF) {
            out += REPLACEMENT_CHAR;
            continue;
        }
        if (u >= 0x80 && i + 1 < units->size() && (*units)[i + 1] <= 0xFF && PairOf(u, (*units)[i + 1], out)) {
            ++i;
            continue;
        }
        conv_.ConvertByte(static_cast<uint8_t>(u), out);
    }
    conv_.Flush(out);
    return out;
}

bool HostStrings::PairOf(char16_t lead, char16_t trail, std::u32string& out) {
    if (conv_.Charset() == HOST_UNICODE) return false; /* bytes are Latin-1 there */
    std::u32string one;
    conv_.Convert(static_cast<uint16_t>(lead << 8 | trail), one);
    if (one.size() != 1 || one[0] == REPLACEMENT_CHAR) return false;
    out += one[0];
    return true;
}

std::u32string HostStrings::BytesText(const std::string& bytes, uint32_t charset) {
    std::u32string out;
    if (charset == HOST_UTF8) {
        Utf8Stream utf8;
        for (char b : bytes) utf8.Add(static_cast<uint8_t>(b), out);
        utf8.Flush(out);
        return out;
    }
    conv_.SetCharset(charset);
    for (char b : bytes) conv_.ConvertByte(static_cast<uint8_t>(b), out);
    conv_.Flush(out);
    return out;
}

bool HostStrings::TakeTarget(const void* field, uint32_t* id) {
    StringRegistry::Info info = registry_.TakeInfo(field);
    if (info.match != StringRegistry::InfoMatch::FIELD || !info.hasTarget) return false;
    *id = info.target;
    return true;
}
