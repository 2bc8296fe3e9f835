/*
** string_registry.cpp: ids for the host's strings, and the object
** information that names one of them.
*/
#include "wmlhost/session/string_registry.h"

#include "host/routines.h"

uint32_t StringRegistry::IdOf(const std::u16string& text, uint32_t charset) {
    auto found = ids_.find(text);
    if (found != ids_.end()) return found->second;
    texts_.push_back(text);
    charsets_.push_back(charset);
    // The id is the count after the push, so the third distinct text gets id 3 and sits at index 2
    // in both texts_ and charsets_; the two vectors must grow together.
    uint32_t id = static_cast<uint32_t>(texts_.size());
    ids_.emplace(text, id);
    return id;
}

// The pointer is into texts_, so an IdOf that adds a text may invalidate it. When null is
// returned, *charset is left as it was.
const std::u16string* StringRegistry::Find(uint32_t id, uint32_t* charset) const {
    if (id == 0 || id > texts_.size()) return nullptr;
    if (charset != nullptr) *charset = charsets_[id - 1];
    return &texts_[id - 1];
}

void StringRegistry::BeginInfo(const void* field) {
    infoField_ = field;
    infoSet_ = true;
    // target_ keeps its old value, so only targetSet_ tells whether a target belongs to this
    // information.
    targetSet_ = false;
    actions_ = Info();
}

void StringRegistry::AddInfo(uint32_t code, uint32_t value) {
    if (!infoSet_) return;
    switch (code) {
    case WML_OBJECT_INFO_TARGET:
        target_ = value;
        targetSet_ = true;
        break;
    case WML_OBJECT_INFO_ROLE: actions_.role = value; break;
    case WML_OBJECT_INFO_TASK: actions_.task = value; break;
    case WML_OBJECT_INFO_DELAY: actions_.delay = value; break;
    case WML_OBJECT_INFO_POSTFIELD:
        // Post fields past the maximum are dropped silently; the earlier ones stay in the order
        // added.
        if (actions_.postFields.size() < WML_ACTION_POSTFIELDS_MAX) actions_.postFields.push_back(value);
        break;
    default: break;
    }
}

StringRegistry::Info StringRegistry::TakeInfo(const void* field) {
    Info info;
    if (infoSet_) {
        // A null field gives OTHER even if BeginInfo was given null too.
        info.match = field != nullptr && infoField_ == field ? InfoMatch::FIELD : InfoMatch::OTHER;
        info.hasTarget = targetSet_;
        info.target = target_;
        info.role = actions_.role;
        info.task = actions_.task;
        info.delay = actions_.delay;
        info.postFields = std::move(actions_.postFields);
    }
    infoField_ = nullptr;
    infoSet_ = false;
    targetSet_ = false;
    actions_ = Info();
    return info;
}
