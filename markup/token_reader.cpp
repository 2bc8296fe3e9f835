/*
** token_reader.cpp: one token at a time from the current input position.
**
** The reader only decides what kind of token starts at the next character
** and hands tags and references to their scanners. The few characters with
** a meaning of their own in text are handled here: '$' (a WML variable
** sign, "$$" standing for a literal '$'), '/' (a "/>" left over from an
** empty element whose '/' ended the tag scan early), '&' and '<'.
*/
#include "markup/token_reader.h"

#include "core/charset.h"
#include "core/stack_view.h"
#include "core/status.h"
#include "input/decoder.h"
#include "input/input_stream.h"
#include "markup/references.h"
#include "markup/tag_scanner.h"
#include "markup/variable_refs.h"

namespace wml {

namespace {

/* The actions mode's reading of what follows a '$' (read already): a
** variable reference becomes a token of its own, written as in the deck
** into text; anything else is read again from where it began. True when
** a reference was read. */
bool ReadVariable(Token* token, uint8_t* text, uint16_t textSize, ProcRecord* rec) {
    const uint32_t start = StreamPosOrNone(rec);
    if (start == NO_POSITION) return false;
    uint8_t ref[VARIABLE_REF_MAX + 1];
    ref[0] = '$';
    uint32_t n = 1;
    while (n < VARIABLE_REF_MAX) {
        uint16_t c = NextChar(rec);
        if (c == END_OF_INPUT || c > 0x7F || !IsVariableRefByte(static_cast<uint8_t>(c))) break;
        ref[n++] = static_cast<uint8_t>(c);
        if (c == ')') break;
    }
    /* What was read past the reference is read again as text; so is the
    ** whole when it is none. End of input met on the way belongs to the
    ** text after it. */
    rec->readStatus = static_cast<uint16_t>(rec->readStatus & ~READ_END_OF_INPUT);
    (void)StreamSetPos(start, rec);
    VariableRef parsed{};
    if (!ParseVariableRef(ref, n, &parsed)) return false;
    for (uint32_t i = 1; i < parsed.length; ++i) (void)NextChar(rec);
    uint32_t kept = 0;
    for (; kept < parsed.length && kept < textSize; ++kept) text[kept] = ref[kept];
    text[kept] = 0;
    token->flags = TOKEN_VARIABLE;
    return true;
}

} // namespace

void ReadToken(Token* token, uint16_t* ch, uint8_t* text, uint16_t textSize, ProcRecord* rec) {
    *token = Token{0, 0, NO_INDEX, 0, 0};
    *ch = 0;
    /* Every scanner zero-terminates what it writes, and readers stop at the
    ** terminator, so an empty text is all the reset needs (clearing the
    ** whole buffer for every character would cost more than the scan). */
    if (textSize > 0) text[0] = 0;

    if (ScanningMustStop(rec)) return;
    uint16_t c = NextChar(rec);
    if (c == END_OF_INPUT) return;

    switch (c) {
    case '<':
        ScanTag(token, text, textSize, rec);
        if (text[0] == 0) {
            /* The '<' did not begin a tag: it is a character. */
            *ch = '<';
            token->flags = static_cast<uint8_t>(token->flags | TOKEN_CHAR);
        }
        return;

    case '$': {
        uint16_t d = NextChar(rec);
        if (d == '$') {
            *ch = '$';
            token->flags = TOKEN_CHAR;
        } else if (rec->actionsMode != 0) {
            /* A reference is replaced by its value; a '$' that begins none
            ** is only a character. */
            if (d != END_OF_INPUT) StreamStepBack(rec->stream, 1);
            rec->readStatus = static_cast<uint16_t>(rec->readStatus & ~READ_END_OF_INPUT);
            if (!ReadVariable(token, text, textSize, rec)) {
                *ch = '$';
                token->flags = TOKEN_CHAR;
            }
        } else {
            /* A lone '$' (an unexpanded variable) is dropped. */
            StreamStepBack(rec->stream, 1);
        }
        return;
    }

    case '/': {
        uint16_t d = NextChar(rec);
        StreamStepBack(rec->stream, 1);
        if (d != '>') {
            *ch = '/';
            token->flags = TOKEN_CHAR;
            return;
        }
        /* "/>" in text: the tag scan of an empty element stopped at its '/'.
        ** It ends the element on top, when that one was written empty. */
        const Token* top = TopEntry(rec);
        if (top != nullptr && (top->flags & TOKEN_EMPTY)) {
            const Token& open = *top;
            token->elementId = open.elementId;
            token->flags = static_cast<uint8_t>((open.flags & ~TOKEN_START) | TOKEN_END);
            token->formatIndex = open.formatIndex;
            token->formatClass = open.formatClass;
        }
        return;
    }

    case '&': {
        uint16_t d = NextChar(rec);
        if (d == END_OF_INPUT) return;
        if (d == '#') {
            ReadNumericRef(text, rec);
            token->flags = TOKEN_NUMREF;
        } else if (d == '<') {
            /* "&<": the '&' is only a character, and the '<' starts a tag. */
            StreamStepBack(rec->stream, 2);
            (void)NextChar(rec);
            *ch = '&';
            token->flags = TOKEN_CHAR;
        } else {
            StreamStepBack(rec->stream, 1);
            *ch = ReadEntityRef(text, textSize, rec);
            token->flags = TOKEN_ENTITY;
        }
        return;
    }

    default:
        *ch = c;
        token->flags = TOKEN_CHAR;
        return;
    }
}

bool ReadTagToken(Token* token, uint16_t* ch, uint8_t* text, uint16_t textSize, ProcRecord* rec, bool notPlain) {
    InputStream* s = rec->stream;
    if (rec->readStatus != 0 || rec->save.charset == CHARSET_JIS_X0208 || s->remaining < 1 || s->next[0] != '<')
        return false;
    /* ReadToken's own steps for a '<', with what they come to here: no
    ** status to stop at, and a '<' that decodes to itself (NextChar's
    ** printable-ASCII path). */
    *token = Token{0, 0, NO_INDEX, 0, 0};
    *ch = 0;
    if (textSize > 0) text[0] = 0;
    s->next += 1;
    s->remaining -= 1;
    if (notPlain)
        ScanTagTheLongWay(token, text, textSize, rec);
    else
        ScanTag(token, text, textSize, rec);
    if (text[0] == 0) {
        *ch = '<';
        token->flags = static_cast<uint8_t>(token->flags | TOKEN_CHAR);
    }
    return true;
}

} // namespace wml
