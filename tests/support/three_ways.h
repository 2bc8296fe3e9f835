/*
** three_ways.h: one deck read the three ways a host may read it, which must
** all give the same calls: straight, with the input buffer's end falling
** on every byte of the part under test, and stopped at every break with
** every stopping point restored afterwards (last first).
**
** The buffer is cut by blanks put before the deck, which the filter drops
** outside a card; they only move the input positions that name the cards,
** which the comparison therefore leaves out.
*/
#ifndef WML_TESTS_THREE_WAYS_H
#define WML_TESTS_THREE_WAYS_H

#include <string>

#include "tests/support/resume_rig.h"

struct ThreeWays {
    Lines straight;       /* the calls read straight, card positions left out */
    std::string mismatch; /* empty when the other ways agreed, else the first that did not */
};

/* The deck is before + tested + after; before and tested together must
** be shorter than 1 KB. */
ThreeWays ReadThreeWays(const std::string& before, const std::string& tested, const std::string& after,
                        DriveOptions options = {});

/* Whether want's lines stand in lines in that order (others between). */
bool HasInOrder(const Lines& lines, const Lines& want);

/* The lines in lines that begin with prefix. */
Lines Starting(const Lines& lines, const std::string& prefix);

#endif
