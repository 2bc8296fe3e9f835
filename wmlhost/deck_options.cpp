/*
** deck_options.cpp: a deck's file type and UTF-8 mode from its head and,
** when need be, from all of it.
*/
#include "wmlhost/deck_options.h"

#include <cstdio>
#include <string>

#include "wmlhost/charset/deck_encoding.h"

namespace {

bool Utf8ModeForFile(FileStream& file, const std::string& head) {
    Utf8Evidence evidence = Utf8EvidenceOf(head);
    if (evidence != Utf8Evidence::IF_WELL_FORMED) return evidence == Utf8Evidence::YES;
    Utf8Check check;
    std::FILE* f = file.File();
    char chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) check.Feed(chunk, got);
    bool failed = std::ferror(f) != 0;
    std::clearerr(f);
    std::rewind(f);
    return !failed && check.WellFormed() && check.NonAscii();
}

} // namespace

DriveOptions DeckOptions(const CommandLine& cl, FileStream& file) {
    const std::string head = file.Head(DECLARATION_SPAN);
    DriveOptions options;
    options.fileType = cl.typeGiven ? cl.fileType : FileTypeForDeck(head);
    options.stopEvery = cl.stopEvery;
    options.utf8 = cl.utf8 == Utf8Choice::AUTO ? Utf8ModeForFile(file, head) : cl.utf8 == Utf8Choice::ON;
    return options;
}
