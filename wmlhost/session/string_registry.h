/*
** string_registry.h: the host's strings, as every set of host routines
** keeps them: the texts the filter hands to SOStringToId with the ids they
** were given, and the object information (SOObjectInfoBegin, SOObjectInfoAdd)
** that names one of them for the record the next call carries.
**
** Ids start at 1 and follow the order in which texts were first seen; a text
** seen again gets its old id back, so a link target repeated on every card
** costs one entry. The information is paired with a record by the address of
** the record's object-information field: SOObjectInfoBegin gives the field
** it fills, and the graphic or mark that follows carries the field itself.
** Either way the information is used once: taking it forgets it.
*/
#ifndef WMLHOST_SESSION_STRING_REGISTRY_H
#define WMLHOST_SESSION_STRING_REGISTRY_H

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class StringRegistry {
public:
    /* The id of text: the one it got when first seen, else the next one.
    ** charset (the charset in force, for a side that reads the text later)
    ** is kept with a text seen for the first time. */
    uint32_t IdOf(const std::u16string& text, uint32_t charset = 0);
    /* The text with id and the charset kept with it; null for an id never
    ** handed out (0 included). */
    const std::u16string* Find(uint32_t id, uint32_t* charset) const;
    /* Every text, in the order of their ids (id 1 first). */
    const std::vector<std::u16string>& Texts() const { return texts_; }

    /* ---- object information ---- */
    enum class InfoMatch {
        NONE,  /* no information given since it was last taken */
        FIELD, /* given for the field asked about */
        OTHER, /* given for some other field (or asked without a field) */
    };
    struct Info {
        InfoMatch match = InfoMatch::NONE;
        bool hasTarget = false; /* a target string was added */
        uint32_t target = 0;    /* its id */
        /* The actions mode's (ours): what a link is and does, 0 when not
        ** given (WML_OBJECT_INFO_ROLE, _TASK, _DELAY), and the string ids of
        ** the fields a go would post (WML_OBJECT_INFO_POSTFIELD). */
        uint32_t role = 0;
        uint32_t task = 0;
        uint32_t delay = 0;
        std::vector<uint32_t> postFields;
    };
    /* SOObjectInfoBegin: information for the record whose field is at field. */
    void BeginInfo(const void* field);
    /* SOObjectInfoAdd: the target string and the actions mode's codes
    ** count, and only after a SOObjectInfoBegin. */
    void AddInfo(uint32_t code, uint32_t value);
    /* The information as it stands for the record whose field is at field
    ** (null: no record); forgets it. */
    Info TakeInfo(const void* field);
    /* Forgets the information unused (a mark that carries none). */
    void DropInfo() { TakeInfo(nullptr); }

private:
    std::vector<std::u16string> texts_;
    std::vector<uint32_t> charsets_;
    std::unordered_map<std::u16string, uint32_t> ids_; /* text -> id, for decks with many links */

    const void* infoField_ = nullptr;
    bool infoSet_ = false;
    bool targetSet_ = false;
    uint32_t target_ = 0;
    Info actions_; /* its role, task, delay and post fields */
};

#endif
