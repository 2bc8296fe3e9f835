/*
** actions.cpp: soft keys, anchors, timers and events, form parts and
** variables, in the actions mode.
**
** What a deck does is read from the deck when it is needed, never kept
** from one token to the next but for what SaveData holds: a card's start
** (its events, soft keys and variables are read again from there), the
** template's start, and of an open list its chosen options and how many
** options it has shown. So a read resumed at any stopping point finds all
** of it again. Every reading ahead is bounded in bytes, and what it
** gathers is bounded in number (soft keys, post fields, variables), so a
** hostile deck gets a cut result, never an unbounded one.
*/
#include "elements/actions.h"

#include <cstring>

#include "core/charset.h"
#include "core/host_call.h"
#include "core/output_helpers.h"
#include "core/status.h"
#include "core/stream_buffers.h"
#include "core/text_utils.h"
#include "elements/deck_variables.h"
#include "elements/look_ahead.h"
#include "elements/start_tag.h"
#include "input/input_stream.h"
#include "markup/action_names.h"
#include "markup/attr_values.h"
#include "markup/name_tables.h"
#include "markup/value_chars.h"
#include "markup/variable_refs.h"

namespace wml {

namespace {

constexpr uint32_t kNoId = 0xFFFFFFFFu;

void CloseFieldsets(ProcRecord* rec);
constexpr uint32_t kCardBudget = 256 * 1024;
constexpr uint32_t kTemplateBudget = 64 * 1024;
constexpr uint32_t kAnchorBudget = 16 * 1024;
constexpr uint32_t kListBudget = 64 * 1024;
constexpr uint32_t kSoftKeysMax = 16;
constexpr uint32_t kKeyNamesMax = 64;
/* Options whose chosen state SaveData can hold (chosenOptions, chosenMore). */
constexpr uint32_t kOptionsMax = 32 + 8 * sizeof(SaveData::chosenMore);
/* Option groups inside open ones that still read ahead to their ends: each
** reads what the groups around it read again, so the depth bounds the
** reading at a few times the list's size. */
constexpr uint16_t kGroupDepthReadMax = 4;
constexpr uint8_t kTaskNoop = 4;

/* Attribute values: one buffer of the full value size, and short ones
** for names, types and numbers. */
constexpr uint16_t kValueSize = TEXT_SIZE;
constexpr uint16_t kShortSize = 80;

bool Fetch(uint16_t attrId, uint8_t* buf, uint16_t size, ProcRecord* rec) {
    buf[0] = 0;
    return GetAttrValue(attrId, buf, size, rec) != 0;
}

/* A value with the card's variables put in. */
bool FetchExpanded(uint16_t attrId, uint8_t* buf, uint16_t size, ProcRecord* rec) {
    if (!Fetch(attrId, buf, size, rec)) return false;
    ExpandVariables(buf, size, rec);
    return true;
}

bool Is(const uint8_t* value, const char* word) {
    return CompareFolded(reinterpret_cast<const char*>(value), word) == 0;
}

uint32_t StringIdOrNone(const uint8_t* s, ProcRecord* rec) { return s[0] != 0 ? HostStringId(s, rec) : kNoId; }

/* A value's text, its blanks run together as the text's are (one space,
** none at the start of a paragraph). A
** double-byte character (lead, trail) goes as the one code it is, as the
** deck's text gives it: under pairCharset, the charset it was read in (0:
** the value has none), told the host around the value when it holds
** another. */
void ShowValue(const uint8_t* s, uint16_t pairCharset, ProcRecord* rec) {
    const bool told = AnnouncePairCharset(pairCharset, rec);
    for (; *s != 0; ++s) {
        uint16_t c = *s;
        if (pairCharset != 0 && s[1] != 0 && IsValuePairLead(pairCharset, *s)) {
            c = static_cast<uint16_t>(s[0] << 8 | s[1]);
            ++s;
        } else if (IsBlank(c)) {
            if (rec->save.lastChar == 0 || rec->save.lastChar == 0x20) continue;
            c = 0x20;
        }
        (void)CallHost<WML_RTN_EMIT_CHAR>(rec, c);
        rec->save.lastChar = c;
    }
    if (told) EndPairCharset(rec);
}

/* Text of single bytes only. */
void ShowBytes(const uint8_t* s, ProcRecord* rec) { ShowValue(s, 0, rec); }

bool InCard(const ProcRecord* rec) {
    const uint32_t mode = rec->save.parseMode;
    return (mode & MODE_CARD) != 0 && (mode & MODE_HEAD) == 0;
}

/* ---- tasks ---- */

struct Task {
    uint8_t kind = 0; /* WML_TASK_GO, WML_TASK_PREV, WML_TASK_REFRESH, kTaskNoop; 0 none yet */
    bool post = false;
    bool inGo = false; /* a go's content is being read: its post fields */
    uint32_t target = kNoId;
    uint32_t fieldCount = 0;
    uint32_t fields[WML_ACTION_POSTFIELDS_MAX] = {};
};

/* One tag of the markup a task may stand in: the first go, prev, refresh
** or noop is the task, and a go's post fields are gathered. buf holds
** kValueSize + 1 bytes. */
void FeedTask(const Token& tag, Task* task, uint8_t* buf, ProcRecord* rec) {
    const uint8_t id = tag.elementId;
    if ((tag.flags & TOKEN_START) == 0) {
        if (id == EL_GO) task->inGo = false;
        return;
    }
    if (task->kind == 0) {
        switch (id) {
        case EL_GO:
            task->kind = WML_TASK_GO;
            if (FetchExpanded(ATTRID_HREF, buf, kValueSize, rec)) task->target = HostStringId(buf, rec);
            task->post = Fetch(ATTRID_METHOD, buf, kShortSize, rec) && Is(buf, "post");
            task->inGo = (tag.flags & TOKEN_EMPTY) == 0;
            return;
        case EL_PREV: task->kind = WML_TASK_PREV; return;
        case EL_REFRESH: task->kind = WML_TASK_REFRESH; return;
        case EL_NOOP: task->kind = kTaskNoop; return;
        default: break;
        }
    }
    if (id == EL_POSTFIELD && task->inGo && task->fieldCount < WML_ACTION_POSTFIELDS_MAX) {
        /* "name=value", cut to the buffer. */
        if (!Fetch(ATTRID_NAME, buf, kShortSize, rec)) return;
        const uint16_t namePairs = rec->valuePairCharset;
        uint32_t n = static_cast<uint32_t>(std::strlen(reinterpret_cast<const char*>(buf)));
        buf[n++] = '=';
        uint8_t* value = buf + n;
        if (!FetchExpanded(ATTRID_VALUE, value, static_cast<uint16_t>(kValueSize - n), rec)) value[0] = 0;
        /* Pairs in either half are told under the charset they were read in. */
        if (rec->valuePairCharset == 0) rec->valuePairCharset = namePairs;
        task->fields[task->fieldCount++] = HostStringId(buf, rec);
    }
}

/* A field mark of kind with nothing else set yet. */
WmlFieldMarkRecord FieldMark(uint32_t kind) {
    WmlFieldMarkRecord mark;
    std::memset(&mark, 0, sizeof mark);
    mark.size = sizeof mark;
    mark.kind = kind;
    return mark;
}

bool Follows(const Task& task) {
    return task.kind == WML_TASK_GO || task.kind == WML_TASK_PREV || task.kind == WML_TASK_REFRESH;
}

/* Opens a hyperlink that is an action: the object information says which
** and what it does. */
void BeginActionLink(const Task& task, uint32_t role, uint32_t delay, uint32_t title, ProcRecord* rec) {
    WmlLinkMarkRecord mark;
    std::memset(&mark, 0, sizeof mark);
    (void)CallHost<WML_RTN_OBJECT_INFO_BEGIN>(rec, &mark.objectInfo);
    if (task.target != kNoId)
        (void)CallHost<WML_RTN_OBJECT_INFO_ADD>(rec, uint32_t{WML_OBJECT_INFO_TARGET}, task.target, uint32_t{0});
    (void)CallHost<WML_RTN_OBJECT_INFO_ADD>(rec, uint32_t{WML_OBJECT_INFO_ROLE}, role, uint32_t{0});
    const uint32_t what = static_cast<uint32_t>(task.kind) | (task.post ? uint32_t{WML_TASK_POST} : 0u);
    (void)CallHost<WML_RTN_OBJECT_INFO_ADD>(rec, uint32_t{WML_OBJECT_INFO_TASK}, what, uint32_t{0});
    if (role == WML_ACTION_ON_TIMER)
        (void)CallHost<WML_RTN_OBJECT_INFO_ADD>(rec, uint32_t{WML_OBJECT_INFO_DELAY}, delay, uint32_t{0});
    for (uint32_t i = 0; i < task.fieldCount; ++i)
        (void)CallHost<WML_RTN_OBJECT_INFO_ADD>(rec, uint32_t{WML_OBJECT_INFO_POSTFIELD}, task.fields[i], uint32_t{0});
    (void)CallHost<WML_RTN_OBJECT_INFO_END>(rec);
    rec->save.linkCounter = static_cast<uint16_t>(rec->save.linkCounter + 1u);
    mark.hasTitle = title != kNoId ? 1u : 0u;
    mark.titleId = title;
    (void)CallHost<WML_RTN_MARK_BEGIN>(rec, uint32_t{WML_MARK_HYPERLINK}, uint32_t{rec->save.linkCounter},
                                       static_cast<void*>(&mark));
}

void EndActionLink(ProcRecord* rec) {
    (void)CallHost<WML_RTN_MARK_END>(rec, uint32_t{WML_MARK_HYPERLINK}, uint32_t{rec->save.linkCounter});
}

/* The value buffers of the element being handled, kValueSize + 1 bytes
** each, in the document's working buffers: no element of the mode holds
** them while another is handled. Null, with out of memory set, when the
** working buffers cannot be had. */
struct Buffers {
    uint8_t* base;
    explicit Buffers(ProcRecord* rec) {
        StreamBuffers* b = TakeStreamBuffers(rec);
        base = b != nullptr ? b->actionValues[0] : nullptr;
    }
    uint8_t* operator[](uint32_t k) const { return base + k * (kValueSize + 1u); }
};
static_assert(kValueSize + 1u == SCRATCH_SIZE);

/* ---- soft keys ---- */

/* The names of the keys met so far: a template key whose name a card's own
** key has is overridden (a noop among them hides it). */
struct KeyNames {
    uint32_t count = 0;
    uint8_t names[kKeyNamesMax][kShortSize] = {};
    bool Has(const uint8_t* name) const {
        for (uint32_t i = 0; i < count; ++i)
            if (std::strcmp(reinterpret_cast<const char*>(names[i]), reinterpret_cast<const char*>(name)) == 0)
                return true;
        return false;
    }
    void Add(const uint8_t* name) {
        if (count < kKeyNamesMax && !Has(name)) std::memcpy(names[count++], name, kShortSize);
    }
};

/* A readable word for a key without a label, from its type. */
const char* WordForType(const uint8_t* type) {
    static const struct {
        const char* type;
        const char* word;
    } kWords[] = {{"accept", "OK"},       {"prev", "Back"},     {"help", "Help"},  {"reset", "Reset"},
                  {"options", "Options"}, {"delete", "Delete"}, {"unknown", "Key"}};
    for (const auto& w : kWords)
        if (Is(type, w.type)) return w.word;
    return type[0] != 0 ? reinterpret_cast<const char*>(type) : "Key";
}

struct SoftKeys {
    KeyNames names;
    uint32_t shown = 0;
};

/* The key being read: its label and name, and its task. */
struct KeyRead {
    bool open = false;
    uint8_t type[kShortSize] = {};
    uint8_t name[kShortSize] = {};
    uint16_t labelPairs = 0; /* the charset of the label's double-byte characters */
    Task task;
};

void ShowKey(KeyRead& key, bool fromTemplate, SoftKeys& keys, uint8_t* label, ProcRecord* rec) {
    key.open = false;
    if (fromTemplate && keys.names.Has(key.name)) return;
    keys.names.Add(key.name);
    if (!Follows(key.task) || keys.shown >= kSoftKeysMax) return; /* a noop, or nothing to do, hides it */
    if (keys.shown == 0)
        EndOpenParagraph(rec);
    else
        (void)CallHost<WML_RTN_EMIT_CHAR>(rec, uint16_t{0x20});
    ++keys.shown;
    BeginActionLink(key.task, WML_ACTION_SOFT_KEY, 0, kNoId, rec);
    if (label[0] == 0) {
        const char* word = WordForType(key.type);
        std::strncpy(reinterpret_cast<char*>(label), word, kShortSize);
        label[kShortSize - 1] = 0;
        key.labelPairs = 0;
    }
    rec->save.lastChar = 0x20; /* no blank at the label's start */
    ShowValue(label, key.labelPairs, rec);
    rec->save.lastChar = 1;
    EndActionLink(rec);
}

/* The do elements from pos on, to the end of the card or the template. */
void ShowKeysFrom(uint32_t pos, uint32_t budget, bool fromTemplate, SoftKeys& keys, ProcRecord* rec) {
    Buffers buf(rec);
    if (buf.base == nullptr) return;
    uint8_t* value = buf[0];
    uint8_t* label = buf[1];
    KeyRead key;
    {
        /* Past kKeyNamesMax keys no name could be told apart any more: the
        ** reading stops there, which keeps a template of a thousand keys,
        ** read again at every card's end, from costing a thousand each. */
        LookAhead ahead(rec, pos, budget, LookAhead::CARD_ACTION_TAGS);
        Token tag{};
        uint32_t met = 0;
        while (met <= kKeyNamesMax && ahead.NextTag(&tag)) {
            const uint8_t id = tag.elementId;
            const bool start = (tag.flags & TOKEN_START) != 0;
            if (id == EL_CARD || (id == EL_TEMPLATE && !start)) break;
            if (id == EL_DO && start) {
                ++met;
                if (key.open) ShowKey(key, fromTemplate, keys, label, rec);
                key = KeyRead{};
                key.open = true;
                (void)Fetch(ATTRID_TYPE, key.type, kShortSize, rec);
                if (!Fetch(ATTRID_NAME, key.name, kShortSize, rec)) std::memcpy(key.name, key.type, kShortSize);
                (void)FetchExpanded(ATTRID_LABEL, label, kValueSize, rec);
                key.labelPairs = rec->valuePairCharset;
                if ((tag.flags & TOKEN_EMPTY) != 0) ShowKey(key, fromTemplate, keys, label, rec);
            } else if (id == EL_DO) {
                if (key.open) ShowKey(key, fromTemplate, keys, label, rec);
            } else if (key.open) {
                FeedTask(tag, &key.task, value, rec);
            }
        }
    }
    if (key.open) ShowKey(key, fromTemplate, keys, label, rec);
}

/* ---- a card's events ---- */

struct CardEvent {
    uint16_t role;
    uint16_t attrId;
    const char* type;
};
constexpr CardEvent kEvents[] = {
    {WML_ACTION_ON_TIMER, ATTRID_ONTIMER, "ontimer"},
    {WML_ACTION_ON_ENTER_FORWARD, ATTRID_ONENTERFORWARD, "onenterforward"},
    {WML_ACTION_ON_ENTER_BACKWARD, ATTRID_ONENTERBACKWARD, "onenterbackward"},
};
constexpr uint32_t kEventCount = sizeof kEvents / sizeof kEvents[0];

uint32_t DelayOf(const uint8_t* s) {
    uint32_t n = 0;
    for (; *s >= '0' && *s <= '9'; ++s) n = n < 100000000u ? n * 10 + static_cast<uint32_t>(*s - '0') : n;
    return n;
}

} // namespace

void CardTitleWithVariables(uint32_t cardPos, ProcRecord* rec) {
    Buffers buf(rec);
    if (buf.base == nullptr) return;
    /* Whether the template's entry task is the card's: only while the
    ** card's start tag is at hand, so it is kept for reading the card's
    ** variables again on a resumed read. */
    uint16_t bits = static_cast<uint16_t>(rec->save.actionBits & ~ACTION_BIT_CARD_ENTRY);
    if (Fetch(ATTRID_ONENTERFORWARD, buf[0], kValueSize, rec)) bits |= ACTION_BIT_CARD_ENTRY;
    rec->save.actionBits = bits;
    rec->save.cardStart = cardPos;
    EnsureVariables(rec);
    /* What the title's output does, from a buffer: its text, then a break. */
    if (!FetchExpanded(ATTRID_TITLE, buf[0], kValueSize, rec)) return;
    EmitValueText(buf[0], rec->valuePairCharset, rec);
    (void)ParagraphBreak(rec);
}

void StartCardActions(uint32_t cardPos, ProcRecord* rec) {
    rec->save.cardStart = cardPos;
    EnsureVariables(rec);
    Buffers buf(rec);
    if (buf.base == nullptr) return;
    uint8_t* value = buf[0];
    Task tasks[kEventCount];
    /* The card's own attributes first: the look-ahead reads other tags. */
    for (uint32_t k = 0; k < kEventCount; ++k) {
        if (!FetchExpanded(kEvents[k].attrId, value, kValueSize, rec)) continue;
        tasks[k].kind = WML_TASK_GO;
        tasks[k].target = HostStringId(value, rec);
    }
    uint32_t delay = 0;
    bool timer = false;
    {
        LookAhead ahead(rec, NO_POSITION, kCardBudget, LookAhead::CARD_ACTION_TAGS);
        Token tag{};
        Task* feeding = nullptr;
        while (ahead.NextTag(&tag)) {
            const uint8_t id = tag.elementId;
            const bool start = (tag.flags & TOKEN_START) != 0;
            if (id == EL_CARD) break;
            if (id == EL_TIMER && start && !timer) {
                timer = Fetch(ATTRID_VALUE, value, kShortSize, rec);
                delay = DelayOf(value);
            } else if (id == EL_ONEVENT && start) {
                feeding = nullptr;
                (void)Fetch(ATTRID_TYPE, value, kShortSize, rec);
                for (uint32_t k = 0; k < kEventCount; ++k)
                    if (Is(value, kEvents[k].type) && tasks[k].kind == 0) feeding = &tasks[k];
                if ((tag.flags & TOKEN_EMPTY) != 0) feeding = nullptr;
            } else if (id == EL_ONEVENT) {
                feeding = nullptr;
            } else if (feeding != nullptr) {
                FeedTask(tag, feeding, value, rec);
            }
        }
    }
    for (uint32_t k = 0; k < kEventCount; ++k) {
        if (!Follows(tasks[k])) continue;
        if (kEvents[k].role == WML_ACTION_ON_TIMER && !timer) continue; /* a timer event without a timer never fires */
        EndOpenParagraph(rec);
        BeginActionLink(tasks[k], kEvents[k].role, delay, kNoId, rec);
        EndActionLink(rec);
        (void)ParagraphBreak(rec);
    }
}

void EndCardActions(ProcRecord* rec) {
    CloseFieldsets(rec);
    EnsureVariables(rec);
    SoftKeys keys;
    ShowKeysFrom(rec->save.cardStart, kCardBudget, false, keys, rec);
    if (rec->save.templateStart != 0) ShowKeysFrom(rec->save.templateStart, kTemplateBudget, true, keys, rec);
    if (keys.shown != 0) (void)ParagraphBreak(rec);
}

void StartAnchor(ProcRecord* rec) {
    if ((rec->save.parseMode & MODE_ANCHOR) != 0) return; /* anchors do not nest */
    EnsureVariables(rec);
    Buffers buf(rec);
    if (buf.base == nullptr) return;
    uint8_t* value = buf[0];
    const uint32_t title = FetchExpanded(ATTRID_TITLE, value, kValueSize, rec) ? HostStringId(value, rec) : kNoId;
    Task task;
    {
        /* The task may come before the text or after it: it is read ahead,
        ** up to the anchor's end (or a link or card that would end it). */
        LookAhead ahead(rec, NO_POSITION, kAnchorBudget);
        Token tag{};
        while (ahead.NextTag(&tag)) {
            const uint8_t id = tag.elementId;
            if (id == EL_A || id == EL_CARD) break;
            FeedTask(tag, &task, value, rec);
            if (task.kind != 0 && !task.inGo) break;
        }
    }
    if (!Follows(task)) return; /* no task, or a noop: the text alone */
    BeginActionLink(task, WML_ACTION_ANCHOR, 0, title, rec);
    rec->save.parseMode |= MODE_ANCHOR;
    (void)CallHost<WML_RTN_SET_TEXT_COLOR>(rec, uint32_t{0}, rec->save.linkColor);
    (void)CallHost<WML_RTN_SET_PROPERTY>(rec, PROPERTY_CHAR_ATTR, CHAR_ATTR_UNDERLINE, uint32_t{1}, uint32_t{0});
}

void StartInput(ProcRecord* rec) {
    EnsureVariables(rec);
    Buffers buf(rec);
    if (buf.base == nullptr) return;
    uint8_t* name = buf[0];
    uint8_t* value = buf[1];
    WmlFieldMarkRecord mark = FieldMark(WML_FIELD_INPUT);
    if (Fetch(ATTRID_TYPE, value, kShortSize, rec) && Is(value, "password")) mark.flags |= WML_FIELD_PASSWORD;
    if (Fetch(ATTRID_EMPTYOK, value, kShortSize, rec) && Is(value, "true")) mark.flags |= WML_FIELD_EMPTY_OK;
    if (Fetch(ATTRID_MAXLENGTH, value, kShortSize, rec)) mark.maxLength = DelayOf(value);
    mark.titleId = FetchExpanded(ATTRID_TITLE, value, kValueSize, rec) ? StringIdOrNone(value, rec) : kNoId;
    mark.nameId = Fetch(ATTRID_NAME, name, kShortSize, rec) ? StringIdOrNone(name, rec) : kNoId;
    /* The field shows its variable's value on entry, else its own. */
    uint16_t pairs = 0;
    const uint8_t* set = VariableValue(name, static_cast<uint32_t>(std::strlen(reinterpret_cast<const char*>(name))),
                                       rec, &pairs);
    if (set != nullptr)
        std::strncpy(reinterpret_cast<char*>(value), reinterpret_cast<const char*>(set), kValueSize);
    else if (FetchExpanded(ATTRID_VALUE, value, kValueSize, rec))
        pairs = rec->valuePairCharset;
    else
        value[0] = 0;
    value[kValueSize] = 0;
    (void)CallHost<WML_RTN_MARK_BEGIN>(rec, uint32_t{WML_MARK_FIELD}, uint32_t{WML_FIELD_INPUT},
                                       static_cast<void*>(&mark));
    ShowValue(value, pairs, rec);
    (void)CallHost<WML_RTN_MARK_END>(rec, uint32_t{WML_MARK_FIELD}, uint32_t{WML_FIELD_INPUT});
    rec->save.lastChar = 1; /* the field is content, as an image is */
}

namespace {

/* The open list's chosen options, option k (from 0) of the first
** kOptionsMax. */
void ClearChosen(ProcRecord* rec) {
    rec->save.chosenOptions = 0;
    std::memset(rec->save.chosenMore, 0, sizeof rec->save.chosenMore);
}
void SetChosen(uint32_t k, ProcRecord* rec) {
    if (k < 32)
        rec->save.chosenOptions |= 1u << k;
    else if (k < kOptionsMax)
        rec->save.chosenMore[(k - 32) / 8] = static_cast<uint8_t>(rec->save.chosenMore[(k - 32) / 8] | (1u << (k % 8)));
}
bool IsChosen(uint32_t k, const ProcRecord* rec) {
    if (k < 32) return (rec->save.chosenOptions & (1u << k)) != 0;
    return k < kOptionsMax && (rec->save.chosenMore[(k - 32) / 8] & (1u << (k % 8))) != 0;
}

/* Chooses the options the ';' list s names by 1-based index (ivalue);
** whether it named any. */
bool ChooseByIndex(const uint8_t* s, ProcRecord* rec) {
    bool any = false;
    while (*s != 0) {
        const uint32_t k = DelayOf(s);
        if (k >= 1 && k <= kOptionsMax) {
            SetChosen(k - 1, rec);
            any = true;
        }
        while (*s != 0 && *s != ';') ++s;
        if (*s == ';') ++s;
    }
    return any;
}

/* Whether item is one of the ';' list s. */
bool InList(const uint8_t* s, const uint8_t* item) {
    const size_t n = std::strlen(reinterpret_cast<const char*>(item));
    while (*s != 0) {
        const uint8_t* end = s;
        while (*end != 0 && *end != ';') ++end;
        if (static_cast<size_t>(end - s) == n && std::memcmp(s, item, n) == 0) return true;
        s = *end == ';' ? end + 1 : end;
    }
    return false;
}

/* The options an option group holds, read ahead to its end (a list's or
** a card's end ends it as well); groups inside it count with it. */
uint32_t OptionsInGroup(ProcRecord* rec) {
    LookAhead ahead(rec, NO_POSITION, kListBudget);
    Token tag{};
    uint32_t options = 0, depth = 0;
    while (ahead.NextTag(&tag)) {
        const uint8_t id = tag.elementId;
        const bool start = (tag.flags & TOKEN_START) != 0;
        if (id == EL_SELECT || id == EL_CARD) break;
        if (id == EL_OPTION && start) {
            ++options;
        } else if (id == EL_OPTGROUP && start) {
            if ((tag.flags & TOKEN_EMPTY) == 0) ++depth;
        } else if (id == EL_OPTGROUP) {
            if (depth == 0) break;
            --depth;
        }
    }
    return options;
}

/* The fieldsets of the card still open end, innermost first. */
void CloseFieldsets(ProcRecord* rec) {
    if (rec->save.fieldsetDepth == 0) return;
    EndOpenParagraph(rec);
    for (; rec->save.fieldsetDepth > 0; --rec->save.fieldsetDepth)
        (void)CallHost<WML_RTN_MARK_END>(rec, uint32_t{WML_MARK_FIELD}, uint32_t{WML_FIELD_FIELDSET});
}

/* A fieldset is a range around what it holds, so that a host can frame
** it; its title follows as a group title, as before. The depth bounds
** what an end tag may close: a stray one closes nothing. */
void StartFieldset(const Token* token, ProcRecord* rec) {
    if ((token->flags & TOKEN_EMPTY) != 0 || rec->save.fieldsetDepth == 0xFFFFu ||
        (rec->save.actionBits & ACTION_BIT_LIST) != 0)
        return;
    Buffers buf(rec);
    if (buf.base == nullptr) return;
    WmlFieldMarkRecord mark = FieldMark(WML_FIELD_FIELDSET);
    mark.nameId = kNoId;
    mark.titleId = FetchExpanded(ATTRID_TITLE, buf[0], kValueSize, rec) ? StringIdOrNone(buf[0], rec) : kNoId;
    EndOpenParagraph(rec);
    ++rec->save.fieldsetDepth;
    (void)CallHost<WML_RTN_MARK_BEGIN>(rec, uint32_t{WML_MARK_FIELD}, uint32_t{WML_FIELD_FIELDSET},
                                       static_cast<void*>(&mark));
}

void EndFieldset(ProcRecord* rec) {
    if (rec->save.fieldsetDepth == 0 || !InCard(rec)) return;
    /* A list it holds ends with it, so that the ranges nest. */
    EndList(rec);
    EndOpenParagraph(rec);
    --rec->save.fieldsetDepth;
    (void)CallHost<WML_RTN_MARK_END>(rec, uint32_t{WML_MARK_FIELD}, uint32_t{WML_FIELD_FIELDSET});
}

void ShowGroupTitle(const Token* token, ProcRecord* rec) {
    Buffers buf(rec);
    if (buf.base == nullptr) return;
    uint8_t* title = buf[0];
    if (!FetchExpanded(ATTRID_TITLE, title, kValueSize, rec) || title[0] == 0) return;
    const uint16_t pairs = rec->valuePairCharset;
    WmlFieldMarkRecord mark = FieldMark(WML_FIELD_GROUP);
    mark.nameId = kNoId;
    mark.titleId = kNoId;
    /* A list's group tells how many of the options that follow are its
    ** own, so that a host can show them together. */
    if (token->elementId == EL_OPTGROUP && (rec->save.actionBits & ACTION_BIT_LIST) != 0 &&
        (token->flags & TOKEN_EMPTY) == 0 && rec->save.groupDepth <= kGroupDepthReadMax)
        mark.maxLength = OptionsInGroup(rec);
    EndOpenParagraph(rec);
    (void)CallHost<WML_RTN_MARK_BEGIN>(rec, uint32_t{WML_MARK_FIELD}, uint32_t{WML_FIELD_GROUP},
                                       static_cast<void*>(&mark));
    ShowValue(title, pairs, rec);
    (void)CallHost<WML_RTN_MARK_END>(rec, uint32_t{WML_MARK_FIELD}, uint32_t{WML_FIELD_GROUP});
    (void)ParagraphBreak(rec);
}

} // namespace

void StartList(ProcRecord* rec) {
    if ((rec->save.actionBits & ACTION_BIT_LIST) != 0) return; /* lists do not nest */
    EnsureVariables(rec);
    Buffers buf(rec);
    if (buf.base == nullptr) return;
    uint8_t* name = buf[0];
    uint8_t* chosen = buf[1];
    uint8_t* value = buf[2];
    WmlFieldMarkRecord mark = FieldMark(WML_FIELD_LIST);
    if (Fetch(ATTRID_MULTIPLE, value, kShortSize, rec) && Is(value, "true")) mark.flags |= WML_FIELD_MULTIPLE;
    mark.titleId = FetchExpanded(ATTRID_TITLE, value, kValueSize, rec) ? StringIdOrNone(value, rec) : kNoId;
    mark.nameId = Fetch(ATTRID_NAME, name, kShortSize, rec) ? StringIdOrNone(name, rec) : kNoId;

    /* The options chosen on entry: by index (iname's variable or ivalue),
    ** else by value (name's variable or value), else the first. */
    ClearChosen(rec);
    bool any = false;
    uint8_t iname[kShortSize];
    const uint8_t* set = nullptr;
    if (Fetch(ATTRID_INAME, iname, kShortSize, rec))
        set = VariableValue(iname, static_cast<uint32_t>(std::strlen(reinterpret_cast<const char*>(iname))), rec);
    if (set != nullptr || Fetch(ATTRID_IVALUE, chosen, kShortSize, rec))
        any = ChooseByIndex(set != nullptr ? set : chosen, rec);
    if (!any) {
        set = name[0] != 0
                  ? VariableValue(name, static_cast<uint32_t>(std::strlen(reinterpret_cast<const char*>(name))), rec)
                  : nullptr;
        bool byValue = set != nullptr;
        if (set != nullptr)
            std::strncpy(reinterpret_cast<char*>(chosen), reinterpret_cast<const char*>(set), kValueSize);
        else
            byValue = Fetch(ATTRID_VALUE, chosen, kValueSize, rec);
        if (byValue) {
            LookAhead ahead(rec, NO_POSITION, kListBudget);
            Token tag{};
            uint32_t k = 0;
            while (k < kOptionsMax && ahead.NextTag(&tag)) {
                const uint8_t id = tag.elementId;
                if (id == EL_SELECT || id == EL_CARD) break;
                if (id != EL_OPTION || (tag.flags & TOKEN_START) == 0) continue;
                if (Fetch(ATTRID_VALUE, value, kValueSize, rec) && InList(chosen, value)) {
                    SetChosen(k, rec);
                    any = true;
                }
                ++k;
            }
        }
    }
    if (!any && (mark.flags & WML_FIELD_MULTIPLE) == 0) SetChosen(0, rec);
    rec->save.optionCount = 0;
    rec->save.groupDepth = 0;
    rec->save.actionBits = static_cast<uint16_t>(rec->save.actionBits | ACTION_BIT_LIST);
    EndOpenParagraph(rec);
    (void)CallHost<WML_RTN_MARK_BEGIN>(rec, uint32_t{WML_MARK_FIELD}, uint32_t{WML_FIELD_LIST},
                                       static_cast<void*>(&mark));
}

void EndList(ProcRecord* rec) {
    EndOption(rec);
    if ((rec->save.actionBits & ACTION_BIT_LIST) == 0) return;
    rec->save.actionBits = static_cast<uint16_t>(rec->save.actionBits & ~ACTION_BIT_LIST);
    rec->save.groupDepth = 0;
    EndOpenParagraph(rec);
    (void)CallHost<WML_RTN_MARK_END>(rec, uint32_t{WML_MARK_FIELD}, uint32_t{WML_FIELD_LIST});
}

void StartOption(const Token* token, ProcRecord* rec) {
    if ((rec->save.actionBits & ACTION_BIT_LIST) == 0) return;
    EndOption(rec);
    EnsureVariables(rec);
    Buffers buf(rec);
    if (buf.base == nullptr) return;
    uint8_t* value = buf[0];
    uint8_t* shown = buf[1];
    const uint32_t k = rec->save.optionCount;
    rec->save.optionCount = static_cast<uint16_t>(k < 0xFFFFu ? k + 1 : k);
    WmlFieldMarkRecord mark = FieldMark(WML_FIELD_OPTION);
    if (IsChosen(k, rec)) mark.flags |= WML_FIELD_SELECTED;
    mark.nameId = kNoId;
    mark.titleId = FetchExpanded(ATTRID_VALUE, value, kValueSize, rec) ? StringIdOrNone(value, rec) : kNoId;
    const uint16_t valuePairs = rec->valuePairCharset;
    /* An option written empty has no text of its own: it shows its title,
    ** else its value, as a browser labels it. */
    shown[0] = 0;
    uint16_t shownPairs = 0;
    if ((token->flags & TOKEN_EMPTY) != 0) {
        if (FetchExpanded(ATTRID_TITLE, shown, kValueSize, rec) && shown[0] != 0) {
            shownPairs = rec->valuePairCharset;
        } else {
            std::memcpy(shown, value, std::strlen(reinterpret_cast<const char*>(value)) + 1);
            shownPairs = valuePairs;
        }
    }
    Task pick;
    if (FetchExpanded(ATTRID_ONPICK, value, kValueSize, rec) && value[0] != 0) {
        pick.kind = WML_TASK_GO;
        pick.target = HostStringId(value, rec);
    }
    (void)CallHost<WML_RTN_MARK_BEGIN>(rec, uint32_t{WML_MARK_FIELD}, uint32_t{WML_FIELD_OPTION},
                                       static_cast<void*>(&mark));
    uint16_t bits = ACTION_BIT_OPTION;
    if (pick.kind != 0) {
        BeginActionLink(pick, WML_ACTION_ON_PICK, 0, kNoId, rec);
        bits |= ACTION_BIT_OPTION_LINK;
    }
    rec->save.actionBits = static_cast<uint16_t>(rec->save.actionBits | bits);
    if ((token->flags & TOKEN_EMPTY) == 0) return;
    /* An empty option is whole at its tag: it ends there, its line with
    ** it, as the next option would end it. So a read stopped at the
    ** break this tag may have begun with resumes with no text of its
    ** line pending. */
    if (shown[0] != 0) {
        rec->save.lastChar = 0x20; /* no blank at its start */
        ShowValue(shown, shownPairs, rec);
    }
    EndOption(rec);
    if (shown[0] != 0) (void)ParagraphBreak(rec);
}

void EndOption(ProcRecord* rec) {
    const uint16_t bits = rec->save.actionBits;
    if ((bits & ACTION_BIT_OPTION) == 0) return;
    if ((bits & ACTION_BIT_OPTION_LINK) != 0) EndActionLink(rec);
    (void)CallHost<WML_RTN_MARK_END>(rec, uint32_t{WML_MARK_FIELD}, uint32_t{WML_FIELD_OPTION});
    rec->save.actionBits = static_cast<uint16_t>(bits & ~(ACTION_BIT_OPTION | ACTION_BIT_OPTION_LINK));
}

void ActionTag(const Token* token, ProcRecord* rec) {
    const bool start = (token->flags & TOKEN_START) != 0;
    if (token->elementId == EL_DO) {
        /* A soft key is shown at its card's end, from the deck: what stands
        ** inside it (a line break) makes nothing where it stands. */
        const bool open = start && (token->flags & TOKEN_EMPTY) == 0 && InCard(rec);
        rec->save.actionBits = static_cast<uint16_t>(open ? rec->save.actionBits | ACTION_BIT_IN_DO
                                                          : rec->save.actionBits & ~ACTION_BIT_IN_DO);
        return;
    }
    if (!start) {
        if (token->elementId == EL_OPTGROUP && rec->save.groupDepth != 0) --rec->save.groupDepth;
        if (token->elementId == EL_FIELDSET) EndFieldset(rec);
        return;
    }
    switch (token->elementId) {
    case EL_TEMPLATE:
        /* Its soft keys are read again from here at every card's end. */
        if ((rec->save.parseMode & MODE_CARD) == 0) {
            const uint32_t pos = StreamPosOrNone(rec);
            rec->save.templateStart = pos != NO_POSITION ? pos : 0;
        }
        break;
    case EL_FIELDSET:
        if (InCard(rec)) {
            StartFieldset(token, rec);
            ShowGroupTitle(token, rec);
        }
        break;
    case EL_OPTGROUP:
        if (InCard(rec)) ShowGroupTitle(token, rec);
        if ((rec->save.actionBits & ACTION_BIT_LIST) != 0 && (token->flags & TOKEN_EMPTY) == 0 &&
            rec->save.groupDepth < 0xFFFFu)
            ++rec->save.groupDepth;
        break;
    default:
        /* do, tasks, events, timers: read from the deck where they act. */
        break;
    }
}

void ShowVariable(const uint8_t* text, ProcRecord* rec) {
    if (!InCard(rec)) return;
    const uint32_t mode = rec->save.parseMode;
    if ((mode & MODE_TABLE) != 0 && (mode & MODE_CELL) == 0) return;
    VariableRef ref{};
    const uint32_t length = static_cast<uint32_t>(std::strlen(reinterpret_cast<const char*>(text)));
    if (!ParseVariableRef(text, length, &ref)) return;
    EnsureVariables(rec);
    uint16_t pairs = 0;
    const uint8_t* value = VariableValue(text + ref.nameStart, ref.nameLength, rec, &pairs);
    if (value != nullptr) {
        /* Escaping makes every byte past ASCII three, the others grow
        ** not at all. */
        uint8_t out[3 * VARIABLE_VALUE_MAX + 1];
        uint32_t n = 0;
        ConvertValue(value, ref.conversion, [&](uint8_t c) {
            if (n + 1 < sizeof out) out[n++] = c;
        });
        out[n] = 0;
        ShowValue(out, pairs, rec);
        return;
    }
    /* Unset: as written, marked so that the host can set it apart. */
    uint8_t name[VARIABLE_NAME_MAX + 1];
    std::memcpy(name, text + ref.nameStart, ref.nameLength);
    name[ref.nameLength] = 0;
    WmlFieldMarkRecord mark = FieldMark(WML_FIELD_VARIABLE);
    /* The name comes from the text, not from the value read last (by this
    ** card or by a look-ahead over it), and is letters, digits and '_'
    ** only: it needs no charset of its own. */
    rec->valuePairCharset = 0;
    mark.nameId = HostStringId(name, rec);
    mark.titleId = kNoId;
    (void)CallHost<WML_RTN_MARK_BEGIN>(rec, uint32_t{WML_MARK_FIELD}, uint32_t{WML_FIELD_VARIABLE},
                                       static_cast<void*>(&mark));
    ShowBytes(text, rec);
    (void)CallHost<WML_RTN_MARK_END>(rec, uint32_t{WML_MARK_FIELD}, uint32_t{WML_FIELD_VARIABLE});
}

} // namespace wml
