/*
** code_converter.h: the filter's character codes as Unicode.
**
** The filter hands the host code values of the charset it last announced
** with SOSetCharset: a byte value for single-byte sets, lead byte * 256 +
** trail byte for the double-byte sets (single bytes stay below 256), and
** UTF-16 code units under the host's Unicode identifier 0x14B00000. One
** table maps each host charset identifier the filter can announce to the
** iconv encoding that reads those codes; conversion goes through glibc's
** iconv, one code at a time, so that a bad code costs one U+FFFD and never
** the characters around it.
*/
#ifndef WMLHOST_TEXT_CODE_CONVERTER_H
#define WMLHOST_TEXT_CODE_CONVERTER_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum : uint32_t { HOST_UNICODE = 0x14B00000u };
enum : char32_t { REPLACEMENT_CHAR = 0xFFFD };

/* The iconv name for a host charset identifier; null for the Unicode
** identifier (handled without iconv) and for identifiers no encoding on this
** system reads (their ASCII codes still pass, the rest become U+FFFD). */
const char* IconvNameOf(uint32_t hostCharset);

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
    /* Ends a pending high surrogate (U+FFFD) before a break or the end. */
    void Flush(std::u32string& out);
    /* A UTF-16 high surrogate waits for its low half. */
    bool SurrogatePending() const { return pendingHigh_ != 0; }

private:
    /* Single-byte codes convert the same every time (each code stands
    ** alone), so each charset remembers what its bytes gave: the system's
    ** decoder is asked once per byte value, not once per character. */
    enum : char32_t { NOT_YET = 0xFFFFFFFFu, NOT_ONE = 0xFFFFFFFEu /* none or several characters: ask */ };
    struct Open {
        uint32_t charset;
        void* cd; /* the system's decoder (platform.h), or null when the charset has no encoding here */
        std::vector<char32_t> bytes; /* by byte value: its character, NOT_YET or NOT_ONE */
    };
    Open& Current();
    void ConvertBytes(Open& set, const char* bytes, size_t n, std::u32string& out);

    uint32_t charset_ = HOST_UNICODE;
    char16_t pendingHigh_ = 0;
    std::vector<Open> open_; /* one descriptor per charset met, kept to the end */
    size_t current_ = SIZE_MAX; /* open_[current_] is charset_'s, when set */
};

/* UTF-8 of a Unicode text; values beyond U+10FFFF or surrogates become U+FFFD. */
std::string ToUtf8(std::u32string_view text);
/* The same, appended to out. */
void AppendUtf8(std::string& out, std::u32string_view text);

#endif
