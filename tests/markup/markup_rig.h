/*
** markup_rig.h: small helpers for driving the markup scanners on an
** in-memory deck and describing what they produce in one short string per
** token, so that the tests can be tables of input and expected tokens.
*/
#ifndef WML_TESTS_MARKUP_RIG_H
#define WML_TESTS_MARKUP_RIG_H

#include <cstdint>
#include <string>
#include <vector>

#include "core/proc_record.h"
#include "tests/support/proc_fixture.h"

struct ReadResult {
    wml::Token token;
    uint16_t ch;
    std::string text; /* the text buffer up to its first zero */
};

/* One ReadToken with the read loop's 1024-byte buffer. */
ReadResult ReadOne(ProcFixture& f);

/* A token as a short string:
**   "-"              empty token
**   "a" / "\x00e9"   a character (printable ASCII as itself, else 4 hex digits);
**                    other bits beside TOKEN_CHAR follow as "|0x0d"
**   "&0026[&amp;]"   a named reference: code point and text
**   "#[65]"          a numeric reference and its text
**   "<p>" "</p>" "<br/>" "<0>"  tags by element name (0 for no element) */
std::string Describe(const ReadResult& r);

/* Every token up to the first empty token after the end of the input has
** been reported (that one is not listed). */
std::vector<std::string> AllTokens(ProcFixture& f, size_t limit = 100000);

/* The next n characters the decoder gives, as bytes (stops at the end). */
std::string Peek(ProcFixture& f, size_t n);

/* The current input position. */
uint32_t Pos(ProcFixture& f);

/* Attribute list of the tag scanned last, as "id@pos id@pos ...". */
std::string AttrList(const wml::ProcRecord* rec);

std::string Joined(const std::vector<std::string>& items);

#endif
