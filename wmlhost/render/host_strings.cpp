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
    ** charset that was in force then. */
    conv_.SetCharset(charset);
    std::u32string out;
    for (char16_t u : *units) {
        if (u <= 0xFF)
            conv_.ConvertByte(static_cast<uint8_t>(u), out);
        else
            out += REPLACEMENT_CHAR;
    }
    conv_.Flush(out);
    return out;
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
