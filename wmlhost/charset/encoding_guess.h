/*
** encoding_guess.h: the encoding of a deck that declares none, guessed from
** its bytes by uchardet, and the filter's file type that reads it.
**
** A deck without a declaration is read as the plain type, whose single
** bytes come out as Latin-1: right for a Western deck, mojibake for a
** Russian or Korean one. The detector looks at the byte statistics of the
** whole deck; its answer counts only when it names the encoding of one of
** the filter's eleven file types, by the filter's own encoding names
** (host/file_types.h), so a deck the detector takes for Latin-1, ASCII,
** ISO-8859-2 or anything else the filter has no type for stays plain.
**
** Built without uchardet (WML_UCHARDET=OFF, as the Windows build is) the
** guesser is there but never guesses: GuessingAvailable() says so.
*/
#ifndef WMLHOST_CHARSET_ENCODING_GUESS_H
#define WMLHOST_CHARSET_ENCODING_GUESS_H

#include <cstddef>
#include <cstdint>
#include <string>

/* Whether this build has a detector. */
bool GuessingAvailable();

/* The detector, fed a deck in pieces of any size. */
class EncodingGuess {
public:
    EncodingGuess();
    ~EncodingGuess();
    EncodingGuess(const EncodingGuess&) = delete;
    EncodingGuess& operator=(const EncodingGuess&) = delete;

    void Feed(const char* bytes, size_t n);
    /* Ends the input: the detector's name of the encoding ("WINDOWS-1251"),
    ** empty when it has none (or there is no detector). */
    std::string Finish();

private:
    void* detector_ = nullptr;
    std::string pending_; /* bytes not yet handed to the detector */
};

/* The file type that reads the encoding the detector named, or 1151 when
** none of the eleven does. */
int16_t FileTypeForGuess(const std::string& detected);

/* Whether a deck declares its charset in a META element (any <meta> tag
** that says "charset", any case), fed in pieces like the detector: such a
** declaration is the filter's to honour, and no guess is made over it. */
class MetaCharsetCheck {
public:
    void Feed(const char* bytes, size_t n);
    bool Found() const { return found_; }

private:
    bool found_ = false;
    std::string tail_; /* the end of the last piece, lower-cased, where a tag may have begun */
};

#endif
