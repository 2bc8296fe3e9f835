/*
** random_decks.h: decks put together at random from markup fragments, stray
** bytes and encoding controls, for the tests that read many decks nobody
** wrote: the filter's robustness and the outputs that must not depend on
** where the host stops a read.
*/
#ifndef WML_TESTS_RANDOM_DECKS_H
#define WML_TESTS_RANDOM_DECKS_H

#include <cstdint>
#include <random>
#include <string>

/* Every file type, in the order the tests pick them by index. */
extern const int16_t kRandomDeckTypes[11];

/* Up to 120 fragments and stray bytes. */
std::string RandomDeck(std::mt19937& rng);

#endif
