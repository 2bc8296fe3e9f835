/*
** code_converter.cpp: the host charset table, and conversion one code at a
** time through the system's decoder for each set: glibc's iconv, or, built
** for Windows, the system's code pages, which read the same codes
** (platform/).
*/
#include "wmlhost/charset/code_converter.h"

#include "wmlhost/platform/platform.h"

namespace {

struct CharsetName {
    uint32_t hostCharset;
    const char* iconvName; /* null: glibc has no such encoding */
    unsigned codePage;     /* the same encoding as a Windows code page */
};

/* Every identifier the filter announces, by the charset codes behind it.
** The filter converts EUC-JP and JIS text to Shift-JIS codes, so all three
** Japanese forms come as 0x13A40000. The ISO 2022 bases carry single bytes
** only (their double-byte parts arrive under the designated set's own
** identifier), which the ISO 2022 decoders read as ASCII. The engine this
** host stands in for runs on Windows, so the Windows supersets of the East
** Asian sets read their codes. Mac Turkish (0x80030100) and Mac Greek
** (0x80060100) have no encoding in glibc; only the Windows build reads
** them. */
const CharsetName kCharsets[] = {
    {0x13A40000u, "CP932", 932},         /* Shift-JIS codes */
    {0x13B60000u, "CP950", 950},         /* Big5 */
    {0x13A80000u, "GBK", 936},           /* GB 2312, EUC form */
    {0x13B50000u, "CP949", 949},         /* EUC-KR */
    {0x15510000u, "ISO-2022-KR", 50225}, /* ISO-2022-KR base */
    {0x0F0C0000u, "ISO-2022-JP", 50220}, /* ISO-2022-JP base */
    {0x14E20100u, "CP1250", 1250},
    {0x14E30100u, "CP1251", 1251},
    {0x000A0101u, "KOI8-R", 20866},
    {0x00080101u, "ISO-8859-1", 28591},
    {0x00080102u, "ISO-8859-2", 28592},
    {0x00080103u, "ISO-8859-3", 28593},
    {0x00080104u, "ISO-8859-4", 28594},
    {0x00080105u, "ISO-8859-5", 28595},
    {0x00080106u, "ISO-8859-6", 28596},
    {0x00080107u, "ISO-8859-7", 28597},
    {0x00080108u, "ISO-8859-8", 28598},
    {0x00080109u, "ISO-8859-9", 28599},
    {0x14E50100u, "CP1253", 1253},
    {0x14E60100u, "CP1254", 1254},
    {0x14E70100u, "CP1255", 1255},
    {0x14E80100u, "CP1256", 1256},
    {0x14E90100u, "CP1257", 1257},
    {0x80000100u, "MACINTOSH", 10000}, /* Mac Roman */
    {0x80030100u, nullptr, 10081},     /* Mac Turkish: Windows only */
    {0x80060100u, nullptr, 10006},     /* Mac Greek: Windows only */
    {0x80070100u, "MAC-CENTRALEUROPE", 10029},
};

const CharsetName* FindCharset(uint32_t hostCharset) {
    for (const CharsetName& c : kCharsets)
        if (c.hostCharset == hostCharset) return &c;
    return nullptr;
}

/* The system's decoder for a charset the table names; null when there is
** none (the ASCII codes still pass). */
void* OpenConverter(const CharsetName* c) {
    return c != nullptr ? platform::OpenDecoder(c->iconvName, c->codePage) : nullptr;
}

/* Writes the UTF-8 of c at p; returns the end. */
char* PutChar(char* p, char32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = REPLACEMENT_CHAR;
    if (c < 0x80) {
        *p++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *p++ = static_cast<char>(0xC0 | (c >> 6));
        *p++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *p++ = static_cast<char>(0xE0 | (c >> 12));
        *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *p++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *p++ = static_cast<char>(0xF0 | (c >> 18));
        *p++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *p++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return p;
}

} // namespace

const char* IconvNameOf(uint32_t hostCharset) {
    const CharsetName* c = FindCharset(hostCharset);
    return c != nullptr ? c->iconvName : nullptr;
}

std::string ToUtf8(std::u32string_view text) {
    std::string out;
    AppendUtf8(out, text);
    return out;
}

void AppendUtf8(std::string& out, std::u32string_view text) {
    /* Room for the longest form of every character, written in place, then
    ** cut to what was written. */
    size_t start = out.size();
    out.resize(start + 4 * text.size());
    char* end = WriteUtf8(out.data() + start, text);
    out.resize(static_cast<size_t>(end - out.data()));
}

char* WriteUtf8(char* out, std::u32string_view text) {
    for (char32_t c : text) {
        if (c < 0x80) {
            *out++ = static_cast<char>(c);
        } else if (c >= 0x800 && c < 0xD800) {
            /* East Asian text is almost all here: three bytes, no checks. */
            out[0] = static_cast<char>(0xE0 | (c >> 12));
            out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out[2] = static_cast<char>(0x80 | (c & 0x3F));
            out += 3;
        } else {
            out = PutChar(out, c);
        }
    }
    return out;
}

void Utf8Stream::Add(uint8_t b, std::u32string& out) {
    if (need_ != 0) {
        if (b >= low_ && b <= high_) {
            cp_ = (cp_ << 6) | (b & 0x3Fu);
            low_ = 0x80;
            high_ = 0xBF;
            if (--need_ == 0) out += cp_;
            return;
        }
        /* The sequence so far is a maximal subpart; b starts afresh. */
        Flush(out);
    }
    low_ = 0x80;
    high_ = 0xBF;
    if (b < 0x80) {
        out += static_cast<char32_t>(b);
    } else if (b >= 0xC2 && b <= 0xDF) {
        need_ = 1;
        cp_ = b & 0x1Fu;
    } else if (b >= 0xE0 && b <= 0xEF) {
        need_ = 2;
        cp_ = b & 0x0Fu;
        if (b == 0xE0) low_ = 0xA0;  /* no overlong forms */
        if (b == 0xED) high_ = 0x9F; /* no surrogates */
    } else if (b >= 0xF0 && b <= 0xF4) {
        need_ = 3;
        cp_ = b & 0x07u;
        if (b == 0xF0) low_ = 0x90;
        if (b == 0xF4) high_ = 0x8F; /* nothing above U+10FFFF */
    } else {
        out += REPLACEMENT_CHAR;
    }
}

void Utf8Stream::Flush(std::u32string& out) {
    if (need_ != 0) out += REPLACEMENT_CHAR;
    need_ = 0;
    low_ = 0x80;
    high_ = 0xBF;
}

std::u32string FromUtf16(const std::u16string& units) {
    std::u32string out;
    for (size_t i = 0; i < units.size(); ++i) {
        char16_t u = units[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            out += 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (units[i + 1] - 0xDC00u);
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            out += REPLACEMENT_CHAR;
        } else {
            out += static_cast<char32_t>(u);
        }
    }
    return out;
}

CodeConverter::CodeConverter() = default;

CodeConverter::~CodeConverter() {
    for (const Open& o : open_)
        if (o.cd != nullptr) platform::CloseDecoder(o.cd);
}

void CodeConverter::SetCharset(uint32_t hostCharset) {
    if (hostCharset != charset_) {
        current_ = SIZE_MAX;
        knownBytes_ = knownPairs_ = nullptr;
    }
    charset_ = hostCharset;
}

CodeConverter::Open& CodeConverter::Current() {
    if (current_ >= open_.size()) {
        current_ = open_.size();
        for (size_t k = 0; k < open_.size(); ++k)
            if (open_[k].charset == charset_) current_ = k;
        if (current_ == open_.size())
            open_.push_back(Open{
                charset_, OpenConverter(FindCharset(charset_)), std::vector<char32_t>(256, char32_t{NOT_YET}), {}});
    }
    Open& set = open_[current_];
    knownBytes_ = set.bytes.data();
    knownPairs_ = set.pairs.empty() ? nullptr : set.pairs.data();
    return set;
}

void CodeConverter::ConvertBytes(Open& set, const char* bytes, size_t n, std::u32string& out) {
    if (set.cd == nullptr) {
        /* No encoding for this set: its ASCII half is still ASCII. */
        bool ascii = n == 1 && static_cast<uint8_t>(bytes[0]) < 0x80;
        out += ascii ? static_cast<char32_t>(bytes[0]) : char32_t{REPLACEMENT_CHAR};
        return;
    }
    char32_t* known = nullptr;
    if (n == 1) {
        known = &set.bytes[static_cast<uint8_t>(bytes[0])];
    } else if (n == 2) {
        if (set.pairs.empty()) {
            set.pairs.assign(65536, char32_t{NOT_YET});
            knownPairs_ = set.pairs.data();
        }
        known = &set.pairs[static_cast<size_t>(static_cast<uint8_t>(bytes[0])) << 8 | static_cast<uint8_t>(bytes[1])];
    }
    if (known != nullptr && *known != NOT_YET && *known != NOT_ONE) {
        out += *known;
        return;
    }
    size_t before = out.size();
    if (!platform::DecodeCode(set.cd, bytes, n, out)) out += REPLACEMENT_CHAR;
    if (known != nullptr) *known = out.size() == before + 1 ? out.back() : char32_t{NOT_ONE};
}

void CodeConverter::FlushSurrogate(std::u32string& out) {
    if (pendingHigh_ != 0) out += REPLACEMENT_CHAR;
    pendingHigh_ = 0;
}

void CodeConverter::Flush(std::u32string& out) {
    FlushSurrogate(out);
    utf8_.Flush(out);
}

void CodeConverter::Convert(uint16_t code, std::u32string& out) {
    if (charset_ == HOST_UTF8) {
        FlushSurrogate(out);
        if (code > 0xFF) {
            utf8_.Flush(out);
            out += REPLACEMENT_CHAR; /* no byte: nothing the filter hands over in UTF-8 */
        } else {
            utf8_.Add(static_cast<uint8_t>(code), out);
        }
        return;
    }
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
        ConvertBytes(Current(), pair, 2, out);
    } else {
        char one = static_cast<char>(code);
        ConvertBytes(Current(), &one, 1, out);
    }
}

void CodeConverter::ConvertByte(uint8_t value, std::u32string& out) {
    if (charset_ == HOST_UNICODE) {
        Flush(out);
        out += static_cast<char32_t>(value);
        return;
    }
    Convert(value, out);
}
