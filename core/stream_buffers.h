/*
** stream_buffers.h: a document's working buffers, taken once and kept.
**
** A read works in a handful of fixed-size buffers: the read loop's text
** and scratch buffers, the tag scanner's word buffer, the value an
** attribute shows in output mode, the table pre-scan's scratch and the
** wide copy of a string handed to the host, and the values the actions
** mode reads of one element. Taking and releasing them for
** every tag cost more than reading most tags; they are taken together,
** in one block, the first time a read needs them, and kept until the
** document is closed (or opened again, or its record freed).
**
** None of them carries anything from one use to the next but the
** look-ahead's index of a card's tags (elements/look_ahead.h), working
** state that its user checks against the reading it would answer before
** trusting it, and the format steps taken (format/element_stack.cpp),
** which stay true as long as the format store they name, and the block is
** taken after the store and released with it: each other user writes what
** it reads, exactly as it did with a fresh block. Running out
** of memory therefore happens at most once per document, at its first
** read, before anything reaches the host; no allocation per tag is left
** to fail. No two users of one buffer are ever active at once: the
** pre-scan reads tokens (word buffer, its own scratch) but handles none,
** and an attribute value is read before the host sees its string.
*/
#ifndef WML_CORE_STREAM_BUFFERS_H
#define WML_CORE_STREAM_BUFFERS_H

#include <cstdint>

#include "core/proc_record.h"

namespace wml {

enum : uint16_t {
    WORD_BUFFER_SIZE = 1024,  /* a tag word and its terminating zero */
    VALUE_BUFFER_SIZE = 1024, /* an attribute value shown as text */
    WIDE_BUFFER_CHARS = 1024, /* a string for the host, 16-bit, with its zero */
    TAG_INDEX_BYTES = 4096,   /* the look-ahead's index, laid out by its owner */
    CLASS_STEP_SLOTS = 32,    /* remembered format steps per format class */
    ACTION_VALUE_BUFFERS = 3, /* the most values one element of the actions mode holds at once */
    LOOK_AHEAD_TEXTS = 1,     /* look-aheads open at once that need no block of their own */
};

/* A format step remembered: inside the format at index from - 1 (0: an
** empty slot), the class opens the format at index to. */
struct ClassStep {
    uint16_t from;
    uint16_t to;
};
enum : uint16_t { FORMAT_CLASSES = 16 }; /* as many as the format store's templates */

struct StreamBuffers {
    uint8_t text[SCRATCH_SIZE];    /* the read loop's token text */
    uint8_t scratch[SCRATCH_SIZE]; /* what the element handlers read values into */
    uint8_t word[WORD_BUFFER_SIZE];
    uint8_t value[VALUE_BUFFER_SIZE];
    uint8_t prescan[SCRATCH_SIZE];
    uint16_t wide[WIDE_BUFFER_CHARS];
    uint8_t actionValues[ACTION_VALUE_BUFFERS][SCRATCH_SIZE];
    uint8_t expanded[SCRATCH_SIZE]; /* a value with its variables put in, before it is copied back */
    /* The token text of a look-ahead. Readings ahead do not nest: each
    ** handler has its card's variables read before it reads ahead itself.
    ** One that did would take a block of its own rather than share a slot.
    ** lookAheadTextsInUse has a bit per slot, set while its reading is
    ** open: working state, back to 0 when every reading has closed. */
    uint8_t lookAheadTexts[LOOK_AHEAD_TEXTS][SCRATCH_SIZE];
    uint8_t lookAheadTextsInUse;
    /* Zero when the block is taken: an index that holds nothing. */
    alignas(8) uint8_t tagIndex[TAG_INDEX_BYTES];
    /* The format steps taken, by class and by the format they were taken
    ** in (format/element_stack.cpp); zero when the block is taken. */
    ClassStep classSteps[FORMAT_CLASSES][CLASS_STEP_SLOTS];
};

/* Takes the block the first time; null, with READ_OUT_OF_MEMORY set, when
** it cannot be had. */
StreamBuffers* TakeStreamBuffersFirst(ProcRecord* rec);

/* The document's buffers, taken on first need. */
inline StreamBuffers* TakeStreamBuffers(ProcRecord* rec) {
    if (rec->buffers != nullptr) [[likely]]
        return rec->buffers;
    return TakeStreamBuffersFirst(rec);
}

/* Gives the block back; the next read takes a new one. */
void ReleaseStreamBuffers(ProcRecord* rec);

} // namespace wml

#endif
