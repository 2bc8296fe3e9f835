/*
** output_helpers.cpp: the breaks and raw characters that several parts of
** the filter hand to the host.
**
** The paragraph break matters more than its size suggests: it is the one
** point at which the host may ask a read to stop, and the point at which an
** encoding that was to hold only until the end of the line falls back to
** the base encoding.
*/
#include "core/output_helpers.h"

#include "core/charset.h"
#include "core/host_call.h"
#include "core/status.h"

namespace wml {

uint16_t ParagraphBreak(ProcRecord* rec) {
    rec->save.lastChar = 0;
    uint32_t answer = CallHost<WML_RTN_EMIT_BREAK>(rec, uint32_t{WML_BREAK_PARAGRAPH}, uint32_t{0});
    uint16_t low = HeedBreakAnswer(answer, rec);
    EndLineShift(rec);
    return low;
}

void EndOpenParagraph(ProcRecord* rec) {
    if (rec->save.lastChar != 0) (void)ParagraphBreak(rec);
}

void EmitCellBreaks(uint16_t n, ProcRecord* rec) {
    rec->save.lastChar = 0;
    for (uint16_t i = 0; i < n; i++)
        (void)CallHost<WML_RTN_EMIT_BREAK>(rec, uint32_t{WML_BREAK_TABLE_CELL}, uint32_t{0});
}

void EmitUnicodeChar(uint16_t code, ProcRecord* rec) {
    /* The host takes the code point only under its Unicode character set;
    ** switch there for the one character and back to the document's. */
    uint32_t current = HostCharsetOf(rec->save.charset);
    bool switchSet = current != HOST_CHARSET_DEFAULT;
    if (switchSet) (void)CallHost<WML_RTN_SET_CHARSET>(rec, uint32_t{HOST_CHARSET_DEFAULT});
    (void)CallHost<WML_RTN_EMIT_CHAR>(rec, code);
    if (switchSet) (void)CallHost<WML_RTN_SET_CHARSET>(rec, current);
}

void EmitRawText(const uint8_t* text, ProcRecord* rec) {
    /* A line feed in literal text ends the line, but it is not a point at
    ** which the host may stop the read: its answer is not looked at. */
    for (const uint8_t* p = text; *p != 0; p++) {
        if (*p == 0x0A)
            (void)CallHost<WML_RTN_EMIT_BREAK>(rec, uint32_t{WML_BREAK_PARAGRAPH}, uint32_t{0});
        else
            (void)CallHost<WML_RTN_EMIT_CHAR>(rec, uint16_t{*p});
    }
    rec->save.lastChar = 0;
}

} // namespace wml
