/*
** look_ahead.cpp: tags read ahead and the reader put back, and the index
** of a card's tags that answers the same reading again.
*/
#include "elements/look_ahead.h"

#include <cstring>

#include "core/heap.h"
#include "core/short_routes.h"
#include "core/stack_view.h"
#include "core/status.h"
#include "core/stream_buffers.h"
#include "input/input_stream.h"
#include "markup/action_names.h"
#include "markup/name_tables.h"
#include "markup/token_reader.h"

namespace wml {

namespace {

/* A card of more such tags than this is read plainly each time: its
** readings cost more than the index saves anyway. */
constexpr uint32_t kMarksMax = 60;
/* A card, the template, and one spare for a reading in between. */
constexpr uint32_t kSlots = 3;

enum : uint8_t { kEmpty = 0, kBuilding = 1, kComplete = 2 };
constexpr uint32_t kNoPrefix = 0xFFFFFFFFu;

} // namespace

/* One tag of a reading: where its token began and what the reader held
** there, and the token it gave. */
struct TagMark {
    uint32_t pos;
    DecoderState decoder;
    uint16_t lastStart;
    uint8_t elementId;
    uint8_t flags;
};

struct TagIndex {
    uint8_t state;
    uint8_t top; /* the element stack's top, which "</>" names */
    uint16_t lastStart;
    uint32_t start;
    uint32_t budget;
    uint32_t age;
    uint32_t count;
    /* How many tags the index held when the reading met its first start
    ** tag, kNoPrefix before; and that tag's element. Before it the last
    ** start tag is the reader's, which only "<>" would show: a reading
    ** whose first start tag has another element never looked at it. */
    uint32_t prefix;
    uint8_t firstStart;
    DecoderState decoder;
    TagMark marks[kMarksMax];
};

namespace {

struct TagIndexes {
    uint32_t clock;
    TagIndex slots[kSlots];
};
static_assert(sizeof(TagIndexes) <= TAG_INDEX_BYTES);
static_assert(alignof(TagIndexes) <= 8);

uint8_t TopId(const ProcRecord* rec) {
    const Token* top = TopEntry(rec);
    return top != nullptr ? top->elementId : 0;
}

bool InScope(uint8_t id) {
    switch (id) {
    case EL_CARD:
    case EL_TEMPLATE:
    case EL_DO:
    case EL_ONEVENT:
    case EL_TIMER:
    case EL_GO:
    case EL_PREV:
    case EL_REFRESH:
    case EL_NOOP:
    case EL_POSTFIELD:
    case EL_SETVAR:
    case EL_INPUT:
    case EL_SELECT:
    case EL_OPTION: return true;
    default: return false;
    }
}

} // namespace

LookAhead::LookAhead(ProcRecord* rec, uint32_t pos, uint32_t budget, Scope scope)
    : rec_(rec), text_(nullptr), back_(StreamPosOrNone(rec)), budget_(budget), status_(rec->readStatus),
      lastStart_(rec->save.lastStartTagId), mode_(rec->save.parseMode), attrs_(rec->attrs), decoder_(HoldDecoder(rec)) {
    /* Preformatted text would hide every tag but a few. */
    rec->save.parseMode &= ~static_cast<uint32_t>(MODE_PRE);
    TakeText();
    if (text_ == nullptr) {
        SetOutOfMemory(rec);
        return;
    }
    if (pos != NO_POSITION && pos != back_) {
        rec->readStatus = static_cast<uint16_t>(rec->readStatus & ~READ_END_OF_INPUT);
        (void)StreamSetPos(pos, rec);
    }
    start_ = StreamPosOrNone(rec);
    lastEnd_ = start_;
    lastDecoder_ = DecoderNow(rec);
    /* The index stands for the plain reading, which the general build
    ** keeps as the referee. */
    if (kShortRoutes && scope == CARD_ACTION_TAGS && start_ != NO_POSITION) Attach();
}

/* An index made by the same reading answers this one; else a free or the
** oldest slot starts to be made. */
void LookAhead::Attach() {
    StreamBuffers* buffers = rec_->buffers;
    if (buffers == nullptr) return; /* taken by the first token read; the next reading has it */
    auto* all = reinterpret_cast<TagIndexes*>(buffers->tagIndex);
    const uint32_t clock = ++all->clock;
    const DecoderState decoder = DecoderNow(rec_);
    const uint16_t lastStart = rec_->save.lastStartTagId;
    const uint8_t top = TopId(rec_);
    TagIndex* spare = nullptr;
    for (TagIndex& t : all->slots) {
        const bool lastStartSeen = t.prefix != kNoPrefix && t.firstStart == t.lastStart;
        if (t.state == kComplete && t.start == start_ && t.budget == budget_ &&
            (t.lastStart == lastStart || !lastStartSeen) && t.top == top && SameDecoder(t.decoder, decoder)) {
            t.age = clock;
            index_ = &t;
            replaying_ = true;
            return;
        }
        if (t.state == kBuilding) continue; /* another reading's, still open */
        if (spare == nullptr || t.state == kEmpty || (spare->state != kEmpty && t.age < spare->age)) spare = &t;
    }
    if (spare == nullptr) return;
    spare->state = kBuilding;
    spare->start = start_;
    spare->budget = budget_;
    spare->lastStart = lastStart;
    spare->top = top;
    spare->decoder = decoder;
    spare->age = clock;
    spare->count = 0;
    spare->prefix = kNoPrefix;
    spare->firstStart = 0;
    index_ = spare;
}

LookAhead::~LookAhead() {
    if (index_ != nullptr && !replaying_) {
        /* An index ends where the reading would: read on to there, unless
        ** memory ran out (then nothing is kept). */
        const uint16_t memory = static_cast<uint16_t>(rec_->readStatus & READ_OUT_OF_MEMORY);
        Token tag{};
        while (index_ != nullptr && NextTag(&tag)) {
        }
        if (index_ != nullptr && index_->state != kComplete) index_->state = kEmpty;
        rec_->readStatus = static_cast<uint16_t>((rec_->readStatus & ~READ_OUT_OF_MEMORY) | memory);
    }
    /* The end of the input met ahead is not the reader's; running out of
    ** memory is, and so is a stop the host asked at a break the caller
    ** emitted meanwhile. */
    rec_->readStatus = static_cast<uint16_t>(status_ | (rec_->readStatus & (READ_OUT_OF_MEMORY | READ_STOP_REQUESTED)));
    ReleaseDecoder(rec_, decoder_);
    rec_->save.lastStartTagId = lastStart_;
    rec_->save.parseMode = mode_;
    rec_->attrs = attrs_;
    if (back_ != NO_POSITION) (void)StreamSetPos(back_, rec_);
    GiveTextBack();
}

/* A slot of the document's buffers when one is free, else a block of its
** own, which can fail. */
void LookAhead::TakeText() {
    StreamBuffers* buffers = rec_->buffers;
    if (buffers != nullptr) {
        for (uint8_t k = 0; k < LOOK_AHEAD_TEXTS; ++k) {
            const auto bit = static_cast<uint8_t>(1u << k);
            if ((buffers->lookAheadTextsInUse & bit) != 0) continue;
            buffers->lookAheadTextsInUse = static_cast<uint8_t>(buffers->lookAheadTextsInUse | bit);
            text_ = buffers->lookAheadTexts[k];
            slot_ = k;
            return;
        }
    }
    text_ = static_cast<uint8_t*>(HeapAllocate(SCRATCH_SIZE));
}

void LookAhead::GiveTextBack() {
    if (text_ == nullptr) return;
    if (slot_ == kOwnBlock) {
        HeapRelease(text_);
    } else {
        StreamBuffers* buffers = rec_->buffers;
        if (buffers != nullptr)
            buffers->lookAheadTextsInUse = static_cast<uint8_t>(buffers->lookAheadTextsInUse & ~(1u << slot_));
    }
    text_ = nullptr;
}

bool LookAhead::NextTag(Token* token) {
    if (text_ == nullptr || start_ == NO_POSITION) return false;
    /* A caller that moved the decoder or the element stack since the last
    ** tag (an attribute value it read switched the code) would have the
    ** text after that tag read otherwise than the index was made with. */
    if (index_ != nullptr && (!SameDecoder(DecoderNow(rec_), lastDecoder_) || TopId(rec_) != index_->top ||
                              (rec_->save.parseMode & MODE_PRE) != 0)) {
        if (replaying_) {
            /* On as a plain reading from the end of the last tag. */
            rec_->readStatus = static_cast<uint16_t>(rec_->readStatus & ~READ_END_OF_INPUT);
            (void)StreamSetPos(lastEnd_, rec_);
        } else {
            index_->state = kEmpty;
        }
        index_ = nullptr;
    }
    if (index_ != nullptr && replaying_) return ReplayNextTag(token);
    const bool found = PlainNextTag(token);
    if (index_ != nullptr) {
        if (found)
            Record(*token);
        else if ((rec_->readStatus & READ_OUT_OF_MEMORY) == 0)
            index_->state = kComplete;
        else
            index_->state = kEmpty;
        if (index_ != nullptr && index_->state != kBuilding) index_ = nullptr;
    }
    return found;
}

bool LookAhead::PlainNextTag(Token* token) {
    for (;;) {
        if ((rec_->readStatus & (READ_END_OF_INPUT | READ_OUT_OF_MEMORY)) != 0) return false;
        uint32_t at = StreamPosOrNone(rec_);
        if (at == NO_POSITION || at - start_ > budget_) return false;
        if (kShortRoutes && !TagIsNext(rec_)) {
            /* The text between the tags is read past in runs, not a
            ** character token at a time: nothing here looks at it, and a
            ** run leaves the input and the decoder where the tokens would.
            ** A run that ran past the budget ends the reading as the
            ** token after its last character would have. */
            ReadTextRun(rec_, [](uint16_t) { return true; });
            at = StreamPosOrNone(rec_);
            if (at == NO_POSITION || at - start_ > budget_) return false;
        }
        tagPos_ = at;
        tagDecoder_ = DecoderNow(rec_);
        tagLastStart_ = rec_->save.lastStartTagId;
        uint16_t ch = 0;
        ReadToken(token, &ch, text_, TEXT_SIZE, rec_);
        if (index_ != nullptr && index_->prefix == kNoPrefix && (token->flags & TOKEN_START) != 0 &&
            (token->flags & TOKEN_CHAR) == 0) {
            index_->prefix = index_->count;
            index_->firstStart = token->elementId;
        }
        if ((rec_->readStatus & (READ_END_OF_INPUT | READ_OUT_OF_MEMORY)) != 0) return false;
        if ((token->flags & (TOKEN_START | TOKEN_END)) != 0 && (token->flags & TOKEN_CHAR) == 0 &&
            token->elementId != 0) {
            lastEnd_ = StreamPosOrNone(rec_);
            lastDecoder_ = DecoderNow(rec_);
            return true;
        }
    }
}

/* Keeps a tag of the scope; past kMarksMax the index is given up. After a
** card's tag the reading's caller stops: the index is whole. */
void LookAhead::Record(const Token& token) {
    if (!InScope(token.elementId)) return;
    if (index_->count >= kMarksMax) {
        index_->state = kEmpty;
        return;
    }
    TagMark& m = index_->marks[index_->count++];
    m.pos = tagPos_;
    m.decoder = tagDecoder_;
    m.lastStart = tagLastStart_;
    m.elementId = token.elementId;
    m.flags = token.flags;
    if (token.elementId == EL_CARD) index_->state = kComplete;
}

bool LookAhead::ReplayNextTag(Token* token) {
    if ((rec_->readStatus & (READ_END_OF_INPUT | READ_OUT_OF_MEMORY)) != 0) return false;
    if (next_ >= index_->count) return false; /* where the plain reading ended */
    /* Before the first start tag the last one is still this reader's own. */
    if (next_ >= index_->prefix) rec_->save.lastStartTagId = index_->marks[next_].lastStart;
    const TagMark& m = index_->marks[next_++];
    SetDecoder(rec_, m.decoder);
    (void)StreamSetPos(m.pos, rec_);
    uint16_t ch = 0;
    ReadToken(token, &ch, text_, TEXT_SIZE, rec_);
    lastEnd_ = StreamPosOrNone(rec_);
    lastDecoder_ = DecoderNow(rec_);
    if ((rec_->readStatus & (READ_END_OF_INPUT | READ_OUT_OF_MEMORY)) == 0 && token->elementId == m.elementId &&
        token->flags == m.flags)
        return true;
    /* Not the tag the index holds (the reader's status differs from the
    ** first reading's): the plain reading goes on from this token, as it
    ** would have read it. */
    index_ = nullptr;
    if ((rec_->readStatus & (READ_END_OF_INPUT | READ_OUT_OF_MEMORY)) != 0) return false;
    if ((token->flags & (TOKEN_START | TOKEN_END)) != 0 && (token->flags & TOKEN_CHAR) == 0 && token->elementId != 0)
        return true;
    return PlainNextTag(token);
}

} // namespace wml
