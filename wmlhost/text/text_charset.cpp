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
    /* The common case, taken the short way: an ASCII character under the
    ** host's Unicode set, or in the UTF-8 mode between sequences, with no
    ** surrogate half waiting, is itself. (Under the Unicode set no UTF-8
    ** sequence can be pending: a change of charset ends it.) One that cuts
    ** a sequence short goes through the converter below. */
    bool plain = code < 0x80 && !conv_.SurrogatePending() &&
                 (conv_.Charset() == HOST_UNICODE || (conv_.Charset() == HOST_UTF8 && !conv_.Utf8Pending()));
    if (plain) {
        anyChar_ = true;
        Put(code);
        return;
    }
    /* And a code of a byte or double-byte charset that was met before. */
    if (char32_t known = conv_.Known(code)) {
        anyChar_ = true;
        Put(known);
        return;
    }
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
    if (!conv_.Utf8Pending()) return;
    std::u32string tail;
    conv_.FlushUtf8(tail);
    PutConverted(tail);
}

void TextRenderer::FlushPending() {
    if (!conv_.SurrogatePending() && !conv_.Utf8Pending()) return;
    std::u32string tail;
    conv_.Flush(tail);
    PutConverted(tail);
}

std::u32string TextRenderer::StringText(uint32_t id) {
    std::u32string out = strings_.Text(id);
    for (char32_t& c : out)
        if (c < 0x20 || c == 0x7F) c = U' ';
    return out;
}
