/*
** deck_encoding.h: choosing the filter's file type for a deck, as an engine
** does before it opens the document: by the encoding its XML declaration
** names. A name that the filter's own encoding-name table (the contract's,
** host/file_types.h) maps to the base encoding of one of its eleven file
** types selects that type; any other name, and a deck without a
** declaration, select 1151. (The filter still honours a META declaration
** inside the deck by itself.)
*/
#ifndef WMLHOST_CHARSET_DECK_ENCODING_H
#define WMLHOST_CHARSET_DECK_ENCODING_H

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

/* Whether a deck is to be read in the filter's UTF-8 mode (ours), as the
** text command decides it: yes for a UTF-8 byte order mark or a
** declaration naming UTF-8 (any case); no for a declaration of anything
** else; and with no declared encoding, yes exactly when the whole deck is
** well-formed UTF-8 with at least one byte above ASCII, since UTF-8 is XML's
** default. The first two need the head of the file only. */
enum class Utf8Evidence { YES, NO, IF_WELL_FORMED };
Utf8Evidence Utf8EvidenceOf(const std::string& head);

/* Well-formedness of UTF-8 fed in pieces of any size. */
class Utf8Check {
public:
    void Feed(const char* bytes, size_t n);
    /* Everything fed was well-formed UTF-8 and ended on a whole sequence. */
    bool WellFormed() const { return good_ && need_ == 0; }
    bool NonAscii() const { return nonAscii_; }

private:
    bool good_ = true;
    bool nonAscii_ = false;
    uint8_t need_ = 0;
    uint8_t low_ = 0x80, high_ = 0xBF;
};

/* The decision for a deck held whole in memory. */
bool Utf8ModeForDeck(const std::string& bytes);

#endif
