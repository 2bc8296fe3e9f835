/*
** decoder.h: bytes of the current encoding to 16-bit character codes.
*/
#ifndef WML_INPUT_DECODER_H
#define WML_INPUT_DECODER_H

#include <cstdint>

#include "filter/core/charset.h"
#include "filter/core/proc_record.h"

/* Flags of an EscapeTable entry. */
enum : uint16_t {
    ESC_G1 = 0x0001,            /* designate the entry's code to G1 */
    ESC_G2 = 0x0002,
    ESC_G3 = 0x0004,
    ESC_TO_BASE = 0x0010,       /* switch back to the base code */
    ESC_TO_G1 = 0x0020,         /* switch to G1, if designated */
    ESC_TO_G2 = 0x0040,
    ESC_TO_G3 = 0x0080,
    ESC_BASE_AT_BREAK = 0x0100, /* return to the base at the next paragraph break */
    ESC_SINGLE_SHIFT = 0x0200,  /* the switch holds for one character */
};

/* One ISO 2022 control sequence: the bytes after ESC, what it does, and the
** code it designates. */
struct EscapeEntry {
    uint8_t length;
    uint8_t bytes[3];
    uint16_t flags;
    uint16_t charset;
};

enum : int { ESCAPE_ENTRIES = 16, ESCAPE_LOOKAHEAD = 4 };

/* Searched in order; the first entry whose bytes follow the ESC wins. */
extern const EscapeEntry EscapeTable[ESCAPE_ENTRIES];

/* What the bytes 0x80-0x9F mean in the two codes that map them (CHARSET_UTF8
** and CHARSET_US_ASCII); 0 = no character. */
extern const uint16_t C1Table[32];

/* The next character: END_OF_INPUT (0xFFFF) at the end, 0 for input that
** yields no character (a shift, an escape sequence, NUL, a C1 byte mapped to
** nothing), else the code. Double-byte codes are lead * 256 + trail. */
uint16_t NextChar(ProcRecord* rec);

/* Everything of the decoder that reading moves: the current and base codes,
** the three designations and the two shift flags. */
struct DecoderState {
    uint16_t charset;
    uint16_t baseCharset;
    uint16_t g1Charset;
    uint16_t g2Charset;
    uint16_t g3Charset;
    uint16_t shiftFlags; /* FLAG_SINGLE_SHIFT and FLAG_BASE_AT_BREAK only */
};

/* For a look-ahead over text that will be read again: keeps the decoder's
** state and silences its announcements. Whatever the text ahead switches
** (escape sequences, SO and SI, a META declaration) then changes the
** state without telling the host. */
DecoderState HoldDecoder(ProcRecord* rec);
/* Puts back what HoldDecoder kept and lets announcements through again, so
** that the text read ahead is decoded anew, in the order the document
** gives, when it is read for output. */
void ReleaseDecoder(ProcRecord* rec, const DecoderState& kept);

/* A JIS X 0208 row/cell pair as a Shift-JIS code. */
uint16_t JisToSjis(uint16_t j1, uint16_t j2);

#endif
