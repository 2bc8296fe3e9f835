/*
** deck_options.h: how the text and html commands read a deck: the file
** type and the UTF-8 mode (deck_reading.h: --type, the declaration, UTF-8,
** the encoding guess), and the command line's stops.
*/
#ifndef WMLHOST_DECK_OPTIONS_H
#define WMLHOST_DECK_OPTIONS_H

#include <string>

#include "wmlhost/command_line.h"
#include "wmlhost/session/host_driver.h"
#include "wmlhost/streams/file_stream.h"

/* The options for the deck open in file, which is left at its start. A
** deck with no declared encoding is read through once, to see whether it
** is well-formed UTF-8 and to guess its encoding; a read error there shows
** again when the filter reads, and is reported then. *note, when given,
** says how the reading was chosen (for --verbose). */
DriveOptions DeckOptions(const CommandLine& cl, FileStream& file, std::string* note = nullptr);

#endif
