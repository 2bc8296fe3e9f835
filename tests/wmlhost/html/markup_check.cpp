/*
** markup_check.cpp: a strict reader of our own pages.
*/
#include "tests/wmlhost/html/markup_check.h"

#include <cctype>
#include <set>

#include "wmlhost/html/page_style.h"

namespace {

// Reads a page strictly against the two lists below and gathers its link, image and id values.
// CheckMarkup runs a Reader once over the page: Read walks the text, handing each '<' to Tag and
// each '&' to Escape, and they all advance the same position i_ and add to the same facts_. Tag
// unescapes each attribute value before it judges URLs. A problem is recorded and the walk goes
// on, so one bad tag can yield several. Nesting and the pairing of end tags are not checked.
const std::set<std::string> kElements = {
    "html",
    "head",
    "meta",
    "title",
    "style",
    "body",
    "header",
    "h1",
    "main",
    "section",
    "h2",
    "p",
    "pre",
    "table",
    "colgroup",
    "col",
    "tr",
    "td",
    "a",
    "b",
    "i",
    "u",
    "span",
    "small",
    "img",
    "br",
    "ul",
    "li",
    /* the actions mode's fields and variables */
    "label",
    "input",
    "var",
    "strong",
    "select",
    "optgroup",
    "option",
    "fieldset",
    "legend",
};
const std::set<std::string> kAttributes = {
    "id",      "class", "href",     "title", "src",   "alt",       "width",    "height",   "charset", "http-equiv",
    "content", "name",  "disabled", "type",  "value", "maxlength", "multiple", "selected", "label",
};
// The order must match the plain characters in UnescapedAttribute, which pairs the two tables by
// index.
const char* const kEscapes[] = {"&amp;", "&lt;", "&gt;", "&quot;", "&#39;"};

/* A URL's scheme, lower-cased; empty when it has none. */
std::string SchemeOf(const std::string& url) {
    // Only a ':' ahead of any '/', '?' or '#' ends a scheme, so "a/b:c" has none.
    size_t end = url.find_first_of(":/?#");
    if (end == std::string::npos || url[end] != ':') return std::string();
    std::string s;
    for (size_t i = 0; i < end; ++i) s += static_cast<char>(std::tolower(static_cast<unsigned char>(url[i])));
    // ":x" has a colon with nothing before it; the placeholder keeps that apart from having no
    // scheme, so Tag reports it.
    return s.empty() ? std::string("(empty)") : s;
}

class Reader {
public:
    explicit Reader(const std::string& page) : p_(page) {}

    MarkupFacts Read() {
        const std::string doctype = "<!DOCTYPE html>\n";
        if (p_.compare(0, doctype.size(), doctype) != 0) Problem("no doctype");
        i_ = doctype.size();
        while (i_ < p_.size()) {
            char c = p_[i_];
            if (c == '<') {
                Tag();
            } else if (c == '>') {
                Problem("a bare '>' in text");
                ++i_;
            } else if (c == '&') {
                Escape();
            } else {
                ++i_;
            }
        }
        return facts_;
    }

private:
    void Problem(const std::string& what) {
        facts_.problems.push_back(what + " at " + std::to_string(i_) + ": " + p_.substr(i_, 60));
    }

    void Escape() {
        for (const char* e : kEscapes)
            if (p_.compare(i_, std::char_traits<char>::length(e), e) == 0) {
                i_ += std::char_traits<char>::length(e);
                return;
            }
        Problem("an '&' that is none of our escapes");
        ++i_;
    }

