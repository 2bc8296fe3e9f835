/*
** start_tag.cpp: what each element does to the output when it opens.
**
** The read loop calls StartTag for every start tag, after the implicit
** closing and before the push, so whatever this file writes into the token
** (its format class and format index) is the format the pushed element will
** carry. Structure (wml, head, card) is tracked wherever it stands; every
** other element acts only inside a card and outside head, so that the text
** of templates and of the head never reaches the host.
**
** A card becomes a bookmark range whose text is the card's title; a
** hyperlink a tagged range with its target registered as object
** information; an image a graphic record; a paragraph an alignment change.
*/
#include "elements/start_tag.h"

#include <cstdint>
#include <cstring>

#include "core/charset.h"
#include "core/host_call.h"
#include "core/output_helpers.h"
#include "core/status.h"
#include "core/stream_buffers.h"
#include "core/utf8.h"
#include "elements/actions.h"
#include "elements/deck_variables.h"
#include "elements/keywords.h"
#include "elements/tables.h"
#include "format/element_stack.h"
#include "format/format_change.h"
#include "input/input_stream.h"
#include "markup/attr_values.h"
#include "markup/name_tables.h"
#include "markup/value_chars.h"

namespace wml {

namespace {

constexpr uint32_t kNoId = 0xFFFFFFFFu;
/* A value fetched into the scratch buffer, and the size of a length. */
constexpr uint16_t kValueSize = TEXT_SIZE;
constexpr uint16_t kLengthSize = 32;
/* The widened copy handed to the host: 1024 UTF-16 units. */
constexpr size_t kWideMax = WIDE_BUFFER_CHARS - 1;

constexpr uint32_t kCardMarkKind = 6;
constexpr uint32_t kGraphicAltFlag = 4;
constexpr uint32_t kGraphicNoSize = 4;
constexpr uint32_t kLinkEdgeWidth = 30;

void AddMode(ProcRecord* rec, uint32_t bits) { rec->save.parseMode |= bits; }

/* An attribute's value into the scratch buffer; in the actions mode with
** the card's variables put in, as every value that mode reads has them. */
uint16_t ScratchValue(uint16_t attrId, ProcRecord* rec) {
    if (rec->actionsMode == 0) return GetAttrValue(attrId, rec->scratch, kValueSize, rec);
    EnsureVariables(rec);
    const uint16_t n = GetAttrValue(attrId, rec->scratch, kValueSize, rec);
    if (n != 0) ExpandVariables(rec->scratch, SCRATCH_SIZE, rec);
    return n;
}

/* The host keeps object information per record: the field's address tells
** it which record the target belongs to. */
void RegisterTarget(uint32_t* field, uint32_t target, ProcRecord* rec) {
    (void)CallHost<WML_RTN_OBJECT_INFO_BEGIN>(rec, field);
    (void)CallHost<WML_RTN_OBJECT_INFO_ADD>(rec, uint32_t{WML_OBJECT_INFO_TARGET}, target, uint32_t{0});
    (void)CallHost<WML_RTN_OBJECT_INFO_END>(rec);
}

void StartCard(ProcRecord* rec) {
    /* A card left unclosed ends where the next begins: its soft keys, and a
    ** list it left open, end it there as its end tag would have. */
    if (rec->actionsMode != 0 && (rec->save.parseMode & MODE_CARD) != 0 && (rec->save.parseMode & MODE_HEAD) == 0) {
        EndList(rec);
        EndCardActions(rec);
    }
    /* A do left open in a card before ends with it. */
    rec->save.actionBits = static_cast<uint16_t>(rec->save.actionBits & ~ACTION_BIT_IN_DO);
    AddMode(rec, MODE_CARD);
    /* Each card's paragraphs wrap until one says otherwise. */
    if (rec->wrapModes != 0) rec->save.paraNowrap = 0;
    /* One separator between cards: none before the first. */
    if (rec->save.firstCard == 0)
        (void)CallHost<WML_RTN_EMIT_SPECIAL_CHAR>(rec, uint32_t{WML_SPECIAL_CARD_SEPARATOR});
    else
        rec->save.firstCard = 0;
    /* A hyperlink left open runs on into the card, in its colour: the
    ** colour a read resumed inside it shows. */
    const bool inLink = (rec->save.parseMode & MODE_ANCHOR) != 0;
    (void)CallHost<WML_RTN_SET_TEXT_COLOR>(rec, uint32_t{0}, inLink ? rec->save.linkColor : rec->save.textColor);

    /* The card's input position names its bookmark; the title, emitted
    ** between the two marks, is the bookmark's text. */
    uint32_t pos = StreamPosOrNone(rec);
    WmlCardMarkRecord mark;
    std::memset(&mark, 0, sizeof mark);
    mark.kind = kCardMarkKind;
    (void)CallHost<WML_RTN_MARK_BEGIN>(rec, uint32_t{WML_MARK_CARD}, pos, static_cast<void*>(&mark));
    if (rec->actionsMode != 0)
        CardTitleWithVariables(pos, rec);
    else
        (void)GetAttrValue(ATTRID_TITLE, nullptr, 0, rec);
    (void)CallHost<WML_RTN_MARK_END>(rec, uint32_t{WML_MARK_CARD}, pos);
    if (rec->actionsMode != 0) StartCardActions(pos, rec);
}

/* The host's id for the n characters at wide, with their terminator. */
uint32_t WideStringId(const uint16_t* wide, size_t n, ProcRecord* rec) {
    uint32_t id = kNoId; /* what a host that writes nothing leaves */
    /* The host keeps a string with the charset in force when it gets it:
    ** double-byte characters read under another one (inside an ISO 2022
    ** escape) need theirs in force for that moment. */
    const bool announced = AnnouncePairCharset(rec->valuePairCharset, rec);
    (void)CallHost<WML_RTN_STRING_TO_ID>(rec, wide, uint32_t{WML_STRING_FLAGS}, static_cast<uint16_t>(n), &id);
    if (announced) EndPairCharset(rec);
    return id;
}

/* The link's target, the id of its href value as ScratchValue fetches it
** and HostStringId widens it; false without one. Most targets are plain
** bytes standing in the input buffer, which the fetch would copy into the
** scratch buffer and HostStringId widen from there, cut at the same 1023
** bytes a span holds at most: they are widened from where they stand. The
** scratch buffer is left alone, which the fetch of the title that follows
** empties before anything reads it. */
bool LinkTargetId(ProcRecord* rec, uint32_t* target) {
    if (rec->actionsMode == 0 && rec->save.charset != CHARSET_UTF8_WHOLE) {
        const AttrPos* found = FindAttr(ATTRID_HREF, rec);
        uint32_t length = 0;
        const uint8_t* bytes = found != nullptr && found->valuePos != 0 ? PlainValueBytes(*found, &length, rec)
                                                                        : nullptr;
        if (bytes != nullptr && length <= kWideMax) {
            rec->valuePairCharset = 0;
            StreamBuffers* buffers = TakeStreamBuffers(rec);
            if (buffers == nullptr) {
                *target = kNoId;
                return true;
            }
            uint16_t* wide = buffers->wide;
            for (uint32_t i = 0; i < length; ++i) wide[i] = bytes[i];
            wide[length] = 0;
            *target = WideStringId(wide, length, rec);
            return true;
        }
    }
    if (ScratchValue(ATTRID_HREF, rec) == 0) return false;
    *target = HostStringId(rec->scratch, rec);
    return true;
}

void StartLink(ProcRecord* rec) {
    /* Hyperlinks do not nest: the inner one is dropped, and the first end
    ** tag closes the outer one. */
    if (rec->save.parseMode & MODE_ANCHOR) return;
    uint8_t* buf = rec->scratch;
    uint32_t target = kNoId;
    if (!LinkTargetId(rec, &target)) return;

    uint32_t title = kNoId;
    if (ScratchValue(ATTRID_TITLE, rec) != 0) title = HostStringId(buf, rec);

    WmlLinkMarkRecord mark;
    std::memset(&mark, 0, sizeof mark);
    /* Without a target id (the host refused it, or memory ran out) the
    ** link still opens, only without its target. */
    if (target != kNoId) RegisterTarget(&mark.objectInfo, target, rec);

    rec->save.linkCounter = static_cast<uint16_t>(rec->save.linkCounter + 1u);
    AddMode(rec, MODE_ANCHOR);
    mark.hasTitle = title != kNoId ? 1u : 0u;
    mark.titleId = title;
    (void)CallHost<WML_RTN_MARK_BEGIN>(rec, uint32_t{WML_MARK_HYPERLINK}, uint32_t{rec->save.linkCounter},
                                       static_cast<void*>(&mark));
    (void)CallHost<WML_RTN_SET_TEXT_COLOR>(rec, uint32_t{0}, rec->save.linkColor);
    (void)CallHost<WML_RTN_SET_PROPERTY>(rec, PROPERTY_CHAR_ATTR, CHAR_ATTR_UNDERLINE, uint32_t{1}, uint32_t{0});
}

/* A width or height in twips, 0 when the attribute is absent. */
int32_t ImageLength(uint16_t attrId, ProcRecord* rec) {
    uint8_t value[kLengthSize];
    if (GetAttrValue(attrId, value, kLengthSize, rec) == 0) return 0;
    return ParseLength(value, UNIT_PIXEL, rec);
}

void StartImage(ProcRecord* rec) {
    uint8_t* buf = rec->scratch;
    if (ScratchValue(ATTRID_SRC, rec) == 0) return;
    uint32_t source = HostStringId(buf, rec);

    int32_t w = ImageLength(ATTRID_WIDTH, rec);
    int32_t h = ImageLength(ATTRID_HEIGHT, rec);
    uint32_t alt = kNoId;
    if (ScratchValue(ATTRID_ALT, rec) != 0) alt = HostStringId(buf, rec);

    /* An image's align changes the paragraph it stands in, but not the
    ** alignment a table's end returns to. */
    uint16_t a = AlignKeyword(rec);
    if (a != 0) SetAlignment(static_cast<uint8_t>(a), rec);

    WmlGraphicRecord g;
    std::memset(&g, 0, sizeof g);
    /* Unlike a link target, the source is registered even without an id. */
    RegisterTarget(&g.objectInfo, source, rec);

    g.size = sizeof(WmlGraphicRecord);
    g.altFlag = alt != kNoId ? kGraphicAltFlag : 0u;
    g.hostFixed8 = WML_GRAPHIC_FIXED8;
    /* A size is given only as a pair; with one side missing the host
    ** sizes the image itself. */
    if (w != 0 && h != 0) {
        g.height = static_cast<uint32_t>(h);
        g.width = static_cast<uint32_t>(w);
        g.height2 = g.height;
        g.width2 = g.width;
        g.sizeFlags = 0;
    } else {
        g.sizeFlags = kGraphicNoSize;
    }
    /* Inside a hyperlink the image is framed in the link colour, as a
    ** browser shows a linked image. */
    bool inLink = (rec->save.parseMode & MODE_ANCHOR) != 0;
    for (WmlGraphicEdge& e : g.edges) {
        e.width = inLink ? kLinkEdgeWidth : 0u;
        e.color = inLink ? rec->save.linkColor : 0u;
        e.style = inLink ? 0u : 1u;
    }
    g.hostFixed164 = WML_GRAPHIC_FIXED164;
    g.altId = alt;
    (void)CallHost<WML_RTN_EMIT_GRAPHIC>(rec, static_cast<const WmlGraphicRecord*>(&g));
    /* The image is content: a following paragraph must end this one. */
    rec->save.lastChar = 1;
}

/* The paragraph's wrap mode, which one that names none (w 0) takes from
** the paragraph before it in the card. */
void AnnounceWrapMode(uint16_t w, ProcRecord* rec) {
    if (w != 0) rec->save.paraNowrap = w == WRAP_KEYWORD_NOWRAP ? 1 : 0;
    uint32_t mode = rec->save.paraNowrap != 0 ? uint32_t{WML_WRAP_MODE_NOWRAP} : uint32_t{WML_WRAP_MODE_WRAP};
    (void)CallHost<WML_RTN_SET_PROPERTY>(rec, PROPERTY_WRAP_MODE, mode, 0u, 0u);
}

/* A paragraph opens; a "<p>" without attributes names no alignment and
** no wrap mode, and need not look for them. */
template <bool kHasAttrs> void StartParagraph(ProcRecord* rec) {
    EndOpenParagraph(rec);
    uint16_t a = kHasAttrs ? AlignKeyword(rec) : uint16_t{0};
    if (a == 0) a = ALIGN_LEFT;
    rec->save.paraAlign = a;
    /* The open elements take the alignment too, so that it survives a
    ** format change announced from their entries. */
    SpreadAlignment(static_cast<uint8_t>(a), rec);
    SetAlignment(static_cast<uint8_t>(a), rec);
    if (rec->wrapModes != 0) AnnounceWrapMode(kHasAttrs ? WrapKeyword(rec) : uint16_t{0}, rec);
}

/* A line break ends the paragraph's line, except inside a do of the
** actions mode, whose content is a soft key's and shows nowhere. */
void StartBreak(ProcRecord* rec) {
    if (rec->actionsMode == 0 || (rec->save.actionBits & ACTION_BIT_IN_DO) == 0) (void)ParagraphBreak(rec);
}

/* The element's format class merged into the format in force. */
void ApplyFormat(Token* token, const ElementInfo& info, ProcRecord* rec) {
    if (token->formatClass == 0) token->formatClass = info.formatClass;
    FormatForClass(token, rec);
}

} // namespace

uint32_t HostStringId(const uint8_t* s, ProcRecord* rec) {
    StreamBuffers* buffers = TakeStreamBuffers(rec);
    if (buffers == nullptr) return kNoId;
    uint16_t* wide = buffers->wide;
    /* Plain widening, no charset conversion: targets and alt texts are
    ** taken byte for byte, except in UTF-8 read whole, where the host could
    ** not tell the bytes of a sequence from Latin-1 characters. Values come
    ** from the 1024-byte scratch buffer, so the cut below never shortens
    ** one; it only keeps a longer string from running past the copy. */
    size_t n = 0;
    if (rec->save.charset == CHARSET_UTF8_WHOLE) {
        n = WidenUtf8(s, wide, kWideMax);
    } else {
        while (n < kWideMax && s[n] != 0) {
            wide[n] = static_cast<uint16_t>(s[n]);
            ++n;
        }
        wide[n] = 0;
    }
    return WideStringId(wide, n, rec);
}

void StartTag(Token* token, ProcRecord* rec) {
    /* Ids beyond the table (a damaged token) are the unknown element. */
    const ElementInfo& info = ElementById(token->elementId);
    uint8_t id = info.id;
    if (id == EL_NONE) return;

    switch (id) {
    case EL_HEAD: AddMode(rec, MODE_HEAD); return;
    case EL_WML: AddMode(rec, MODE_WML); return;
    case EL_CARD: StartCard(rec); return;
    default: break;
    }

    uint32_t mode = rec->save.parseMode;
    if ((mode & MODE_CARD) == 0 || (mode & MODE_HEAD) != 0) return;

    if (info.flags & ELEM_CHAR_FORMAT) {
        ApplyFormat(token, info, rec);
        return;
    }

    switch (id) {
    case EL_A:
        if (token->pad == TOKEN_PAD_ANCHOR && rec->actionsMode != 0)
            StartAnchor(rec);
        else
            StartLink(rec);
        break;
    case EL_BR: StartBreak(rec); break;
    case EL_IMG: StartImage(rec); break;
    case EL_OPTION:
        if (rec->actionsMode != 0) EndOption(rec);
        /* Each option of a select starts a paragraph of its own. */
        if (mode & MODE_SELECT) EndOpenParagraph(rec);
        if (rec->actionsMode != 0) StartOption(token, rec);
        break;
    case EL_INPUT:
        if (rec->actionsMode != 0) StartInput(rec);
        break;
    case EL_P: StartParagraph<true>(rec); break;
    case EL_SELECT:
        AddMode(rec, MODE_SELECT);
        if (rec->actionsMode != 0) StartList(rec);
        break;
    case EL_TABLE: TableStart(token, rec); break;
    case EL_TD:
        if (CellStartWithRow(token, rec)) ApplyFormat(token, info, rec);
        break;
    case EL_TR: RowStart(token, rec); break;
    default:
        /* center, lang, text, title: nothing of their own. */
        break;
    }
}

/* What CloseForTag, StartTag and the push of the read loop come to for
** such a tag: CloseForTag leaves a start tag alone unless it is a table
** part, which no character format is, and StartTag applies the format;
** the push announces it. The read loop drops the token afterwards, so the
** class and the index the format step would write into it are handed to
** the push instead. */
bool StartFormatInCard(Token* token, ProcRecord* rec) {
    const uint8_t id = token->elementId;
    if ((token->flags & TOKEN_START) == 0 || id >= ELEMENT_COUNT) return false;
    const ElementInfo& info = ElementById(id);
    if ((info.flags & ELEM_CHAR_FORMAT) == 0) return false;
    const uint32_t mode = rec->save.parseMode;
    if ((mode & MODE_CARD) == 0 || (mode & MODE_HEAD) != 0) return false;
    const uint8_t formatClass = token->formatClass != 0 ? token->formatClass : info.formatClass;
    (void)PushClassElement(token, formatClass, rec);
    return true;
}

void StartPlainBlock(uint8_t id, ProcRecord* rec) {
    if (id == EL_P)
        StartParagraph<false>(rec);
    else
        StartBreak(rec);
}

} // namespace wml
