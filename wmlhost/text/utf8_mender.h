/*
** utf8_mender.h: UTF-8 text put back together from the filter's
** one-character-per-byte output.
**
** Under its plain file type, and under a declared utf-8 which it reads the
** same way, the filter decodes no multi-byte text: it hands on every input
** byte as one character of the host's Unicode set, the bytes 0x80-0x9F as
** the punctuation values of its C1 table (eight of those bytes have no
** value and are dropped before the host sees anything), every other byte as
** its own value. A UTF-8 deck thus arrives as one character per byte. The
** mender gathers runs of characters that may stand for bytes and replaces a
** piece of a run by the character it encodes when, and only when, the piece
** is well-formed UTF-8 (shortest form, no surrogates, at most U+10FFFF).
** Everything else passes unchanged, so a deck that really is Latin-1 reads
** as it always did.
**
** A dropped byte leaves its sequence short. Such a broken piece becomes one
** U+FFFD, but only when the text shows itself to be UTF-8: counting the
** deck so far and the run in hand, there are well-formed sequences (one in
** the run itself, or two), more of them than characters that are no UTF-8
** at all, and more than a quarter as many as broken pieces. Otherwise the
** piece is left alone, since a Latin-1 letter before a space looks just
** like a lead byte whose follower was dropped. A lead byte of a three- or
** four-byte sequence that makes a run all by itself is never taken for a
** broken piece: it would have lost two bytes or more, and is far likelier a
** reference (&eacute;).
**
** Characters arrive in one of two forms:
** - text, the document's characters: the punctuation values come whole, and
**   U+201D stands for 0x84 or 0x94 (the table gives both the same value);
** - value, attribute values shown as text (a card's title, link targets,
**   alt texts): the filter keeps only the low eight bits of each character,
**   so a punctuation value arrives as a control code (unmistakably a cut
**   value: 0x93 arrives as 0x1C) or as a plain ASCII character ('x' for
**   0x9F, a space for 0x86). A plain character is taken for a byte only
**   where a real byte follows it in the same sequence, which UTF-8 never
**   puts after an ASCII character; and only after 0xF0 (the emoji and the
**   rest beyond the Basic Multilingual Plane) unless the text has shown
**   itself to be UTF-8, since Latin-1 may well put "é “" in a title. A
**   sequence whose last byte came out as a plain character stays short.
**
** A character from a reference (&#233;) reaches the host exactly like a
** byte when the document's own charset is the Unicode set, and cannot be
** told apart: it is read as a byte, so that valid UTF-8 around it stays
** valid. Under any other charset the filter switches to the Unicode set for
** the one character and back, and a switch always ends a run, so such a
** character is never merged with anything.
**
** How the runs are cut is up to the caller: it ends the run in hand (Flush)
** at every call of the filter that is not a character, save announcements
** that change nothing. The deck's tally is kept from run to run, in the
** order the runs were settled.
*/
#ifndef WMLHOST_TEXT_UTF8_MENDER_H
#define WMLHOST_TEXT_UTF8_MENDER_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class ByteForm : uint8_t { TEXT, VALUE };

class Utf8Mender {
public:
    /* Takes one character of the host's Unicode set in form; whatever it
    ** settles (perhaps nothing yet, perhaps the run before it) is appended
    ** to out. A character of another form than the run in hand ends that
    ** run first. */
    void Add(char32_t c, ByteForm form, std::u32string& out);
    /* Settles the run in hand and appends it to out. */
    void Flush(std::u32string& out);
    bool Pending() const { return !run_.empty(); }

    /* A whole attribute value of the value form, mended by the same rules.
    ** The deck's tally decides broken pieces but is not added to: a value
    ** may be shown more than once. */
    std::u32string MendValue(const std::u32string& value) const;

private:
    struct Item {
        char32_t ch;       /* as received */
        uint8_t bytes[2];  /* the bytes it may stand for, the likelier first */
        uint8_t count;     /* how many of them */
        bool standIn;      /* plain ASCII, a byte only with a real one after it */
    };
    struct Tally {
        uint32_t valid = 0;  /* well-formed multi-byte sequences */
        uint32_t broken = 0; /* sequences a dropped byte may have cut short */
        uint32_t stray = 0;  /* byte characters no reading makes UTF-8 */
    };

    enum PieceKind : uint8_t { PIECE_LONE, PIECE_VALID, PIECE_BROKEN };
    struct Piece {
        PieceKind kind;
        size_t start, length; /* the items it covers */
        char32_t code;        /* what a valid piece encodes */
    };

    static bool ItemFor(char32_t c, ByteForm form, Item* item);
    static uint8_t LeadOf(const Item& it);
    static bool HasContinuation(const Item& it);
    static bool Decode(uint8_t lead, const Item* follow, size_t need, char32_t* code);
    static void Cut(const Item* items, size_t n, bool guessAll, std::vector<Piece>& pieces, Tally* tally);
    bool StandInFits() const;
    void Settle(const Item* items, size_t n, std::u32string& out, Tally* tally) const;

    std::vector<Item> run_;
    ByteForm form_ = ByteForm::TEXT;
    Tally deck_;
};

#endif
