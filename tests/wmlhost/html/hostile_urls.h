/*
** hostile_urls.h: URLs meant to slip past the URL policy, as a deck would
** spell them: a character a browser strips or we write as a space (C0 and
** C1 controls as references, as raw UTF-8 and as a lone byte, tabs and line
** breaks, backslashes, blanks, DEL, and a few that look blank and are not)
** put at the start, inside the scheme and after the slashes of URLs that
** lead elsewhere ("//host", "javascript:", "file://host", ...).
*/
#ifndef WML_TESTS_WMLHOST_HTML_HOSTILE_URLS_H
#define WML_TESTS_WMLHOST_HTML_HOSTILE_URLS_H

#include <string>
#include <vector>

/* Each as the bytes of an attribute value in a deck (references not
** decoded). Raw bytes above 0x7F are there as written: C2 85 is U+0085 in
** the UTF-8 mode, a lone 0x85 whatever the file type makes of it. */
std::vector<std::string> HostileDeckUrls();

/* A deck's URL as code points, the way a plain reading in the UTF-8 mode
** gives them: a byte that starts no sequence stands for itself. */
std::u32string HostileUrlCodePoints(const std::string& bytes);

/* A deck holding every one of them as a link and as an image, then a
** link to http://good.example/ok and an image from http://good.example/i.png. */
std::string HostileUrlDeck();

#endif
