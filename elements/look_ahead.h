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
*/
#ifndef WML_ELEMENTS_LOOK_AHEAD_H
#define WML_ELEMENTS_LOOK_AHEAD_H

#include <cstdint>

#include "core/proc_record.h"
#include "input/decoder.h"

namespace wml {

class LookAhead {
public:
    /* Reads from pos (NO_POSITION: from where the input stands), at most
    ** budget bytes. */
    LookAhead(ProcRecord* rec, uint32_t pos, uint32_t budget);
    ~LookAhead();
    LookAhead(const LookAhead&) = delete;
    LookAhead& operator=(const LookAhead&) = delete;

    /* The next tag with a known element: its token, with its attributes
    ** current for GetAttrValue until the next call. False at the end of the
    ** input or of the budget, or when memory ran out. */
    bool NextTag(Token* token);

private:
    ProcRecord* rec_;
    uint8_t* text_;
    uint32_t back_;
    uint32_t start_ = 0;
    uint32_t budget_;
    uint16_t status_;
    uint16_t lastStart_;
    uint32_t mode_;
    AttrPosList attrs_;
    DecoderState decoder_;
};

} // namespace wml

#endif