    void Tag() {
        ++i_;
        bool closing = i_ < p_.size() && p_[i_] == '/';
        if (closing) ++i_;
        size_t start = i_;
        while (i_ < p_.size() && ((p_[i_] >= 'a' && p_[i_] <= 'z') || (p_[i_] >= '0' && p_[i_] <= '9'))) ++i_;
        std::string name = p_.substr(start, i_ - start);
        if (kElements.count(name) == 0) {
            // The position stays just after the name and Read goes on from there as text:
            // "<script>" gives this problem and then another for its bare '>'. Capitals are not
            // part of a name, so "<B>" fails here with an empty one.
            Problem("element <" + name + ">");
            return;
        }
        std::string href, src;
        // One space leads into each attribute, and an end tag may have none. A second space gives
        // an empty attribute name, which the list refuses.
        while (i_ < p_.size() && p_[i_] == ' ' && !closing) {
            ++i_;
            size_t a = i_;
            while (i_ < p_.size() && ((p_[i_] >= 'a' && p_[i_] <= 'z') || p_[i_] == '-')) ++i_;
            std::string attr = p_.substr(a, i_ - a);
            if (kAttributes.count(attr) == 0 || p_.compare(i_, 2, "=\"") != 0) {
                Problem("attribute '" + attr + "' of <" + name + ">");
                return;
            }
            i_ += 2;
            size_t close = p_.find('"', i_);
            if (close == std::string::npos) {
                Problem("an unclosed value");
                return;
            }
            std::string value = p_.substr(i_, close - i_);
            if (value.find_first_of("<>") != std::string::npos) Problem("'<' or '>' in a value");
            for (size_t k = value.find('&'); k != std::string::npos; k = value.find('&', k + 1)) {
                bool known = false;
                for (const char* e : kEscapes)
                    known = known || value.compare(k, std::char_traits<char>::length(e), e) == 0;
                if (!known) Problem("an '&' in a value that is none of our escapes");
            }
            std::string plain = UnescapedAttribute(value);
            if (attr == "href") facts_.hrefs.push_back(plain);
            if (attr == "src") facts_.srcs.push_back(plain);
            if (attr == "id") facts_.ids.push_back(plain);
            if (attr == "href" || attr == "src") {
                std::string scheme = SchemeOf(plain);
                bool fine = scheme.empty() || scheme == "http" || scheme == "https" ||
                            (attr == "href" && (scheme == "mailto" || scheme == "tel"));
                // By SchemeOf "//host/x" has no scheme and so counts as fine above, yet a browser
                // takes it to another host. A backslash is refused anywhere because browsers can
                // read it as '/'.
                if (!fine || plain.compare(0, 2, "//") == 0 || plain.find('\\') != std::string::npos)
                    Problem(attr + " '" + plain + "'");
            }
            i_ = close + 1;
        }
        // A self-closing "<br/>" ends up here, and so does a page that stops inside a tag.
        if (i_ >= p_.size() || p_[i_] != '>') {
            Problem("a tag not closed as ours are");
            return;
        }
        ++i_;
        if (name == "style" && !closing) {
            // The sheet is skipped, not read as text, since a '>' in CSS would be reported as
            // bare.
            size_t end = p_.find("</style>", i_);
            std::string sheet = p_.substr(i_, end == std::string::npos ? std::string::npos : end - i_);
            if (sheet.compare(0, std::char_traits<char>::length(PageStyleSheet()), PageStyleSheet()) != 0)
                Problem("a style sheet that is not ours");
            // Stops on the '<' of the end tag, so that Read passes it to Tag like any other.
            i_ = end == std::string::npos ? p_.size() : end;
        }
    }

    // A reference, so the page must outlive the Reader; CheckMarkup uses it within a single
    // expression.
    const std::string& p_;
    size_t i_ = 0;
    MarkupFacts facts_;
};

} // namespace

MarkupFacts CheckMarkup(const std::string& page) { return Reader(page).Read(); }

std::string UnescapedAttribute(const std::string& v) {
    std::string out;
    for (size_t i = 0; i < v.size();) {
        bool done = false;
        const char* plain[] = {"&", "<", ">", "\"", "'"};
        // Output is not read again, so "&amp;lt;" becomes "&lt;" and not '<'. An '&' that starts
        // none of the five is copied as it stands.
        for (size_t k = 0; k < 5 && !done; ++k)
            if (v.compare(i, std::char_traits<char>::length(kEscapes[k]), kEscapes[k]) == 0) {
                out += plain[k];
                i += std::char_traits<char>::length(kEscapes[k]);
                done = true;
            }
        if (!done) out += v[i++];
    }
    return out;
}
