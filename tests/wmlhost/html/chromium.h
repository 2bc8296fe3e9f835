/*
** chromium.h: headless Chromium for the tests that open our pages in a
** real browser: finding it (WML_CHROMIUM, else chromium, chromium-browser
** or google-chrome on PATH), loading a page and taking the DOM it built,
** with what the page wrote to the browser's console; and a reader of that
** DOM's elements and attributes.
**
** Each run gets a fresh profile directory, removed after, and resolves no
** host names, so a page's remote images are never fetched. The sandbox is
** turned off only when running as root, where Chromium refuses it.
*/
#ifndef WML_TESTS_WMLHOST_HTML_CHROMIUM_H
#define WML_TESTS_WMLHOST_HTML_CHROMIUM_H

#include <string>
#include <utility>
#include <vector>

/* The browser to run; empty when there is none. */
std::string FindChromium();

struct LoadedPage {
    bool ran = false;                 /* the browser ran and printed a DOM */
    std::string dom;                  /* the DOM as Chromium serialises it */
    std::vector<std::string> console; /* the page's console messages */
    std::string error;                /* why it did not run */
};

/* Opens the file at path and waits for its DOM. With netLog, the browser's
** network log (--log-net-log) is kept there. */
LoadedPage LoadInChromium(const std::string& chromium, const std::string& path, const std::string& netLog = "");

struct DomElement {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes; /* values unescaped */
    const std::string* Attribute(const std::string& attr) const;
};

/* The elements of serialised markup, in document order: start tags only,
** with their attributes (in double quotes or none, as serialisers write
** them). Text and the content of style elements are skipped. */
std::vector<DomElement> ReadElements(const std::string& markup);

#endif
