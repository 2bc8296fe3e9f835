/*
** deck_encoding.cpp: the XML declaration's encoding and the file type it
** selects.
*/
#include "wmlhost/charset/deck_encoding.h"

#include "host/file_types.h"

namespace {

/* The filter's own tables, from the contract: the encoding each name
** stands for, and the file type that starts in each encoding. */
struct EncodingName {
    const char* name;
    uint16_t encoding;
};
#define WML_HOST_NAME_ROW(name, encoding) {name, encoding},
// The table is built by expanding the contract's list with a row macro, so a name added there is
// known here without an edit.
const EncodingName kNames[] = {WML_ENCODING_NAMES(WML_HOST_NAME_ROW)};
#undef WML_HOST_NAME_ROW

struct TypeStart {
    int16_t fileType;
    uint16_t encoding;
};
#define WML_HOST_TYPE_ROW(id, name, encoding) {id, encoding},
const TypeStart kTypes[] = {WML_FILE_TYPES(WML_HOST_TYPE_ROW)};
#undef WML_HOST_TYPE_ROW

char Folded(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c; }

/* The names compare as the filter compares them: whole, with only A-Z
** folded. */
bool SameName(const std::string& a, const char* b) {
    // The loop stops at the end of the shorter name, so the final test must find both ended:
    // "utf-8" and "utf-80" agree for five characters, yet differ.
    size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i)
        if (Folded(a[i]) != Folded(b[i])) return false;
    return i == a.size() && b[i] == '\0';
}

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

} // namespace

std::string DeclaredEncoding(const std::string& bytes) {
    size_t i = 0;
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) i = 3;
    while (i < bytes.size() && IsXmlSpace(bytes[i])) ++i;
    // The blank after "<?xml" is required so that a processing instruction such as
    // "<?xml-stylesheet" is not taken for the declaration.
    if (bytes.compare(i, 5, "<?xml") != 0 || i + 5 >= bytes.size() || !IsXmlSpace(bytes[i + 5])) return std::string();
    // This bounds the scan below; a declaration whose "?>" is not within bytes counts as none.
    size_t end = bytes.find("?>", i);
    if (end == std::string::npos) return std::string();
    /* Pseudo-attributes: name = 'value' or "value", separated by blanks. */
    size_t p = i + 5;
    while (p < end) {
        while (p < end && IsXmlSpace(bytes[p])) ++p;
        size_t nameStart = p;
        while (p < end && !IsXmlSpace(bytes[p]) && bytes[p] != '=') ++p;
        std::string name = bytes.substr(nameStart, p - nameStart);
        while (p < end && IsXmlSpace(bytes[p])) ++p;
        // Also the ordinary way out when blanks precede "?>": the name is then empty and p has
        // reached end.
        if (p >= end || bytes[p] != '=') return std::string();
        ++p;
        while (p < end && IsXmlSpace(bytes[p])) ++p;
        if (p >= end || (bytes[p] != '"' && bytes[p] != '\'')) return std::string();
        char quote = bytes[p++];
        size_t close = bytes.find(quote, p);
        // A closing quote past end means the value itself runs over the first "?>", so the
        // declaration is given up.
        if (close == std::string::npos || close > end) return std::string();
        if (name == "encoding") return bytes.substr(p, close - p);
        p = close + 1;
    }
    return std::string();
}

int16_t FileTypeForEncoding(const std::string& name) {
    /* A name of no file type's encoding, or one the table does not know,
    ** selects the plain type. */
    if (name.empty() || name.find('\0') != std::string::npos) return WML_FILE_TYPE_WML;
    for (const EncodingName& n : kNames) {
        if (!SameName(name, n.name)) continue;
        // The first row with this encoding wins, so the order of kTypes matters if two types share
        // one.
        for (const TypeStart& t : kTypes)
            if (t.encoding == n.encoding) return t.fileType;
        return WML_FILE_TYPE_WML;
    }
    return WML_FILE_TYPE_WML;
}

int16_t FileTypeForDeck(const std::string& bytes) { return FileTypeForEncoding(DeclaredEncoding(bytes)); }

namespace {

bool NamesUtf8(const std::string& name) {
    std::string lower;
    for (char c : name) lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
    return lower == "utf-8" || lower == "utf8" || lower == "unicode-1-1-utf-8";
}

} // namespace

Utf8Evidence Utf8EvidenceOf(const std::string& head) {
    // The byte order mark outranks the declaration: a marked deck that declares ISO-8859-1 still
    // gives YES.
    if (head.compare(0, 3, "\xEF\xBB\xBF") == 0) return Utf8Evidence::YES;
    std::string declared = DeclaredEncoding(head);
    if (declared.empty()) return Utf8Evidence::IF_WELL_FORMED;
    return NamesUtf8(declared) ? Utf8Evidence::YES : Utf8Evidence::NO;
}

// need_, low_ and high_ carry over between calls, so a sequence may be split across pieces. Once
// good_ is false it stays false and later input is ignored.
void Utf8Check::Feed(const char* bytes, size_t n) {
    for (size_t i = 0; i < n && good_; ++i) {
        uint8_t b = static_cast<uint8_t>(bytes[i]);
        if (b >= 0x80) nonAscii_ = true;
        if (need_ != 0) {
            if (b < low_ || b > high_) {
                good_ = false;
                break;
            }
            // A narrowed range holds for the first continuation byte only; later ones take 80 to
            // BF again.
            low_ = 0x80;
            high_ = 0xBF;
            --need_;
            continue;
        }
        if (b < 0x80) continue;
        // C0 and C1 could only start overlong forms, so they fall to the last branch, as do stray
        // continuation bytes.
        if (b >= 0xC2 && b <= 0xDF) {
            need_ = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            need_ = 2;
            // E0 needs A0 or more, which shuts out overlong forms; ED stops at 9F, which shuts out
            // surrogates: ED A0 80 would be U+D800.
            if (b == 0xE0) low_ = 0xA0;
            if (b == 0xED) high_ = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            need_ = 3;
            // Likewise F0 needs 90 or more to reach U+10000, and F4 stops at 8F to stay within
            // U+10FFFF.
            if (b == 0xF0) low_ = 0x90;
            if (b == 0xF4) high_ = 0x8F;
        } else {
            good_ = false;
        }
    }
}

bool Utf8ModeForDeck(const std::string& bytes) {
    switch (Utf8EvidenceOf(bytes.substr(0, DECLARATION_SPAN))) {
    case Utf8Evidence::YES: return true;
    case Utf8Evidence::NO: return false;
    case Utf8Evidence::IF_WELL_FORMED: break;
    }
    Utf8Check check;
    check.Feed(bytes.data(), bytes.size());
    // A deck cut off inside a sequence fails here through need_, and a purely ASCII one gives
    // false.
    return check.WellFormed() && check.NonAscii();
}
