/*
** decks.h: the decks the whole-deck tests read: the project's own test
** decks and, when ../shared is there (WML_SHARED_DIR), the corpus of real
** decks, each with the file type its name says it is written in.
*/
#ifndef WML_TESTS_DECKS_H
#define WML_TESTS_DECKS_H

#include <cstdint>
#include <string>
#include <vector>

struct Deck {
    std::string name;
    std::string bytes;
    int16_t type;
};

/* The file type a deck's name points to (its encoding in the name), 1151
** when it names none. */
int16_t TypeForName(const std::string& name);

/* tests/decks, then the corpus when it is there; each folder sorted. */
std::vector<Deck> AllDecks();

/* The corpus alone; empty when it is not there. */
std::vector<Deck> CorpusDecks();

/* The decks the repository holds, whatever the build finds beside it:
** tests/decks, and the decks (.wml) of examples/; each sorted. */
std::vector<Deck> TestDecks();
std::vector<Deck> ExampleDecks();

#endif
