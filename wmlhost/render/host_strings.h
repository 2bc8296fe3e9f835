/*
** host_strings.h: the host's strings as a renderer reads them back, shared
** by the text and the html renderer.
**
** SOStringToId texts are kept in the registry (session/string_registry.h)
** with the charset in force when the host got them: in the filter's UTF-8
** mode they are UTF-16 already, otherwise each unit is a byte of the
** attribute value in that charset. The object information that names a
** record's target is paired here too.
*/
#ifndef WMLHOST_RENDER_HOST_STRINGS_H
#define WMLHOST_RENDER_HOST_STRINGS_H

#include <cstdint>
#include <string>

#include "wmlhost/charset/code_converter.h"
#include "wmlhost/session/string_registry.h"

class HostStrings {
public:
    /* SOStringToId: the id of a zero-terminated text, got under charset. */
    uint32_t IdOf(const uint16_t* text, uint32_t charset);
    /* The text of a string id, empty for an id never given. */
    std::u32string Text(uint32_t id);
    /* Bytes of the deck read in a host charset, as the filter would have
    ** handed them over. */
    std::u32string BytesText(const std::string& bytes, uint32_t charset);

    /* SOObjectInfoBegin and SOObjectInfoAdd. */
    void BeginInfo(const void* field) { registry_.BeginInfo(field); }
    void AddInfo(uint32_t code, uint32_t value) { registry_.AddInfo(code, value); }
    void DropInfo() { registry_.DropInfo(); }
    /* The string id the object information named, if it was given for field. */
    bool TakeTarget(const void* field, uint32_t* id);
    /* All the object information given for field (a link's: its target,
    ** and in the actions mode what it is and does); match is not FIELD
    ** when it was given for none or another. */
    StringRegistry::Info TakeInfo(const void* field) { return registry_.TakeInfo(field); }

private:
    /* The two bytes as one double-byte character of the current charset,
    ** appended to out; false, with nothing appended, when they are not one. */
    bool PairOf(char16_t lead, char16_t trail, std::u32string& out);

    CodeConverter conv_;
    StringRegistry registry_;
};

#endif
