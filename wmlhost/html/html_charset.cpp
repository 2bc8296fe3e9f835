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

std::u32string HtmlRenderer::StringText(uint32_t id) { return strings_.Text(id); }
