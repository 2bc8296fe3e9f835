/*
** action_names.h: the element and attribute names that only the actions
** mode knows (what a deck does: soft keys, tasks, events, form parts).
**
** They stay out of the element and attribute tables on purpose: without
** the mode an unknown name must stay unknown, or tags would be recorded
** and closed differently. The tag scanner asks here only in the mode, and
** only for names the main tables do not know.
*/
#ifndef WML_MARKUP_ACTION_NAMES_H
#define WML_MARKUP_ACTION_NAMES_H

#include <cstdint>

#include "markup/name_tables.h"

namespace wml {

/* Ids after the element table's: never pushed, never closed; the read
** loop hands their start tags to the actions (elements/actions.h). An
** anchor is no id of its own: it is read as the hyperlink element with
** TOKEN_PAD_ANCHOR in its token. */
enum ActionElementId : uint8_t {
    EL_DO = ELEMENT_COUNT,
    EL_GO,
    EL_PREV,
    EL_REFRESH,
    EL_NOOP,
    EL_POSTFIELD,
    EL_SETVAR,
    EL_ONEVENT,
    EL_TIMER,
    EL_TEMPLATE,
    EL_FIELDSET,
    EL_OPTGROUP,
    ACTION_ELEMENT_END,
};

enum ActionAttributeId : uint16_t {
    ATTRID_LABEL = ATTRIBUTE_COUNT + 1,
    ATTRID_ONPICK,
    ATTRID_EMPTYOK,
    ATTRID_IVALUE,
    ATTRID_INAME,
    ATTRID_ONTIMER,
    ATTRID_ONENTERFORWARD,
    ATTRID_ONENTERBACKWARD,
};

/* The element named by a tag's raw text ("<name ..." or "</name ..."), for
** a tag the element table did not know: an action id, EL_A with *pad set
** to TOKEN_PAD_ANCHOR for an anchor, or EL_NONE. */
uint8_t ActionElementOfTag(const uint8_t* text, uint8_t* pad);
/* An attribute name only the actions mode records, 0 for any other. */
uint16_t LookupActionAttribute(const char* name);
/* The same for a name given as length bytes, none of them zero. */
uint16_t LookupActionAttributeBytes(const uint8_t* name, uint32_t length);

} // namespace wml

#endif
