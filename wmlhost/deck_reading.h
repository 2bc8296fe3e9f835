/*
** deck_reading.h: how text and html read a deck: the file type it is
** opened as and whether in the filter's UTF-8 mode (ours), and how that was
** decided, for --verbose.
**
** In order, each deciding what the ones before left open:
**   1. --type, when given, is the file type; --utf8 and --no-utf8 the mode.
**   2. The XML declaration (or a UTF-8 byte order mark): its encoding's
**      file type (deck_encoding.h), and UTF-8 mode exactly when it names
**      UTF-8.
**   3. A deck that declares nothing is read in UTF-8 mode when the whole of
**      it is well-formed UTF-8 beyond ASCII.
**   4. Otherwise, unless a META element declares its charset (which the
**      filter honours itself) or UTF-8 mode was asked for, the detector's
**      guess picks the file type (encoding_guess.h); a guess of an encoding
**      none of the eleven types reads leaves the plain type.
** Steps 3 and 4 need the whole deck: NeedsWholeDeck() says when, and it is
** fed through Feed() before Decide().
*/
#ifndef WMLHOST_DECK_READING_H
#define WMLHOST_DECK_READING_H

#include <cstdint>
#include <string>

#include "wmlhost/charset/deck_encoding.h"
#include "wmlhost/charset/encoding_guess.h"
#include "wmlhost/command_line.h"

struct DeckReading {
    int16_t fileType = 1151;
    bool utf8 = false;
    std::string how; /* a few words on how it was chosen: "guessed WINDOWS-1251" */
};

class DeckReadingChoice {
public:
    /* head: the deck's first DECLARATION_SPAN bytes (or all of it, if shorter). */
    DeckReadingChoice(const CommandLine& cl, const std::string& head);

    bool NeedsWholeDeck() const { return scan_; }
    void Feed(const char* bytes, size_t n);
    /* The deck could not be read through: neither UTF-8 nor a guess is
    ** made of what was. */
    void ReadFailed() { failed_ = true; }
    /* The choice; after the whole deck was fed, if it was needed. */
    DeckReading Decide();

private:
    const CommandLine& cl_;
    std::string declared_;
    Utf8Evidence evidence_;
    bool scan_ = false, guess_ = false, failed_ = false;
    Utf8Check utf8_;
    EncodingGuess detector_;
    MetaCharsetCheck meta_;
};

/* What --verbose says of it: "file type 1157, UTF-8 mode off (nothing
** declared; guessed WINDOWS-1251)". */
std::string ReadingNote(const DeckReading& reading);

/* The choice for a deck held whole. */
DeckReading ChooseDeckReading(const CommandLine& cl, const std::string& bytes);

#endif
