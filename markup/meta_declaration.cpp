/*
** meta_declaration.cpp: the encoding declaration of a META tag.
**
** The values are compared in lower case, on a copy: the word buffer they
** come in is the tag scanner's, which still needs them as written.
*/
#include "markup/meta_declaration.h"

#include <cstring>

#include "core/charset.h"
#include "core/heap.h"
#include "core/status.h"
#include "core/text_utils.h"
#include "markup/name_tables.h"

namespace wml {

namespace {

/* The tag scanner's word: at most 1023 characters and a terminator. */
enum : uint16_t { COPY_SIZE = 1024, COPY_MAX = 1023 };

/* A lower-cased copy of a value; null when out of memory. */
uint8_t* LowerCopy(const uint8_t* value, ProcRecord* rec) {
    auto* copy = static_cast<uint8_t*>(HeapAllocate(COPY_SIZE));
    if (copy == nullptr) {
        SetOutOfMemory(rec);
        return nullptr;
    }
    size_t i = 0;
    for (; value[i] != 0 && i < COPY_MAX; i++) copy[i] = AsciiFold(value[i]);
    copy[i] = 0;
    return copy;
}

/* The names that select UTF-8 read whole in the UTF-8 mode; in lower case,
** as the copy they are compared with. */
bool NamesUtf8(const char* name) {
    return std::strcmp(name, "utf-8") == 0 || std::strcmp(name, "utf8") == 0 ||
           std::strcmp(name, "unicode-1-1-utf-8") == 0;
}

/* The charset a content value names ("...; charset=NAME"), or 0 when it
** names none. */
uint16_t CharsetOfContent(const uint8_t* value, ProcRecord* rec) {
    uint8_t* copy = LowerCopy(value, rec);
    if (copy == nullptr) return 0;
    const uint8_t* p = copy;
    while (*p != 0 && *p != 'c' && *p != '"') p++;
    uint16_t code = 0;
    if (std::strncmp(reinterpret_cast<const char*>(p), "charset", 7) == 0) {
        p += 7;
        if (*p == '=') p++;
        const char* name = reinterpret_cast<const char*>(p);
        code = rec->utf8Mode != 0 && NamesUtf8(name) ? uint16_t{CHARSET_UTF8_WHOLE} : LookupCharsetName(name);
    }
    HeapRelease(copy);
    return code;
}

/* Whether an http-equiv value is content-type. */
bool IsContentType(const uint8_t* value, ProcRecord* rec) {
    uint8_t* copy = LowerCopy(value, rec);
    if (copy == nullptr) return false;
    bool yes = std::strncmp(reinterpret_cast<const char*>(copy), "content-type", 12) == 0;
    HeapRelease(copy);
    return yes;
}

} // namespace

void NoteMetaAttribute(MetaDeclaration* d, uint16_t attrId, const uint8_t* value, ProcRecord* rec) {
    if (attrId == ATTRID_CONTENT && value[0] != 0) {
        uint16_t code = CharsetOfContent(value, rec);
        if (code != 0) d->declared = code; /* a later name that is known wins */
    } else if (attrId == ATTRID_HTTP_EQUIV) {
        if (IsContentType(value, rec)) d->contentType = true;
    }
}

void ApplyMetaDeclaration(const MetaDeclaration& d, ProcRecord* rec) {
    if (d.declared == 0 || !d.contentType) return;
    rec->save.charset = d.declared;
    rec->save.baseCharset = d.declared;
    AnnounceCharset(rec);
}

} // namespace wml
