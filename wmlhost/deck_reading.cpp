/*
** deck_reading.cpp: the file type and mode a deck is read in.
*/
#include "wmlhost/deck_reading.h"

// The head alone settles whether the rest of the deck must be read; the caller asks
// NeedsWholeDeck, feeds the bytes if so, then calls Decide.
DeckReadingChoice::DeckReadingChoice(const CommandLine& cl, const std::string& head)
    : cl_(cl), declared_(DeclaredEncoding(head)), evidence_(Utf8EvidenceOf(head)) {
    bool utf8Open = cl.utf8 == Utf8Choice::AUTO && evidence_ == Utf8Evidence::IF_WELL_FORMED;
    /* Nothing declared, no type given, and the UTF-8 mode not asked for:
    ** the guess may choose. */
    guess_ = !cl.typeGiven && evidence_ == Utf8Evidence::IF_WELL_FORMED && cl.utf8 != Utf8Choice::ON &&
             GuessingAvailable();
    // Either question is enough: with --type 1157 on an undeclared deck no guess is made, but the
    // UTF-8 check still needs every byte.
    scan_ = utf8Open || guess_;
}

void DeckReadingChoice::Feed(const char* bytes, size_t n) {
    if (!scan_) return;
    utf8_.Feed(bytes, n);
    if (guess_) {
        detector_.Feed(bytes, n);
        meta_.Feed(bytes, n);
    }
}

DeckReading DeckReadingChoice::Decide() {
    DeckReading r;
    r.fileType = cl_.typeGiven ? cl_.fileType : FileTypeForEncoding(declared_);
    switch (cl_.utf8) {
    case Utf8Choice::ON: r.utf8 = true; break;
    case Utf8Choice::OFF: r.utf8 = false; break;
    case Utf8Choice::AUTO:
        // Plain ASCII is well-formed UTF-8 too, so a non-ASCII character is also required before
        // the mode goes on. After a failed read the bytes seen prove nothing about the rest.
        r.utf8 = evidence_ == Utf8Evidence::YES ||
                 (evidence_ == Utf8Evidence::IF_WELL_FORMED && !failed_ && utf8_.WellFormed() && utf8_.NonAscii());
        break;
    }
    if (cl_.typeGiven)
        r.how = "--type given";
    else if (!declared_.empty())
        r.how = "declared " + declared_;
    else if (evidence_ == Utf8Evidence::YES)
        r.how = "a UTF-8 byte order mark";
    else if (r.utf8)
        r.how = cl_.utf8 == Utf8Choice::ON ? "nothing declared; --utf8 given" : "nothing declared; well-formed UTF-8";
    else
        r.how = "nothing declared";
    // Well-formed UTF-8 outranks the guess, and a partly read deck isn't guessed at; both keep the
    // type chosen above.
    if (!guess_ || r.utf8 || failed_) return r;
    // A charset declared in a META element stops the guess, but the file type stays the one for an
    // undeclared deck.
    if (meta_.Found()) {
        r.how += "; a META element declares the charset";
        return r;
    }
    std::string detected = detector_.Finish();
    int16_t type = FileTypeForGuess(detected);
    if (detected.empty())
        r.how += "; no guess";
    else if (type == 1151)
        r.how += "; guessed " + detected + ", read as the plain type";
    else
        r.how += "; guessed " + detected;
    // This can't override --type, since guess_ is false whenever a type was given.
    r.fileType = type;
    return r;
}

DeckReading ChooseDeckReading(const CommandLine& cl, const std::string& bytes) {
    DeckReadingChoice choice(cl, bytes.substr(0, DECLARATION_SPAN));
    // The head is fed again as part of the whole, because the constructor only looked for a
    // declaration and UTF-8 evidence in it.
    if (choice.NeedsWholeDeck()) choice.Feed(bytes.data(), bytes.size());
    return choice.Decide();
}

// For example, "file type 1157, UTF-8 mode off (--type given)".
std::string ReadingNote(const DeckReading& reading) {
    return "file type " + std::to_string(reading.fileType) + ", UTF-8 mode " + (reading.utf8 ? "on" : "off") + " (" +
           reading.how + ")";
}
