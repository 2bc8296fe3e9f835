/*
** text_charset.cpp: the filter's codes turned into characters: through the
** converter for the charset last announced, and under the host's Unicode
** set through the mender, which puts the bytes of a UTF-8 deck back
** together. The host's strings go the same way, in the charset that was in
** force when the host got them.
*/
#include "wmlhost/text/text_renderer.h"

void TextRenderer::EmitChar(uint16_t code) {
    if (code == 0) return;
    /* The common case, taken the short way: an ASCII character of the text
    ** under the host's Unicode set, with no surrogate half waiting. It is
    ** itself, and to the mender it is no byte: it ends the run in hand. */
    if (code < 0x80 && conv_.Charset() == HOST_UNICODE && !conv_.SurrogatePending() && !inTitle_) {
        FlushRun();
        Put(code);
        return;
    }
    std::u32string chars;
    conv_.Convert(code, chars);
    PutConverted(chars);
}

void TextRenderer::SetCharset(uint32_t hostCharset) {
    /* Every read begins by announcing the charset in force again; that
    ** must not cut a run, or a resumed read would read differently. */
    if (hostCharset != conv_.Charset()) FlushRun();
    conv_.SetCharset(hostCharset);
}

/* Characters fresh from the converter. Under the host's Unicode set they
** may be the bytes of a UTF-8 deck and go through the mender; a card's
** title is an attribute value, cut to eight bits a character. */
void TextRenderer::PutConverted(const std::u32string& chars) {
    if (conv_.Charset() != HOST_UNICODE) {
        FlushRun();
        for (char32_t c : chars) Put(c);
        return;
    }
    std::u32string settled;
    for (char32_t c : chars) mender_.Add(c, inTitle_ ? ByteForm::VALUE : ByteForm::TEXT, settled);
    for (char32_t c : settled) Put(c);
}

/* Ends the mender's run. Every routine but the character's calls this
** before it acts, so that a run never spans a break, a mark, a table, a
** change of style or of charset, and lands where its characters would have
** gone one by one. */
void TextRenderer::FlushRun() {
    if (!mender_.Pending()) return;
    std::u32string settled;
    mender_.Flush(settled);
    for (char32_t c : settled) Put(c);
}

void TextRenderer::FlushPending() {
    std::u32string tail;
    conv_.Flush(tail);
    PutConverted(tail);
    FlushRun();
}

std::u32string TextRenderer::StringText(uint32_t id) {
    uint32_t charset = 0;
    const std::u16string* units = strings_.Find(id, &charset);
    if (units == nullptr) return std::u32string();
    /* The units are the bytes of the attribute value, read in the charset
    ** that was in force then. */
    stringConv_.SetCharset(charset);
    std::u32string out;
    for (char16_t u : *units) {
        if (u <= 0xFF)
            stringConv_.ConvertByte(static_cast<uint8_t>(u), out);
        else
            out += REPLACEMENT_CHAR;
    }
    stringConv_.Flush(out);
    if (charset == HOST_UNICODE) out = mender_.MendValue(out);
    for (char32_t& c : out)
        if (c < 0x20 || c == 0x7F) c = U' ';
    return out;
}
