/*
** text_charset.cpp: the filter's codes turned into characters, through the
** converter for the charset last announced. In the filter's UTF-8 mode the
** codes are the bytes of UTF-8 (the converter puts the sequences back
** together); otherwise each code is one character of its charset. The
** host's strings go the same way, in the charset that was in force when
** the host got them.
*/
#include "wmlhost/text/text_renderer.h"

void TextRenderer::EmitChar(uint16_t code) {
    if (code == 0) return;
    std::u32string chars;
    conv_.Convert(code, chars);
    PutConverted(chars);
}

void TextRenderer::SetCharset(uint32_t hostCharset) {
    /* Every read begins by announcing the charset in force again; that
    ** must not cut a sequence, or a resumed read would read differently. */
    if (hostCharset != conv_.Charset()) FlushRun();
    conv_.SetCharset(hostCharset);
}

/* Characters fresh from the converter. A byte order mark that opens a
** UTF-8 document is no character of its text. */
void TextRenderer::PutConverted(const std::u32string& chars) {
    for (char32_t c : chars) {
        bool first = !anyChar_;
        anyChar_ = true;
        if (first && c == 0xFEFF && conv_.Charset() == HOST_UTF8) continue;
        Put(c);
    }
}

/* Ends a UTF-8 sequence left unfinished. Every routine but the character's
** calls this before it acts, so that a sequence never spans a break, a
** mark, a table, a change of style or of charset: its bytes are one
** U+FFFD where they stood. */
void TextRenderer::FlushRun() {
    std::u32string tail;
    conv_.FlushUtf8(tail);
    PutConverted(tail);
}

void TextRenderer::FlushPending() {
    std::u32string tail;
    conv_.Flush(tail);
    PutConverted(tail);
}

std::u32string TextRenderer::StringText(uint32_t id) {
    uint32_t charset = 0;
    const std::u16string* units = strings_.Find(id, &charset);
    if (units == nullptr) return std::u32string();
    std::u32string out;
    if (charset == HOST_UTF8) {
        /* In the UTF-8 mode the filter hands strings over as UTF-16. */
        out = FromUtf16(*units);
    } else {
        /* Otherwise the units are the bytes of the attribute value, read in
        ** the charset that was in force then. */
        stringConv_.SetCharset(charset);
        for (char16_t u : *units) {
            if (u <= 0xFF)
                stringConv_.ConvertByte(static_cast<uint8_t>(u), out);
            else
                out += REPLACEMENT_CHAR;
        }
        stringConv_.Flush(out);
    }
    for (char32_t& c : out)
        if (c < 0x20 || c == 0x7F) c = U' ';
    return out;
}
