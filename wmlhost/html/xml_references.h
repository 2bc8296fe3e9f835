/*
** xml_references.h: character references in a deck's attribute values,
** for the values the filter hands over raw (link targets and image
** sources, which it reads up to a terminator with '&' as an ordinary
** character) and for the card ids the host reads from the deck itself.
*/
#ifndef WMLHOST_HTML_XML_REFERENCES_H
#define WMLHOST_HTML_XML_REFERENCES_H

#include <string>

/* value with &amp; &lt; &gt; &quot; &apos; &nbsp; &shy; and numeric
** references (&#233; &#xE9;) replaced by their characters. A reference
** that is none of these, is not closed by ';', or names no character
** (0, a surrogate, beyond U+10FFFF) stays as it is. */
std::u32string DecodeReferences(const std::u32string& value);

#endif
