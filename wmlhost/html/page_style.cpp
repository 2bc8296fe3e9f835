/*
** page_style.cpp: the head of a page.
*/
#include "wmlhost/html/page_style.h"

#include "wmlhost/html/html_escape.h"
#include "wmlhost/html/sha256.h"

// Builds what stands around a page's content: the fixed style sheet, a content policy made to fit
// it, and the opening and closing markup. PageStart joins the sheet with the caller's extra rules,
// has the policy computed over the joined text, and writes both into the head. The body is left
// open for the caller's content until PageEnd closes it. The policy admits the style element by
// its hash, so the looks of the content have to come from classes defined in the sheet; style
// attributes would be ignored by the browser.
const char* PageStyleSheet() {
    /* A word longer than the card is wide (a URL, a run of digits) breaks
    ** rather than push the page sideways. */
    return "body{font:16px/1.45 sans-serif;color:#1d1d1f;background:#fff;max-width:40em;margin:1.5em auto;"
           "padding:0 1em;overflow-wrap:anywhere}"
           "header h1{font-size:.9em;font-weight:normal;color:#6e6e73;margin:0 0 1em}"
           "section{border:1px solid #d2d2d7;border-radius:8px;padding:.1em 1em .6em;margin:0 0 1em}"
           "section:target{border-color:#0066cc;box-shadow:0 0 0 2px #0066cc33}"
           "h2{font-size:1.3em;margin:.6em 0 .4em}"
           "p{margin:.35em 0}"
           "pre{margin:.35em 0;white-space:pre-wrap;font-size:.9em}"
           "table{border-collapse:collapse;width:100%;table-layout:fixed;margin:.35em 0}"
           "td{border:1px solid #d2d2d7;padding:.2em .45em;vertical-align:top;overflow-wrap:anywhere}"
           "img{max-width:100%}img.px{image-rendering:pixelated}"
           "a{color:#0066cc}"
           "a.key{display:inline-block;margin:.3em .4em 0 0;padding:.1em .8em;border:1px solid #0066cc;"
           "border-radius:1em;text-decoration:none}"
           ".wml-legend{border-bottom:1px solid #d2d2d7}"
           "fieldset.wml-fieldset{border:1px solid #d2d2d7;border-radius:6px;margin:.5em 0;padding:.1em .8em .4em}"
           "legend{padding:0 .3em;font-weight:600}"
           "ul.wml-picks{margin:.35em 0;padding-left:1.4em;list-style:circle}"
           "ul.wml-picks li.chosen{list-style:disc;font-weight:600}li.wml-group{list-style:none}"
           "p.wml-list{margin:.35em 0 0}label.wml-list select{vertical-align:top}"
           ".big{font-size:1.25em}"
           ".ac{text-align:center}.ar{text-align:right}.aj{text-align:justify}"
           ".nw{white-space:nowrap;overflow-wrap:normal;overflow-x:auto}"
           ".none,ul.decks span{color:#6e6e73}ul.decks{padding-left:1.2em}"
           ".noimage{display:inline-block;font-size:.8em;color:#6e6e73;border:1px dashed #aeaeb2;border-radius:3px;"
           "padding:0 .3em}";
}

// Everything is forbidden first, then images and this one style sheet are let in. base-uri and
// form-action are spelled out because default-src does not cover them.
std::string ContentSecurityPolicy(const std::string& styleSheet, const PageOptions& options) {
    std::string images = options.remoteImages ? "http: https: 'self'" : "'self'";
    return "default-src 'none'; img-src " + images + "; style-src " + CspHashSource(styleSheet) +
           "; base-uri 'none'; form-action 'none'; frame-src 'none'";
}

std::string PageStart(const std::string& title, const std::string& extraRules, const PageOptions& options) {
    // Joined once and used twice: the hash must be of exactly the text between the style tags, and
    // a single added newline there would make the browser drop the whole sheet. extraRules goes in
    // unescaped, so it has to be plain CSS.
    std::string sheet = std::string(PageStyleSheet()) + extraRules;
    // The policy stands before the style element because one given in a meta element does not
    // govern what precedes it.
    return "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta http-equiv=\"Content-Security-Policy\" content=\"" +
           ContentSecurityPolicy(sheet, options) +
           "\">\n"
           "<meta name=\"referrer\" content=\"no-referrer\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
           "<meta name=\"generator\" content=\"wmlhost html\">\n"
           "<title>" +
           EscapeUtf8Text(title) + "</title>\n<style>" + sheet + "</style>\n</head>\n<body>\n";
}

std::string PageEnd() { return "</body>\n</html>\n"; }
