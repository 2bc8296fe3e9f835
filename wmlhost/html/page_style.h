/*
** page_style.h: what every page we write starts and ends with: the head
** with its one short style sheet, and a Content-Security-Policy that keeps
** the page inert even if something of a deck got past the escaping: no
** script of any kind, no style but the page's own sheet (named by its
** SHA-256 digest), no frames, fonts, forms or base URL; images only from
** the page's own place (the relative paths of a deck), and from http and
** https only when the reader asked for remote images: an image loads as the
** page opens, and a page that fetched a deck's remote images would tell the
** deck's server when, and by whom, it was opened.
** The referrer policy keeps a page opened from disk from telling the
** servers of its images and links where it lies.
*/
#ifndef WMLHOST_HTML_PAGE_STYLE_H
#define WMLHOST_HTML_PAGE_STYLE_H

#include <string>

class DeckImages; /* deck_images.h */

/* How a page is written (wmlhost html's options). */
struct PageOptions {
    /* http and https images load with the page; otherwise each is a link
    ** to it under its alt text, and the policy allows no remote image. */
    bool remoteImages = false;
    /* Where an image with a relative source is looked for, and written out
    ** (a placeholder when it is not found); null: the source is written
    ** as the deck has it. */
    DeckImages* images = nullptr;
};

/* The style sheet every page carries. */
const char* PageStyleSheet();

/* The policy for a page whose whole style sheet is styleSheet. */
std::string ContentSecurityPolicy(const std::string& styleSheet, const PageOptions& options = PageOptions());

/* "<!DOCTYPE html>" up to and including "<body>": the page's title (UTF-8,
** not yet escaped), and rules to add to the sheet (ours, never a deck's). */
std::string PageStart(const std::string& title, const std::string& extraRules = std::string(),
                      const PageOptions& options = PageOptions());

/* "</body></html>" and the last line feed. */
std::string PageEnd();

#endif
