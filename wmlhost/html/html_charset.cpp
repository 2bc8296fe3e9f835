/*
** html_charset.cpp: the filter's codes turned into characters, as the text
** renderer turns them: through the converter for the charset last
** announced; in the filter's UTF-8 mode the codes are the bytes of UTF-8,
** which the converter puts back together. Strings, and the card ids read
** from the deck, go the same way in the charset that was in force when the
** host got them.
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
    ** must not cut a sequence, or a resumed read would read differently. */
    if (hostCharset != conv_.Charset()) FlushRun();
    conv_.SetCharset(hostCharset);
}

/* Characters fresh from the converter. A byte order mark that opens a
** UTF-8 document is no character of its text. */
void HtmlRenderer::PutConverted(const std::u32string& chars) {
    for (char32_t c : chars) {
        bool first = !anyChar_;
        anyChar_ = true;
        if (first && c == 0xFEFF && conv_.Charset() == HOST_UTF8) continue;
        Put(c);
    }
}

/* Ends a UTF-8 sequence left unfinished. Every routine but the character's
** calls this before it acts, so that a sequence never spans a break, a
** mark, a table, a change of style or of charset. */
void HtmlRenderer::FlushRun() {
    std::u32string tail;
    conv_.FlushUtf8(tail);
    PutConverted(tail);
}

void HtmlRenderer::FlushPending() {
    std::u32string tail;
    conv_.Flush(tail);
    PutConverted(tail);
}

std::u32string HtmlRenderer::BytesText(const std::string& bytes, uint32_t charset) {
    std::u32string out;
    if (charset == HOST_UTF8) {
        Utf8Stream utf8;
        for (char b : bytes) utf8.Add(static_cast<uint8_t>(b), out);
        utf8.Flush(out);
        return out;
    }
    stringConv_.SetCharset(charset);
    for (char b : bytes) stringConv_.ConvertByte(static_cast<uint8_t>(b), out);
    stringConv_.Flush(out);
    return out;
}

std::u32string HtmlRenderer::StringText(uint32_t id) {
    uint32_t charset = 0;
    const std::u16string* units = strings_.Find(id, &charset);
    if (units == nullptr) return std::u32string();
    /* In the UTF-8 mode the filter hands strings over as UTF-16. */
    if (charset == HOST_UTF8) return FromUtf16(*units);
    /* Otherwise the units are the bytes of the attribute value, read in the
    ** charset that was in force then. */
    stringConv_.SetCharset(charset);
    std::u32string out;
    for (char16_t u : *units) {
        if (u <= 0xFF)
            stringConv_.ConvertByte(static_cast<uint8_t>(u), out);
        else
            out += REPLACEMENT_CHAR;
    }
    stringConv_.Flush(out);
    return out;
}
