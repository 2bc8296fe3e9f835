/*
** decoder.cpp: bytes of the document's current encoding to 16-bit codes.
**
** What the host receives are code values of the encoding last announced to
** it, not Unicode: a double-byte character is handed on as lead * 256 +
** trail, and the only bytes mapped to Unicode are 0x80-0x9F in the two codes
** that use C1Table. The Japanese 7-bit (JIS) and EUC forms are turned into
** Shift-JIS, the one Japanese form the host is told about.
**
** The decoder also follows the ISO 2022 controls in the text: SO and SI, and
** the escape sequences of EscapeTable. Every switch of the current code is
** announced to the host, since it changes what the following codes mean.
**
** Invalid input is never rejected: a byte that cannot start a pair is a
** character of its own, and the byte after a lead byte is taken whatever it
** is, even the end of the input.
*/
#include "input/decoder.h"

#include "core/charset.h"
#include "core/host_call.h"
#include "input/input_stream.h"

namespace wml {

namespace {

enum : uint16_t { BYTE_SO = 0x0E, BYTE_SI = 0x0F, BYTE_ESC = 0x1B };

/* A pair whose lead byte is b: lead high, trail low. The trail is taken as
** it comes; at the end of the input END_OF_INPUT stands in for it, and only
** its low byte is kept. */
uint16_t Pair(InputStream* s, uint16_t b) {
    uint16_t t = StreamGetByte(s);
    return static_cast<uint16_t>((static_cast<uint32_t>(b) << 8) | (t & 0xFFu));
}

/* Switches the current code and tells the host. */
void SwitchTo(ProcRecord* rec, uint16_t charset) {
    rec->save.charset = charset;
    AnnounceCharset(rec);
}

/* After an ESC: reads up to four bytes ahead, finds the first sequence they
** begin with and acts on it, then leaves the input just after the sequence.
** With no match the ESC alone is dropped and the bytes are read again as
** text. */
void HandleEscape(ProcRecord* rec) {
    InputStream* s = rec->stream;
    uint8_t ahead[ESCAPE_LOOKAHEAD];
    uint32_t got = 0;
    while (got < ESCAPE_LOOKAHEAD) {
        uint16_t b = StreamGetByte(s);
        if (b == END_OF_INPUT) break;
        ahead[got++] = static_cast<uint8_t>(b);
    }

    const EscapeEntry* e = nullptr;
    for (const EscapeEntry& cand : EscapeTable) {
        if (cand.length > got) continue;
        uint32_t i = 0;
        while (i < cand.length && cand.bytes[i] == ahead[i]) ++i;
        if (i == cand.length) {
            e = &cand;
            break;
        }
    }

    uint32_t used = e != nullptr ? e->length : 0;
    if (got > used) StreamStepBack(s, got - used);
    if (e == nullptr) return;

    SaveData& sv = rec->save;
    if ((e->flags & ESC_G1) != 0) sv.g1Charset = e->charset;
    if ((e->flags & ESC_G2) != 0) sv.g2Charset = e->charset;
    if ((e->flags & ESC_G3) != 0) sv.g3Charset = e->charset;

    bool switched = true;
    if ((e->flags & ESC_TO_BASE) != 0)
        sv.charset = sv.baseCharset;
    else if ((e->flags & ESC_TO_G1) != 0 && sv.g1Charset != 0)
        sv.charset = sv.g1Charset;
    else if ((e->flags & ESC_TO_G2) != 0 && sv.g2Charset != 0)
        sv.charset = sv.g2Charset;
    else if ((e->flags & ESC_TO_G3) != 0 && sv.g3Charset != 0)
        sv.charset = sv.g3Charset;
    else
        switched = false;

    if ((e->flags & ESC_SINGLE_SHIFT) != 0)
        sv.flags = static_cast<uint16_t>(sv.flags | FLAG_SINGLE_SHIFT);
    else if ((e->flags & ESC_BASE_AT_BREAK) != 0)
        sv.flags = static_cast<uint16_t>(sv.flags | FLAG_BASE_AT_BREAK);

    /* Announced even when the code did not change: the host hears of every
    ** switch the text asks for. */
    if (switched) AnnounceCharset(rec);
}

} // namespace

DecoderState HoldDecoder(ProcRecord* rec) {
    rec->charsetQuiet = 1;
    rec->heldCharset = rec->save.charset;
    return DecoderNow(rec);
}

void ReleaseDecoder(ProcRecord* rec, const DecoderState& kept) {
    SetDecoder(rec, kept);
    rec->charsetQuiet = 0;
}

uint16_t JisToSjis(uint16_t j1, uint16_t j2) {
    /* Signed 16-bit values: a trail byte that ran into the end of the input
    ** (END_OF_INPUT, less 0x80 for EUC) counts as negative and so takes the
    ** low branch below. */
    int32_t a = static_cast<int16_t>(j1);
    int32_t b = static_cast<int16_t>(j2);
    int32_t first = 0;
    if (a >= 0x21 && a <= 0x5E)
        first = (a + 1) / 2 + 0x70;
    else if (a >= 0x5F && a <= 0x7E)
        first = (a + 1) / 2 + 0xB0;
    int32_t second;
    if ((j1 & 1u) != 0)
        second = b <= 0x5F ? b + 0x1F : b + 0x20;
    else
        second = b + 0x7E;
    return static_cast<uint16_t>((static_cast<uint32_t>(first) << 8) | (static_cast<uint32_t>(second) & 0xFFu));
}

uint16_t DecodeNextChar(ProcRecord* rec) {
    if ((rec->readStatus & READ_END_OF_INPUT) != 0) return END_OF_INPUT;
    InputStream* s = rec->stream;
    uint16_t b = StreamGetByte(s);
    if (b == END_OF_INPUT) {
        rec->readStatus = static_cast<uint16_t>(rec->readStatus | READ_END_OF_INPUT);
        return END_OF_INPUT;
    }

    /* One compare keeps the controls off the common path. */
    if (b <= BYTE_ESC) {
        if (b == BYTE_SO) {
            SwitchTo(rec, rec->save.g1Charset); /* even when nothing is designated */
            return 0;
        }
        if (b == BYTE_SI) {
            SwitchTo(rec, rec->save.baseCharset);
            return 0;
        }
        if (b == BYTE_ESC) {
            HandleEscape(rec);
            return 0;
        }
    }

    uint16_t charset = rec->save.charset;
    if ((charset & CHARSET_MULTI_BYTE_BITS) == 0) {
        if (b >= 0x80 && b <= 0x9F && (charset == CHARSET_UNKNOWN_NAME || charset == CHARSET_US_ASCII))
            return C1Table[b - 0x80];
        return b;
    }

    if (charset > CHARSET_JIS_X0208) return b;
    if (charset == CHARSET_JIS_X0208) return JisToSjis(b, StreamGetByte(s));
    if (charset == CHARSET_EUC_JP) {
        /* 0x8E and 0x8F (the EUC single shifts) are passed on as bytes. */
        if (b < 0xA1 || b > 0xFE) return b;
        uint16_t t = StreamGetByte(s);
        return JisToSjis(static_cast<uint16_t>(b - 0x80), static_cast<uint16_t>(t - 0x80u));
    }
    if (IsLeadByte(DecodeFamilyOf(charset), b)) return Pair(s, b);
    return b;
}

} // namespace wml
