/*
** look_ahead.cpp: tags read ahead and the reader put back.
*/
#include "elements/look_ahead.h"

#include "core/heap.h"
#include "core/short_routes.h"
#include "core/status.h"
#include "input/input_stream.h"
#include "markup/token_reader.h"

namespace wml {

LookAhead::LookAhead(ProcRecord* rec, uint32_t pos, uint32_t budget)
    : rec_(rec), text_(nullptr), back_(StreamPosOrNone(rec)), budget_(budget), status_(rec->readStatus),
      lastStart_(rec->save.lastStartTagId), mode_(rec->save.parseMode), attrs_(rec->attrs), decoder_(HoldDecoder(rec)) {
    /* Preformatted text would hide every tag but a few. */
    rec->save.parseMode &= ~static_cast<uint32_t>(MODE_PRE);
    text_ = static_cast<uint8_t*>(HeapAllocate(SCRATCH_SIZE));
    if (text_ == nullptr) {
        SetOutOfMemory(rec);
        return;
    }
    if (pos != NO_POSITION && pos != back_) {
        rec->readStatus = static_cast<uint16_t>(rec->readStatus & ~READ_END_OF_INPUT);
        (void)StreamSetPos(pos, rec);
    }
    start_ = StreamPosOrNone(rec);
}

LookAhead::~LookAhead() {
    /* The end of the input met ahead is not the reader's; running out of
    ** memory is, and so is a stop the host asked at a break the caller
    ** emitted meanwhile. */
    rec_->readStatus = static_cast<uint16_t>(status_ | (rec_->readStatus & (READ_OUT_OF_MEMORY | READ_STOP_REQUESTED)));
    ReleaseDecoder(rec_, decoder_);
    rec_->save.lastStartTagId = lastStart_;
    rec_->save.parseMode = mode_;
    rec_->attrs = attrs_;
    if (back_ != NO_POSITION) (void)StreamSetPos(back_, rec_);
    if (text_ != nullptr) HeapRelease(text_);
}

bool LookAhead::NextTag(Token* token) {
    if (text_ == nullptr || start_ == NO_POSITION) return false;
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
        uint16_t ch = 0;
        ReadToken(token, &ch, text_, TEXT_SIZE, rec_);
        if ((rec_->readStatus & (READ_END_OF_INPUT | READ_OUT_OF_MEMORY)) != 0) return false;
        if ((token->flags & (TOKEN_START | TOKEN_END)) != 0 && (token->flags & TOKEN_CHAR) == 0 &&
            token->elementId != 0)
            return true;
    }
}

} // namespace wml
