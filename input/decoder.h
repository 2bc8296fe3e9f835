/*
** decoder.h: bytes of the current encoding to 16-bit character codes.
*/
#ifndef WML_INPUT_DECODER_H
#define WML_INPUT_DECODER_H

#include <cstdint>

#include "core/charset.h"
#include "core/proc_record.h"
#include "core/short_routes.h"
#include "input/input_stream.h"

namespace wml {

/* Flags of an EscapeTable entry. */
enum : uint16_t {
    ESC_G1 = 0x0001, /* designate the entry's code to G1 */
    ESC_G2 = 0x0002,
    ESC_G3 = 0x0004,
    ESC_TO_BASE = 0x0010, /* switch back to the base code */
    ESC_TO_G1 = 0x0020,   /* switch to G1, if designated */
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

/* What the bytes 0x80-0x9F mean in the two codes that map them
** (CHARSET_UNKNOWN_NAME and CHARSET_US_ASCII); 0 = no character. */
extern const uint16_t C1Table[32];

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

/* The decoder's state as it stands, and put back as it stood; nothing is
** announced. */
inline DecoderState DecoderNow(const ProcRecord* rec) {
    const SaveData& s = rec->save;
    return DecoderState{s.charset,   s.baseCharset,
                        s.g1Charset, s.g2Charset,
                        s.g3Charset, static_cast<uint16_t>(s.flags & (FLAG_SINGLE_SHIFT | FLAG_BASE_AT_BREAK))};
}
inline void SetDecoder(ProcRecord* rec, const DecoderState& d) {
    SaveData& s = rec->save;
    s.charset = d.charset;
    s.baseCharset = d.baseCharset;
    s.g1Charset = d.g1Charset;
    s.g2Charset = d.g2Charset;
    s.g3Charset = d.g3Charset;
    s.flags = static_cast<uint16_t>((s.flags & ~(FLAG_SINGLE_SHIFT | FLAG_BASE_AT_BREAK)) | d.shiftFlags);
}
inline bool SameDecoder(const DecoderState& a, const DecoderState& b) {
    return a.charset == b.charset && a.baseCharset == b.baseCharset && a.g1Charset == b.g1Charset &&
           a.g2Charset == b.g2Charset && a.g3Charset == b.g3Charset && a.shiftFlags == b.shiftFlags;
}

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

/* The whole decoder, for any byte in any state: what NextChar does when
** its inline path below does not apply. */
uint16_t DecodeNextChar(ProcRecord* rec);

/* The next character: END_OF_INPUT (0xFFFF) at the end, 0 for input that
** yields no character (a shift, an escape sequence, NUL, a C1 byte mapped to
** nothing), else the code. Double-byte codes are lead * 256 + trail.
**
** Inline, since the scanners call it for every character of every tag:
** a printable ASCII byte (0x20-0x7F) standing in the buffer decodes to
** itself in every code but JIS X 0208, where each byte is half a pair. For
** such a byte the cost is a status test, a buffer test, a range test and a
** compare with the current code; everything else goes to DecodeNextChar,
** which decodes such a byte to itself as well. */
inline uint16_t NextChar(ProcRecord* rec) {
    InputStream* s = rec->stream;
    if (kShortRoutes && (rec->readStatus & READ_END_OF_INPUT) == 0 && s->remaining > 0) {
        uint8_t b = *s->next;
        if (b >= 0x20 && b < 0x80 && rec->save.charset != CHARSET_JIS_X0208) {
            s->remaining--;
            s->next++;
            return b;
        }
    }
    return DecodeNextChar(rec);
}

/* ---- Byte kinds, for readers that take text straight from the buffer ---- */

/* The decoding rules a code falls under. */
enum DecodeFamily : uint8_t {
    DECODE_SINGLE,    /* every byte a character of its own */
    DECODE_SINGLE_C1, /* the same, but 0x80-0x9F through C1Table */
    DECODE_SHIFT_JIS, /* pairs after the lead bytes of each code */
    DECODE_BIG5,
    DECODE_GB2312,
    DECODE_EUC_KR,
    DECODE_EUC_JP, /* pairs converted to Shift-JIS */
    DECODE_JIS,    /* JIS X 0208: every byte half a pair */
    DECODE_FAMILIES,
};

constexpr DecodeFamily DecodeFamilyOf(uint16_t charset) {
    if ((charset & CHARSET_MULTI_BYTE_BITS) == 0)
        return charset == CHARSET_UNKNOWN_NAME || charset == CHARSET_US_ASCII ? DECODE_SINGLE_C1 : DECODE_SINGLE;
    if (charset > CHARSET_JIS_X0208) return DECODE_SINGLE;
    switch (charset) {
    case CHARSET_JIS_X0208: return DECODE_JIS;
    case CHARSET_EUC_JP: return DECODE_EUC_JP;
    case CHARSET_SHIFT_JIS: return DECODE_SHIFT_JIS;
    case CHARSET_BIG5: return DECODE_BIG5;
    case CHARSET_GB2312: return DECODE_GB2312;
    case CHARSET_EUC_KR: return DECODE_EUC_KR;
    default: return DECODE_SINGLE;
    }
}

/* What one byte is to the decoder, in a family. */
enum ByteKind : uint8_t {
    BYTE_SELF,     /* the character is the byte (NUL included: it yields 0) */
    BYTE_CONTROL,  /* SO, SI, ESC: the encoding may change */
    BYTE_C1,       /* mapped through C1Table */
    BYTE_LEAD,     /* lead of a pair: lead * 256 + trail */
    BYTE_EUC_LEAD, /* lead of an EUC-JP pair, converted to Shift-JIS */
    BYTE_JIS,      /* half of a JIS X 0208 pair */
};

constexpr bool IsLeadByte(DecodeFamily f, uint16_t b) {
    switch (f) {
    case DECODE_SHIFT_JIS: return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    case DECODE_BIG5: return (b >= 0xA1 && b <= 0xC6) || (b >= 0xC9 && b <= 0xF9);
    case DECODE_GB2312: return (b >= 0xA1 && b <= 0xA9) || (b >= 0xB0 && b <= 0xF7);
    case DECODE_EUC_KR: return (b >= 0xA1 && b <= 0xAC) || (b >= 0xB0 && b <= 0xC8) || (b >= 0xCA && b <= 0xFD);
    default: return false;
    }
}

constexpr ByteKind ByteKindOf(DecodeFamily f, uint8_t b) {
    if (b == 0x0E || b == 0x0F || b == 0x1B) return BYTE_CONTROL;
    if (f == DECODE_JIS) return BYTE_JIS;
    if (f == DECODE_SINGLE_C1 && b >= 0x80 && b <= 0x9F) return BYTE_C1;
    if (f == DECODE_EUC_JP && b >= 0xA1 && b <= 0xFE) return BYTE_EUC_LEAD;
    if (IsLeadByte(f, b)) return BYTE_LEAD;
    return BYTE_SELF;
}

} // namespace wml

#endif
