/*
** deck_options.cpp: a deck's file type and UTF-8 mode from its head and,
** when need be, from all of it.
*/
#include "wmlhost/deck_options.h"

#include <cstdio>
#include <string>

#include "wmlhost/charset/deck_encoding.h"
#include "wmlhost/deck_reading.h"

DriveOptions DeckOptions(const CommandLine& cl, FileStream& file, std::string* note) {
    DeckReadingChoice choice(cl, file.Head(DECLARATION_SPAN));
    if (choice.NeedsWholeDeck()) {
        std::FILE* f = file.File();
        char chunk[65536];
        size_t got;
        while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) choice.Feed(chunk, got);
        if (std::ferror(f) != 0) choice.ReadFailed();
        std::clearerr(f);
        std::rewind(f);
    }
    DeckReading reading = choice.Decide();
    if (note != nullptr) *note = ReadingNote(reading);
    DriveOptions options;
    options.fileType = reading.fileType;
    options.stopEvery = cl.stopEvery;
    options.utf8 = reading.utf8;
    options.actions = cl.actions != ActionsChoice::OFF;
    /* Both renderers keep a nowrap paragraph's lines whole. */
    options.wrapModes = true;
    return options;
}
