/*
** html_escape.h: deck text made safe to stand in a page.
**
** Everything a deck says reaches the page through these functions, as
** element content or as a quoted attribute value; nothing a deck says is
** ever written as markup. Besides the characters that mean something to
** HTML, they replace what a page should not hold at all: control codes
** (C0 but tab and line feed, DEL, C1) become spaces, and noncharacters and
** code points that are no characters (surrogates, beyond U+10FFFF) become
** U+FFFD.
*/
#ifndef WMLHOST_HTML_ESCAPE_H
#define WMLHOST_HTML_ESCAPE_H

#include <string>

/* Element content, as UTF-8: & < > escaped. */
std::string EscapeText(const std::u32string& text);
/* EscapeText of one character, appended to out. */
void AppendEscapedText(std::string& out, char32_t c);
/* A value for an attribute in double quotes, as UTF-8: & < > " ' escaped;
** tabs and line feeds become spaces too. */
std::string EscapeAttribute(const std::u32string& value);
/* The characters EscapeAttribute(value) stands for: what a browser reads
** back from the attribute. EscapeAttribute(CleanedAttribute(v)) is
** EscapeAttribute(v), so what is judged of a value can be what is written. */
std::u32string CleanedAttribute(const std::u32string& value);
/* The same for text that is already UTF-8 (the program's own words, file
** names); bytes that are not UTF-8 become U+FFFD. */
std::string EscapeUtf8Text(const std::string& text);

/* UTF-8 read into code points; each byte of a malformed sequence is one
** U+FFFD. */
std::u32string FromUtf8(const std::string& bytes);

#endif
