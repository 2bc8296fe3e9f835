/*
** read_loop.cpp: VwStreamRead, the one place where text reaches the host.
**
** Each call converts the document from the current input position, token
** by token, until the host asks to stop at a break, the input ends, or
** memory runs out. It starts by re-establishing what is not saved (the
** current table record, the format and charset in force, announced again in
** full), since the host may have moved the input and the saved state back
** to any earlier stopping point. Characters are shown or dropped by where
** the reader stands (ParseMode), whitespace is folded, and tags go to the
** element handlers and the element stack.
*/
#include "core/charset.h"
#include "core/host_call.h"
#include "core/output_helpers.h"
#include "core/record_array.h"
#include "core/short_routes.h"
#include "core/stack_view.h"
#include "core/status.h"
#include "core/stream_buffers.h"
#include "core/text_utils.h"
#include "elements/actions.h"
#include "elements/end_tag.h"
#include "elements/start_tag.h"
#include "elements/tables.h"
#include "filter/entry_points.h"
#include "format/element_stack.h"
#include "format/format_change.h"
#include "format/format_store.h"
#include "markup/name_tables.h"
#include "markup/plain_tag.h"
#include "markup/references.h"
#include "markup/tag_scanner.h"
#include "markup/token_reader.h"

namespace wml {

namespace {

/* SaveData comes back from the host: keep the stack depth inside the
** record so that nothing below indexes past the 40 entries. */
void ClampSavedState(ProcRecord* rec) {
    rec->save.stackTop = StackTop(rec);
    /* No charset code is 0 that a document could be based in: a saved block
    ** without a base is one from before the base was saved, and stands for
    ** the base the document was opened in. */
    if (rec->save.baseCharset == 0) rec->save.baseCharset = rec->openCharset;
}

void ShowChar(uint16_t ch, ProcRecord* rec) {
    CallHost<WML_RTN_EMIT_CHAR>(rec, ch);
    rec->save.lastChar = ch;
    EndSingleShift(rec); /* a single shift holds for one shown character */
}

/* A blank shown as one space, unless the paragraph is empty or already
** ends in a space: runs fold to one, leading blanks vanish. */
void FoldBlank(ProcRecord* rec) {
    uint16_t last = rec->save.lastChar;
    if (last != 0 && last != 0x20) ShowChar(0x20, rec);
}

/* A character token: shown, folded or dropped by where the reader stands.
** elementId is the token's (not 0 only for a '<' that began no tag). */
inline void HandleChar(uint8_t elementId, uint16_t ch, uint32_t mode, ProcRecord* rec) {
    if ((mode & MODE_HEAD) != 0 && (mode & MODE_WML) != 0 && (mode & MODE_CARD) == 0) return;
    if ((mode & MODE_PRE) != 0) {
        if (ch == 0x09) {
            CallHost<WML_RTN_EMIT_SPECIAL_CHAR>(rec, WML_SPECIAL_TAB);
            rec->save.lastChar = 0x20;
        } else if (ch == 0x0A) {
            rec->save.lastChar = 0;
            ParagraphBreak(rec);
        } else if (ch >= 0x20) {
            ShowChar(ch, rec);
        }
        return;
    }
    if ((mode & MODE_TABLE) == 0) {
        if (IsBlank(ch))
            FoldBlank(rec);
        else if (ch > 0x20 && ((mode & MODE_CARD) != 0 || elementId != 0))
            ShowChar(ch, rec);
        return;
    }
    if ((mode & MODE_CELL) == 0) return;
    if (ch == 0x0A || ch == 0x0D || ch == 0x20)
        FoldBlank(rec);
    else if (ch > 0x20)
        ShowChar(ch, rec);
}

/* ---- Runs of plain text ----
**
** Most of a deck is plain text, and the host gets one call per character
** shown: the run loops below (ReadTextRun, in the token reader) are the
** filter's hottest code. Each is HandleChar for one kind of place, written
** out for it. Outside preformatted text, and with no single shift
** pending, a character can only be shown: nothing it does can stop the
** read or change the code, so the run needs no test after a character.
** Preformatted text (whose line ends are breaks, where the host may stop)
** and a pending single shift take HandleChar itself, with those tests. */

/* What a character shows in running text: itself when above 0x20 (and
** shown here at all: showAbove is all ones or 0), a space for a blank after
** a shown character other than a space (runs of blanks fold to one,
** leading blanks vanish), else nothing (0). Worked out with masks, not
** branches (a compiler turns a select into a branch): blanks and words
** alternate far too irregularly for a branch on the blank to be predicted.
** blanks says which of the four blanks fold here, as bits 9, 10, 13 and
** 32; the bit read for a character above 0x20 is masked off. */
inline uint16_t RunOutput(uint16_t ch, uint16_t last, uint32_t showAbove, uint64_t blanks) {
    const uint32_t above = 0u - static_cast<uint32_t>(ch > 0x20);
    const uint32_t lastShown = static_cast<uint32_t>((last & 0xFFDFu) != 0); /* neither nothing nor a space */
    const uint32_t folds = static_cast<uint32_t>(blanks >> (ch & 0x3Fu)) & lastShown;
    return static_cast<uint16_t>((ch & above & showAbove) | ((folds << 5) & ~above));
}
constexpr uint64_t kBlankBits = (1ull << 0x09) | (1ull << 0x0A) | (1ull << 0x0D) | (1ull << 0x20);
constexpr uint64_t kCellBlankBits = (1ull << 0x0A) | (1ull << 0x0D) | (1ull << 0x20); /* a tab is dropped */

/* Shows out (0: nothing) without the single-shift test; last is the run's
** copy of lastChar, which no host call can change, and which the run
** writes back when it ends: no stop can come inside a run, so nothing
** outside it looks at lastChar before then, and a store per character
** shown cost some six per cent of reading the text. */
inline void ShowInRun(uint16_t out, uint16_t& last, const HeldRoutine<WML_RTN_EMIT_CHAR>& emit) {
    if (out == 0) return;
    (void)emit(out);
    last = out;
}

void HandlePlainText(ProcRecord* rec) {
    if (TagIsNext(rec)) return;
    const uint32_t mode = rec->save.parseMode;
    const bool plainPlace = (mode & MODE_PRE) == 0 && (rec->save.flags & FLAG_SINGLE_SHIFT) == 0;
    const bool dropped = (mode & MODE_HEAD) != 0 && (mode & MODE_WML) != 0 && (mode & MODE_CARD) == 0;
    if (plainPlace && (dropped || ((mode & MODE_TABLE) != 0 && (mode & MODE_CELL) == 0))) {
        /* The head, or a table outside its cells: read past. */
        ReadTextRun(rec, [](uint16_t) { return true; });
        return;
    }
    if (plainPlace && (mode & MODE_TABLE) == 0) {
        /* Outside a card only the blanks can show (as a folded space). */
        const uint32_t card = (mode & MODE_CARD) != 0 ? 0xFFFFFFFFu : 0u;
        uint16_t last = rec->save.lastChar;
        const HeldRoutine<WML_RTN_EMIT_CHAR> emit(rec);
        ReadTextRun(rec, [&emit, card, &last](uint16_t ch) {
            ShowInRun(RunOutput(ch, last, card, kBlankBits), last, emit);
            return true;
        });
        rec->save.lastChar = last;
        return;
    }
    if (plainPlace) {
        /* A table cell. */
        uint16_t last = rec->save.lastChar;
        const HeldRoutine<WML_RTN_EMIT_CHAR> emit(rec);
        ReadTextRun(rec, [&emit, &last](uint16_t ch) {
            ShowInRun(RunOutput(ch, last, 0xFFFFFFFFu, kCellBlankBits), last, emit);
            return true;
        });
        rec->save.lastChar = last;
        return;
    }
    const uint16_t charset = rec->save.charset;
    ReadTextRun(rec, [rec, mode, charset](uint16_t ch) {
        HandleChar(0, ch, mode, rec);
        return rec->readStatus == 0 && rec->save.charset == charset;
    });
}

void HandleEntity(uint16_t cp, ProcRecord* rec) {
    const uint32_t mode = rec->save.parseMode;
    if ((mode & MODE_HEAD) != 0 || ((mode & MODE_WML) != 0 && (mode & MODE_CARD) == 0)) return;
    if (cp != 0) {
        EmitUnicodeChar(cp, rec);
        rec->save.lastChar = cp;
    } else {
        EmitRawText(rec->textBuffer, rec);
    }
}

void HandleNumericRef(ProcRecord* rec) {
    uint16_t cp = NumericRefValue(rec->textBuffer);
    if (cp != 0) {
        EmitUnicodeChar(cp, rec);
        rec->save.lastChar = cp;
    } else {
        EmitRawText(rec->textBuffer, rec);
    }
}

void HandleTag(Token* token, ProcRecord* rec) {
    if (token->elementId == EL_NONE) return;
    if (token->elementId >= ELEMENT_COUNT) {
        /* Only the actions mode's elements: never pushed, nothing closes. */
        ActionTag(token, rec);
        return;
    }
    if (kShortRoutes && (StartFormatInCard(token, rec) || EndFormatOnTop(token, rec))) return;
    CloseForTag(token, rec);
    if ((token->flags & TOKEN_START) != 0) {
        StartTag(token, rec);
        PushElement(token, rec);
        return;
    }
    /* A table's own end is done when CloseForTag closes its entry. */
    if (token->elementId != EL_NONE && token->elementId != EL_TABLE) EndTag(token, rec);
    PopElement(token, rec);
}

/* A plain tag of an element never on the stack (p, br, img and the like),
** its '<' passed, handled without a token where that is all there is to
** it: true when it was, false, with nothing touched, otherwise. The
** paragraph and the line break, the commonest tags after the formats, do
** StartTag's work in a card and nothing more, since a start tag closes
** nothing and neither is pushed. The end tag of such an element is
** cancelled by CloseForTag, and its pop then takes nothing off unless the
** top entry is of no element (the bottom one, or an empty stack). Out of
** line, so that the formats' way in the read loop keeps its registers. */
[[gnu::noinline]] bool PlainUnpushedTag(PlainTag tag, bool endTag, ProcRecord* rec) {
    const uint32_t mode = rec->save.parseMode;
    if (endTag) {
        const int16_t top = StackTop(rec);
        if (top < 0 || rec->save.stack[top].elementId == EL_NONE) return false;
    } else if ((mode & (MODE_PRE | MODE_HEAD | MODE_CARD)) != MODE_CARD ||
               (tag.elementId != EL_P && tag.elementId != EL_BR)) {
        return false;
    }
    PassTagBytes(tag.length, rec);
    if (!endTag) {
        rec->save.lastStartTagId = tag.elementId;
        StartPlainBlock(tag.elementId, rec);
    }
    return true;
}

/* A plain tag ("<b>", "</p>", "<br/>": a name and no attributes) at the
** input, read and handled in one go, the character formats' start and end
** tags in a card in one step. Those are the commonest tags of all and do
** the least: this does what ReadTagToken, the tag scanner and HandleTag
** would do with one (the input after it, the attribute list emptied, the
** last start tag, the element pushed with its format's step, or its entry
** on top popped) without a token, its raw text or its tests for everything
** else a token may be. Nothing reads a format tag's raw text; an end tag
** whose element is not on top closes what stands above it, the long way.
** A paragraph's or line break's start tag in a card, and the end tag of an
** element never on the stack, take a short way of their own
** (PlainUnpushedTag). Any other plain tag becomes the token the tag
** scanner makes of it, from the one reading (its raw text left unwritten
** where nothing reads it), and goes to HandleTag. False, having touched
** nothing, for anything else and wherever ReadTagToken would not read the
** tag; *notPlain set when a tag stands there that is not a plain one. */
inline bool PlainTagStraight(uint8_t* text, ProcRecord* rec, bool* notPlain) {
    if (rec->readStatus != 0 || rec->save.charset == CHARSET_JIS_X0208) return false;
    InputStream* s = rec->stream;
    if (s->remaining < 2 || s->next[0] != '<') return false;
    /* A table's rows and cells, in one step of their own. */
    if ((rec->save.parseMode & MODE_TABLE) != 0 && TablePartStraight(rec)) return true;
    PlainTag tag;
    if (!MatchPlainTag(s->next + 1, static_cast<uint32_t>(s->remaining - 1), &tag)) {
        *notPlain = true; /* the tag scanner need not look for one again */
        return false;
    }
    s->next += 1; /* the '<' */
    s->remaining -= 1;

    /* StartFormatInCard's and EndFormatOnTop's own tests, made here in
    ** line: asking them for every plain tag, and stepping back when they
    ** decline, cost some 20 instructions a tag. */
    const uint32_t mode = rec->save.parseMode;
    const ElementInfo& info = ElementById(tag.elementId);
    const bool endTag = (tag.flags & TOKEN_END) != 0;
    const int16_t top = StackTop(rec);
    if (tag.elementId < ELEMENT_COUNT && (info.flags & ELEM_CHAR_FORMAT) != 0 && (mode & (MODE_PRE | MODE_HEAD)) == 0 &&
        (mode & MODE_CARD) != 0 && (!endTag || (top >= 0 && rec->save.stack[top].elementId == tag.elementId))) {
        PassTagBytes(tag.length, rec);
        Token token{tag.elementId, tag.flags, NO_INDEX, 0, 0};
        if (endTag) {
            (void)EndFormatOnTop(&token, rec);
        } else {
            token.flags = static_cast<uint8_t>(token.flags | TOKEN_START);
            rec->save.lastStartTagId = tag.elementId;
            (void)PushClassElement(&token, info.formatClass, rec);
        }
        return true;
    }
    if ((info.flags & ELEM_NOT_PUSHED) != 0 && PlainUnpushedTag(tag, endTag, rec)) return true;
    /* No element handler reads the raw text of the token it is given. */
    Token token{0, 0, NO_INDEX, 0, 0};
    TakePlainTagToken(tag, &token, text, rec);
    HandleTag(&token, rec);
    return true;
}

/* Announces the format in force: the bottom entry with the default format
** on an empty stack, else the top entry's format in full. */
void AnnounceFormat(ProcRecord* rec) {
    SaveData& s = rec->save;
    if (s.stackTop < 0) {
        FormatRecord f = rec->defaultFormat;
        uint16_t index = InternFormat(&f, rec);
        if (index == NO_INDEX) return;
        Token bottom{};
        bottom.formatIndex = index;
        PushElement(&bottom, rec);
    } else {
        FormatChange(NO_INDEX, s.stack[s.stackTop].formatIndex, FORMAT_ANNOUNCE_ALL, rec);
    }
}

/* A read resumed inside a hyperlink: the link's colour and underline,
** which its start announced apart from the format, hold again over what
** the format announcement just said. */
void AnnounceLinkInForce(ProcRecord* rec) {
    if ((rec->save.parseMode & MODE_ANCHOR) == 0) return;
    (void)CallHost<WML_RTN_SET_TEXT_COLOR>(rec, uint32_t{0}, rec->save.linkColor);
    (void)CallHost<WML_RTN_SET_PROPERTY>(rec, PROPERTY_CHAR_ATTR, CHAR_ATTR_UNDERLINE, uint32_t{1}, uint32_t{0});
}

/* At the end of the input (or after running out of memory) every open
** element is closed, from the top down; the bottom entry stays. */
void CloseOpenElements(ProcRecord* rec) {
    for (int n = rec->save.stackTop + 1; n > 0; --n) {
        int16_t top = rec->save.stackTop;
        if (top < 0) break;
        Token t{};
        t.elementId = rec->save.stack[top].elementId;
        t.formatIndex = NO_INDEX;
        if (PopElement(&t, rec) >= 0) EndTag(&t, rec);
    }
}

} // namespace

} // namespace wml

