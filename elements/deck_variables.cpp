/*
** deck_variables.cpp: a card's variables read from the deck, and values
** put into attribute values.
**
** The table is bounded: at most kVariablesMax variables, each value cut at
** kValueMax bytes, read from at most kCardBudget bytes of the card (and
** kTemplateBudget of the template, whose entry task a card without one of
** its own runs). A value
** is kept as the deck writes it: a setvar whose value names a variable
** (itself included) is shown with that reference as written, never
** expanded again, so no value can grow or loop.
*/
#include "elements/deck_variables.h"

#include <cstring>

#include "core/heap.h"
#include "core/status.h"
#include "core/stream_buffers.h"
#include "core/text_utils.h"
#include "elements/look_ahead.h"
#include "markup/action_names.h"
#include "markup/attr_values.h"
#include "markup/name_tables.h"

namespace wml {

namespace {

constexpr uint32_t kVariablesMax = 32;
constexpr uint32_t kValueMax = VARIABLE_VALUE_MAX;
constexpr uint32_t kCardBudget = 256 * 1024;
constexpr uint32_t kTemplateBudget = 64 * 1024;

struct Variable {
    uint8_t nameLength;
    uint8_t setByTask;    /* a setvar's value, which an input's or a list's does not replace */
    uint16_t pairCharset; /* what the value's double-byte characters were read in, 0: none */
    uint8_t name[VARIABLE_NAME_MAX];
    uint8_t value[kValueMax + 1];
};

} // namespace

struct VariableTable {
    uint32_t cardStart;
    uint32_t count;
    Variable entries[kVariablesMax];
};

namespace {

Variable* Find(VariableTable* t, const uint8_t* name, uint32_t length) {
    for (uint32_t i = 0; i < t->count; ++i) {
        Variable& v = t->entries[i];
        if (v.nameLength == length && std::memcmp(v.name, name, length) == 0) return &v;
    }
    return nullptr;
}

/* name and value zero-terminated; a name that could not be referred to is
** left out. The value is the one read last, whose double-byte characters
** (if any) were read in rec->valuePairCharset. */
void Set(VariableTable* t, const uint8_t* name, const uint8_t* value, bool byTask, const ProcRecord* rec) {
    const uint32_t length = static_cast<uint32_t>(std::strlen(reinterpret_cast<const char*>(name)));
    if (length == 0 || length > VARIABLE_NAME_MAX) return;
    Variable* v = Find(t, name, length);
    if (v != nullptr && (v->setByTask != 0 || !byTask)) return; /* the first value on entry stays */
    if (v == nullptr) {
        if (t->count >= kVariablesMax) return;
        v = &t->entries[t->count++];
        v->nameLength = static_cast<uint8_t>(length);
        std::memcpy(v->name, name, length);
    }
    v->setByTask = byTask ? 1 : 0;
    v->pairCharset = rec->valuePairCharset;
    uint32_t n = 0;
    for (; n < kValueMax && value[n] != 0; ++n) v->value[n] = value[n];
    v->value[n] = 0;
}

/* The first item of a ';' list, in place. */
void FirstItem(uint8_t* s) {
    for (; *s != 0; ++s)
        if (*s == ';') *s = 0;
}

uint32_t Number(const uint8_t* s) {
    uint32_t n = 0;
    for (; *s >= '0' && *s <= '9' && n < 100000; ++s) n = n * 10 + static_cast<uint32_t>(*s - '0');
    return n;
}

bool Fetch(uint16_t attrId, uint8_t* buf, uint16_t size, ProcRecord* rec) {
    buf[0] = 0;
    return GetAttrValue(attrId, buf, size, rec) != 0;
}

bool IsEntryEvent(uint8_t* buf, uint16_t size, ProcRecord* rec) {
    return Fetch(ATTRID_TYPE, buf, size, rec) &&
           CompareFolded(reinterpret_cast<const char*>(buf), "onenterforward") == 0;
}

/* The setvars of the template's own onenterforward task, which a card
** runs on entry unless it has an onenterforward of its own. */
void ReadTemplateEntry(VariableTable* t, ProcRecord* rec) {
    enum : uint16_t { kSmall = 80 };
    uint8_t name[kSmall], value[kValueMax + 1];
    bool onEntry = false;
    LookAhead ahead(rec, rec->save.templateStart, kTemplateBudget, LookAhead::CARD_ACTION_TAGS);
    Token tag{};
    while (ahead.NextTag(&tag)) {
        const uint8_t id = tag.elementId;
        const bool start = (tag.flags & TOKEN_START) != 0;
        if (id == EL_CARD || (id == EL_TEMPLATE && !start)) break;
        if (id == EL_ONEVENT)
            onEntry = start && (tag.flags & TOKEN_EMPTY) == 0 && IsEntryEvent(name, kSmall, rec);
        else if (id == EL_SETVAR && start && onEntry && Fetch(ATTRID_NAME, name, kSmall, rec)) {
            (void)Fetch(ATTRID_VALUE, value, sizeof value, rec);
            Set(t, name, value, true, rec);
        }
    }
}

void ReadTable(VariableTable* t, ProcRecord* rec) {
    enum : uint16_t { kSmall = 80 };
    uint8_t name[kSmall], other[kSmall], value[kValueMax + 1];
    uint8_t listName[kSmall] = {};
    uint32_t wanted = 0, options = 0;
    bool onEntry = false;
    bool ownEntry = (rec->save.actionBits & ACTION_BIT_CARD_ENTRY) != 0;

    {
        LookAhead ahead(rec, rec->save.cardStart, kCardBudget, LookAhead::CARD_ACTION_TAGS);
        Token tag{};
        while (ahead.NextTag(&tag)) {
            const uint8_t id = tag.elementId;
            const bool start = (tag.flags & TOKEN_START) != 0;
            if (id == EL_CARD) break;
            if (!start) {
                if (id == EL_ONEVENT) onEntry = false;
                if (id == EL_SELECT) listName[0] = 0;
                continue;
            }
            switch (id) {
            case EL_ONEVENT:
                onEntry = IsEntryEvent(name, kSmall, rec);
                ownEntry = ownEntry || onEntry;
                onEntry = onEntry && (tag.flags & TOKEN_EMPTY) == 0;
                break;
            case EL_SETVAR:
                if (onEntry && Fetch(ATTRID_NAME, name, kSmall, rec)) {
                    (void)Fetch(ATTRID_VALUE, value, sizeof value, rec);
                    Set(t, name, value, true, rec);
                }
                break;
            case EL_INPUT:
                if (Fetch(ATTRID_NAME, name, kSmall, rec) && Fetch(ATTRID_VALUE, value, sizeof value, rec))
                    Set(t, name, value, false, rec);
                break;
            case EL_SELECT:
                listName[0] = 0;
                options = 0;
                wanted = 0;
                if (Fetch(ATTRID_INAME, name, kSmall, rec) && Fetch(ATTRID_IVALUE, other, kSmall, rec)) {
                    FirstItem(other);
                    Set(t, name, other, false, rec);
                }
                if (!Fetch(ATTRID_NAME, name, kSmall, rec)) break;
                if (Fetch(ATTRID_VALUE, value, sizeof value, rec)) {
                    FirstItem(value);
                    Set(t, name, value, false, rec);
                    break;
                }
                /* Without a value the default is the option ivalue names, else
            ** the first one, unless several may be chosen. */
                if (Fetch(ATTRID_IVALUE, other, kSmall, rec))
                    wanted = Number(other);
                else
                    wanted = Fetch(ATTRID_MULTIPLE, other, kSmall, rec) &&
                                     CompareFolded(reinterpret_cast<const char*>(other), "true") == 0
                                 ? 0
                                 : 1;
                std::memcpy(listName, name, kSmall);
                break;
            case EL_OPTION:
                if (listName[0] != 0 && ++options == wanted && Fetch(ATTRID_VALUE, value, sizeof value, rec))
                    Set(t, listName, value, false, rec);
                break;
            default: break;
            }
        }
    }
    if (!ownEntry && rec->save.templateStart != 0) ReadTemplateEntry(t, rec);
}

} // namespace

void EnsureVariables(ProcRecord* rec) {
    VariableTable* t = rec->variables;
    if (t != nullptr && t->cardStart == rec->save.cardStart) return;
    if (t == nullptr) {
        /* Taken at the document's first need and kept to its close. */
        t = static_cast<VariableTable*>(HeapAllocate(sizeof(VariableTable)));
        if (t == nullptr) {
            SetOutOfMemory(rec);
            return;
        }
        rec->variables = t;
    }
    t->cardStart = rec->save.cardStart;
    t->count = 0;
    ReadTable(t, rec);
}

const uint8_t* VariableValue(const uint8_t* name, uint32_t length, const ProcRecord* rec, uint16_t* pairCharset) {
    VariableTable* t = rec->variables;
    if (t == nullptr || t->cardStart != rec->save.cardStart) return nullptr;
    const Variable* v = Find(t, name, length);
    if (v == nullptr) return nullptr;
    if (pairCharset != nullptr) *pairCharset = v->pairCharset;
    return v->value;
}

void ReleaseVariables(ProcRecord* rec) {
    if (rec->variables != nullptr) HeapRelease(rec->variables);
    rec->variables = nullptr;
}

void ExpandVariables(uint8_t* s, uint32_t size, ProcRecord* rec) {
    if (size == 0 || std::strchr(reinterpret_cast<const char*>(s), '$') == nullptr) return;
    StreamBuffers* buffers = TakeStreamBuffers(rec);
    if (buffers == nullptr) return; /* the read ends there */
    uint8_t* out = buffers->expanded;
    if (size > sizeof buffers->expanded) size = sizeof buffers->expanded;
    uint32_t n = 0;
    auto put = [&](uint8_t c) {
        if (n + 1 < size) out[n++] = c;
    };
    const uint32_t length = static_cast<uint32_t>(std::strlen(reinterpret_cast<const char*>(s)));
    for (uint32_t i = 0; i < length;) {
        if (s[i] != '$') {
            put(s[i++]);
            continue;
        }
        if (s[i + 1] == '$') {
            put('$');
            i += 2;
            continue;
        }
        VariableRef ref{};
        const uint8_t* value = nullptr;
        uint16_t pairs = 0;
        if (ParseVariableRef(s + i, length - i, &ref))
            value = VariableValue(s + i + ref.nameStart, ref.nameLength, rec, &pairs);
        if (value == nullptr) {
            /* Unset, or no reference at all: as written. */
            const uint32_t keep = ref.length != 0 ? ref.length : 1;
            for (uint32_t k = 0; k < keep; ++k) put(s[i + k]);
            i += keep;
            continue;
        }
        ConvertValue(value, ref.conversion, put);
        /* The value read last now holds these pairs too. */
        if (rec->valuePairCharset == 0) rec->valuePairCharset = pairs;
        i += ref.length;
    }
    out[n] = 0;
    std::memcpy(s, out, n + 1);
}

} // namespace wml
