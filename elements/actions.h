/*
** actions.h: the actions mode (ours, opt-in through WML_OPTION_ACTIONS_MODE):
** what a deck does, handed to the host with the calls it already knows.
**
** - A card's soft keys (do, its own and the template's it does not
**   override by name) end the card as a paragraph of hyperlinks whose
**   text is each key's label; its timer and entry events follow its title
**   as hyperlinks without text. Object information says what each link is
**   and does (host/routines.h, WML_OBJECT_INFO_ROLE and after).
** - An anchor is a hyperlink around its text, to the task it holds.
** - Inputs, lists with their options, and the titles of fieldsets and
**   option groups are WML_MARK_FIELD ranges; an option with onpick holds a
**   hyperlink.
** - Variables are replaced by the values the card gives them on entry
**   (deck_variables.h); one the deck never sets stays as written, in a
**   WML_MARK_FIELD range of its own.
** Nothing here runs without the mode.
*/
#ifndef WML_ELEMENTS_ACTIONS_H
#define WML_ELEMENTS_ACTIONS_H

#include <cstdint>

#include "core/proc_record.h"

namespace wml {

/* A tag of the mode's own elements (ids from EL_DO on). */
void ActionTag(const Token* token, ProcRecord* rec);
/* A card's title, as the title is shown without the mode but with the
** card's variables put in (the card starts at cardPos). */
void CardTitleWithVariables(uint32_t cardPos, ProcRecord* rec);
/* After a card's title: its timer and entry events. */
void StartCardActions(uint32_t cardPos, ProcRecord* rec);
/* At a card's end, while it is still open: its soft keys. */
void EndCardActions(ProcRecord* rec);
/* An anchor's start tag. */
void StartAnchor(ProcRecord* rec);
/* An input's start tag. */
void StartInput(ProcRecord* rec);
/* A select's and an option's start tags, and their ends. */
void StartList(ProcRecord* rec);
void EndList(ProcRecord* rec);
void StartOption(const Token* token, ProcRecord* rec);
void EndOption(ProcRecord* rec);
/* A variable token (its reference as written in text), where text shows. */
void ShowVariable(const uint8_t* text, ProcRecord* rec);

} // namespace wml

#endif
