/*
** html_charset.cpp: the filter's codes turned into characters, as the text
** renderer turns them: through the converter for the charset last
** announced, and under the host's Unicode set through the mender, which
** puts the bytes of a UTF-8 deck back together. Strings, and the card ids
** read from the deck, go the same way in the charset that was in force
** when the host got them.
*/
#include "wmlhost/html/html_renderer.h"

void HtmlRenderer::EmitChar(uint16_t code) {
    if (code == 0) return;
    std::u32string chars;
    conv_.Convert(code, chars);
    PutConverted(chars);
}

void HtmlRenderer::SetCharset(uint32_t hostCharset) {
    /* Every read begins by announcing the charset in force again; that
    ** must not cut a run, or a resumed read would read differently. */
    if (hostCharset != conv_.Charset()) FlushRun();
    conv_.SetCharset(hostCharset);
}

/* A card's title is an attribute value, cut to eight bits a character. */
void HtmlRenderer::PutConverted(const std::u32string& chars) {
    if (conv_.Charset() != HOST_UNICODE) {
        FlushRun();
        for (char32_t c : chars) Put(c);
        return;
    }
    std::u32string settled;
    for (char32_t c : chars) mender_.Add(c, inTitle_ ? ByteForm::VALUE : ByteForm::TEXT, settled);
    for (char32_t c : settled) Put(c);
}

/* Ends the mender's run; every routine but the character's calls this
** before it acts, so that a run lands where its characters would have
** gone one by one. */
void HtmlRenderer::FlushRun() {
    if (!mender_.Pending()) return;
    std::u32string settled;
    mender_.Flush(settled);
    for (char32_t c : settled) Put(c);
}

void HtmlRenderer::FlushPending() {
    std::u32string tail;
    conv_.Flush(tail);
    PutConverted(tail);
    FlushRun();
}

std::u32string HtmlRenderer::ValueText(const std::u16string& units, uint32_t charset) {
    /* The units are the bytes of an attribute value, read in the charset
    ** that was in force then. */
    stringConv_.SetCharset(charset);
    std::u32string out;
    for (char16_t u : units) {
        if (u <= 0xFF)
            stringConv_.ConvertByte(static_cast<uint8_t>(u), out);
        else
            out += REPLACEMENT_CHAR;
    }
    stringConv_.Flush(out);
    if (charset == HOST_UNICODE) out = mender_.MendValue(out);
    return out;
}

std::u32string HtmlRenderer::StringText(uint32_t id) {
    uint32_t charset = 0;
    const std::u16string* units = strings_.Find(id, &charset);
    return units != nullptr ? ValueText(*units, charset) : std::u32string();
}
