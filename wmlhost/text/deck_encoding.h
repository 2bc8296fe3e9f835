/*
** deck_encoding.h: choosing the filter's file type for a deck, as an engine
** does before it opens the document: by the encoding its XML declaration
** names. A name that the filter's own charset-name table maps to the base
** encoding of one of its eleven file types selects that type; any other
** name, and a deck without a declaration, select 1151. (The filter still
** honours a META declaration inside the deck by itself.)
*/
#ifndef WMLHOST_TEXT_DECK_ENCODING_H
#define WMLHOST_TEXT_DECK_ENCODING_H

#include <cstdint>
#include <string>

/* The value of the encoding pseudo-attribute of the XML declaration at the
** start of bytes (after an optional UTF-8 byte order mark and blanks); empty
** when there is no declaration or it names no encoding. */
std::string DeclaredEncoding(const std::string& bytes);

/* The file type whose base encoding a charset name selects, or 1151. */
int16_t FileTypeForEncoding(const std::string& name);

/* FileTypeForEncoding(DeclaredEncoding(bytes)). */
int16_t FileTypeForDeck(const std::string& bytes);

/* How much of a file the declaration may take: a host reads this much. */
enum : size_t { DECLARATION_SPAN = 1024 };

#endif
