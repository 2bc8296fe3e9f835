/*
** look_ahead.h: reading the tags of a deck ahead (or again from an earlier
** position), producing nothing, and leaving the reader as it was.
**
** The actions mode learns what a deck does by reading it: an anchor's task
** may follow its text, a card's timer and events stand anywhere in it, and
** its soft keys (with the template's) are shown at its end. Reading the
** deck again from a position a stopping point keeps is what lets a resumed
** read know all of it without saving any of it. Like the table pre-scan,
** the reading keeps the decoder's state and the last start tag and puts
** them back, announces no switch of encoding, and moves the input back.
**
** A card is read ahead from its start three times (its variables, its
** timer and events, its soft keys at its end) and a template at every
** card's end. A reading whose caller looks only at the tags of a card's
** actions (CARD_ACTION_TAGS) is therefore answered, after the first, from
** an index of where those tags stand and what the reader held before
** each, kept with the document's buffers. The index is working state,
** never saved: it is used only for a reading that starts where, with the
** budget and the reader's state with which, it was made, and a reading
** whose caller changed that state between two tags goes on as a plain
** reading from there. So each answer is the one a plain reading gives.
*/
#ifndef WML_ELEMENTS_LOOK_AHEAD_H
#define WML_ELEMENTS_LOOK_AHEAD_H

#include <cstdint>

#include "core/proc_record.h"
#include "input/decoder.h"

namespace wml {

struct TagIndex;

class LookAhead {
public:
    enum Scope : uint8_t {
        ALL_TAGS,
        /* The caller looks at no tag but card, template, do, onevent,
        ** timer, the tasks, postfield, setvar, input, select and option,
        ** and stops at a card's tag: it may be given those alone. */
        CARD_ACTION_TAGS,
    };
    /* Reads from pos (NO_POSITION: from where the input stands), at most
    ** budget bytes. */
    LookAhead(ProcRecord* rec, uint32_t pos, uint32_t budget, Scope scope = ALL_TAGS);
    ~LookAhead();
    LookAhead(const LookAhead&) = delete;
    LookAhead& operator=(const LookAhead&) = delete;

    /* The next tag with a known element: its token, with its attributes
    ** current for GetAttrValue until the next call. False at the end of the
    ** input or of the budget, or when memory ran out. */
    bool NextTag(Token* token);

private:
    bool PlainNextTag(Token* token);
    bool ReplayNextTag(Token* token);
    void Record(const Token& token);
    void Attach();
    void TakeText();
    void GiveTextBack();

    static constexpr uint8_t kOwnBlock = 0xFF;

    ProcRecord* rec_;
    uint8_t* text_;
    uint8_t slot_ = kOwnBlock; /* text_'s slot in the document's buffers */
    uint32_t back_;
    uint32_t start_ = 0;
    uint32_t budget_;
    uint16_t status_;
    uint16_t lastStart_;
    uint32_t mode_;
    AttrPosList attrs_;
    DecoderState decoder_;
    /* Building or answering from an index; null for a plain reading. */
    TagIndex* index_ = nullptr;
    bool replaying_ = false;
    uint32_t next_ = 0; /* the next tag of the index to answer */
    /* Where the last tag read ended and what the reader held then: what a
    ** caller must leave alone for the index to hold. */
    uint32_t lastEnd_ = 0;
    DecoderState lastDecoder_{};
    /* Before the token being read: what an index entry keeps. */
    uint32_t tagPos_ = 0;
    DecoderState tagDecoder_{};
    uint16_t tagLastStart_ = 0;
};

} // namespace wml

#endif
