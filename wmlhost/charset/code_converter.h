/*
** code_converter.h: the filter's character codes as Unicode.
**
** The filter hands the host code values of the charset it last announced
** with SOSetCharset: a byte value for single-byte sets, lead byte * 256 +
** trail byte for the double-byte sets (single bytes stay below 256),
** UTF-16 code units under the host's Unicode identifier 0x14B00000, and
** in the filter's UTF-8 mode the bytes of UTF-8 under 0x55544638. One
** table maps each host charset identifier the filter can announce to the
** iconv encoding that reads those codes; conversion goes through glibc's
** iconv, one code at a time, so that a bad code costs one U+FFFD and never
** the characters around it.
*/
#ifndef WMLHOST_CHARSET_CODE_CONVERTER_H
#define WMLHOST_CHARSET_CODE_CONVERTER_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum : uint32_t { HOST_UNICODE = 0x14B00000u, HOST_UTF8 = 0x55544638u };
enum : char32_t { REPLACEMENT_CHAR = 0xFFFD };

/* The iconv name for a host charset identifier; null for the Unicode
** identifier (handled without iconv) and for identifiers no encoding on this
** system reads (their ASCII codes still pass, the rest become U+FFFD). */
const char* IconvNameOf(uint32_t hostCharset);

/* UTF-8 taken a byte at a time: each well-formed sequence becomes its
** character, and ill-formed input one U+FFFD for each maximal subpart (the
** longest start of a well-formed sequence that the next byte does not go
** on with, or a byte that starts none), as Unicode recommends. */
class Utf8Stream {
public:
    void Add(uint8_t b, std::u32string& out);
    /* An unfinished sequence before a break or the end: one U+FFFD. */
    void Flush(std::u32string& out);
    bool Pending() const { return need_ != 0; }

private:
    uint8_t need_ = 0;                 /* continuation bytes still to come */
    uint8_t low_ = 0x80, high_ = 0xBF; /* the next byte's range */
    char32_t cp_ = 0;
};

/* The characters of UTF-16 units; a lone surrogate becomes U+FFFD. */
std::u32string FromUtf16(const std::u16string& units);

class CodeConverter {
public:
    CodeConverter();
    ~CodeConverter();
    CodeConverter(const CodeConverter&) = delete;
    CodeConverter& operator=(const CodeConverter&) = delete;

    /* The charset of the codes that follow. */
    void SetCharset(uint32_t hostCharset);
    uint32_t Charset() const { return charset_; }

    /* Appends the character(s) that code stands for to out; an unmappable
    ** code appends U+FFFD. A UTF-16 high surrogate waits for its low half. */
    void Convert(uint16_t code, std::u32string& out);
    /* Converts one code as a lone byte of the current charset: what the
    ** filter hands over for strings, whose units are bytes. */
    void ConvertByte(uint8_t value, std::u32string& out);
    /* Ends a pending high surrogate or UTF-8 sequence (U+FFFD) before a
    ** break or the end. */
    void Flush(std::u32string& out);
    /* Ends only an unfinished UTF-8 sequence: a surrogate pair may span the
    ** charset switches around a Unicode character, a UTF-8 sequence not. */
    void FlushUtf8(std::u32string& out) { utf8_.Flush(out); }
    /* A UTF-16 high surrogate waits for its low half. */
    bool SurrogatePending() const { return pendingHigh_ != 0; }
    /* A UTF-8 sequence is unfinished. */
    bool Utf8Pending() const { return utf8_.Pending(); }
    /* The character a code of the current byte or double-byte charset
    ** stands for, when that is known already and is one character, and
    ** nothing waits to be flushed before it: what Convert would append.
    ** 0 otherwise; Convert then takes the long way. */
    char32_t Known(uint16_t code) const;

private:
    /* A code converts the same every time (each code stands alone), so
    ** each charset remembers what its codes gave: the system's decoder is
    ** asked once per code value, not once per character. */
    enum : char32_t { NOT_YET = 0xFFFFFFFFu, NOT_ONE = 0xFFFFFFFEu /* none or several characters: ask */ };
    struct Open {
        uint32_t charset;
        void* cd; /* the system's decoder (platform.h), or null when the charset has no encoding here */
        std::vector<char32_t> bytes; /* by byte value: its character, NOT_YET or NOT_ONE */
        std::vector<char32_t> pairs; /* the same by lead * 256 + trail, made at the first pair */
    };
    Open& Current();
    void ConvertBytes(Open& set, const char* bytes, size_t n, std::u32string& out);
    void FlushSurrogate(std::u32string& out);

    uint32_t charset_ = HOST_UNICODE;
    char16_t pendingHigh_ = 0;
    Utf8Stream utf8_;
    std::vector<Open> open_;    /* one descriptor per charset met, kept to the end */
    size_t current_ = SIZE_MAX; /* open_[current_] is charset_'s, when set */
    /* Its tables, for Known: null while current_ is not set (or, for the
    ** pairs, before the first pair). A vector's storage stays where it is
    ** when open_ grows and moves the vectors. */
    const char32_t* knownBytes_ = nullptr;
    const char32_t* knownPairs_ = nullptr;
};

inline char32_t CodeConverter::Known(uint16_t code) const {
    if (knownBytes_ == nullptr || pendingHigh_ != 0 || utf8_.Pending()) return 0;
    char32_t c = code <= 0xFF ? knownBytes_[code] : knownPairs_ != nullptr ? knownPairs_[code] : char32_t{NOT_YET};
    return c < NOT_ONE ? c : 0;
}

/* UTF-8 of a Unicode text; values beyond U+10FFFF or surrogates become U+FFFD. */
std::string ToUtf8(std::u32string_view text);
/* The same, appended to out. */
void AppendUtf8(std::string& out, std::u32string_view text);
/* The same, written at out, which has room for four bytes a character;
** returns the end of what was written. */
char* WriteUtf8(char* out, std::u32string_view text);

#endif