/* The doors are global and take the contract's handles; behind them, the
** library's own names. */
using namespace wml;

/* Aligned to a cache line: the run loop over plain text inlined here is the
** hottest code of a read, and its place then no longer moves with the size
** of what the linker puts before it. Unaligned, a change of a few hundred
** bytes elsewhere in the library moved it across a line, and a deck of
** plain text took 5 % longer with fewer instructions. */
extern "C" WML_EXPORT WML_CACHE_ALIGNED int32_t VwStreamRead(::InputStream* handle, ::ProcRecord* record) {
    auto* stream = StreamOf(handle);
    auto* rec = RecordOf(record);
    rec->stream = stream;
    rec->readStatus = 0;
    ClampSavedState(rec);
    rec->table = rec->save.tableIndex < rec->tableStore.count
                     ? static_cast<TableRecord*>(RecordArrayAt(&rec->tableStore, rec->save.tableIndex))
                     : nullptr;

    /* The document's buffers, taken by its first read: when they cannot
    ** be had, nothing reaches the host. */
    StreamBuffers* buffers = TakeStreamBuffers(rec);
    if (buffers == nullptr) return 0;
    uint8_t* text = buffers->text;
    uint8_t* scratch = buffers->scratch;
    text[0] = 0;
    scratch[0] = 0;
    rec->textBuffer = text;
    rec->scratch = scratch;

    AnnounceFormat(rec);
    AnnounceLinkInForce(rec);
    AnnounceCharset(rec);

    while (rec->readStatus == 0) {
        /* Without the short routes every character is a token of its own,
        ** as the runs read them. */
        bool notPlain = false;
        if (kShortRoutes) {
            HandlePlainText(rec);
            if (rec->readStatus != 0) break; /* a stop asked at a break in the text */
            if (PlainTagStraight(text, rec, &notPlain)) continue;
        }
        Token token{};
        uint16_t ch = 0;
        /* Text runs end at a tag more often than at anything else: a tag
        ** goes to the tag scanner straight. */
        if (!kShortRoutes || !ReadTagToken(&token, &ch, text, TEXT_SIZE, rec, notPlain))
            ReadToken(&token, &ch, text, TEXT_SIZE, rec);
        if (rec->readStatus != 0) break; /* end of input or no memory: the token is dropped */
        if ((token.flags & TOKEN_CHAR) != 0)
            HandleChar(token.elementId, ch, rec->save.parseMode, rec);
        else if ((token.flags & TOKEN_ENTITY) != 0)
            HandleEntity(ch, rec);
        else if ((token.flags & TOKEN_NUMREF) != 0)
            HandleNumericRef(rec);
        else if ((token.flags & TOKEN_VARIABLE) != 0)
            ShowVariable(text, rec);
        else
            HandleTag(&token, rec);
    }

    if (OutOfMemory(rec)) CallHost<WML_RTN_ABORT>(rec, WML_ABORT_FILTER_ERROR);
    if (!StopAsked(rec)) {
        CloseOpenElements(rec);
        CallHost<WML_RTN_EMIT_BREAK>(rec, WML_BREAK_END_OF_DOCUMENT, 0u);
    }

    rec->textBuffer = nullptr;
    rec->scratch = nullptr;
    return 0;
}
