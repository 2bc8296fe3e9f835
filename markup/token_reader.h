/*
** token_reader.h: one token at a time from the current input position.
*/
#ifndef WML_MARKUP_TOKEN_READER_H
#define WML_MARKUP_TOKEN_READER_H

#include <cstdint>

#include "filter/core/proc_record.h"

/* text holds textSize + 1 bytes. */
void ReadToken(Token* token, uint16_t* ch, uint8_t* text, uint16_t textSize, ProcRecord* rec);

#endif
