/*
** deck_images.h: a deck's pictures on its page. An image whose source is a
** relative path is looked for beside the deck, and, when found, written
** into the output directory in a form every browser shows: GIF, JPEG and
** PNG as they are (told by their signatures, not their names), WBMP, which
** no browser reads, converted to PNG. The page then names that file.
** Nothing is ever fetched from the network: remote images are the URL
** policy's (url_policy.h), and never reach here.
**
** A deck is untrusted, and so is the path it names. Only a relative path
** is looked for, and only under the deck's own directory: no ".." part, no
** absolute path, no encoded separator, no ':' (a drive or a stream on
** Windows), and the file found must still lie under that directory once
** every link on the way is resolved; the file itself is read only when it
** is a regular file of at most kImageBytesMax bytes (no device, no named
** pipe, no link at its name). The file written takes a name of our own
** making from the source's (letters, digits, '-' and '_', an extension for
** what it is), unique in the directory without regard to case, and goes
** through the pages' PageDirectory with all of its rules.
**
** An image that is not found, or not used, keeps a placeholder: its alt
** text, or the file's name when it has none. Why a file that was there is
** not used is said (a truncated WBMP, a link out of the directory, a name
** taken); a file that simply is not there is no news, since most decks are
** converted without their pictures.
*/
#ifndef WMLHOST_HTML_DECK_IMAGES_H
#define WMLHOST_HTML_DECK_IMAGES_H

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "wmlhost/html/page_files.h"

/* The largest image file read. */
constexpr uint64_t kImageBytesMax = 16u << 20;

/* What an image's relative source names on disk. */
struct ImagePath {
    bool local = false; /* a path to look for */
    std::string path;   /* UTF-8, decoded, its parts joined by '/'; no "." or ".." part */
    std::string name;   /* the last part, decoded: what a placeholder shows */
    std::string why;    /* when not local and worth saying: why it is not looked for */
};

/* The source as a path under the deck's directory: what is before any '?'
** or '#', percent-decoded part by part. */
ImagePath LocalImagePath(const std::u32string& src);

/* What a file's bytes are, by their first bytes. */
enum class ImageFormat { NONE, GIF, JPEG, PNG, WBMP };
ImageFormat FormatOf(const std::string& bytes);

/* The files of one run: what was written where, under which names. Decks
** converted at once (-j) share it: lock, when given, is held while one of
** them looks for a picture and writes it, and is the lock the run holds
** while it makes any file in the directory. Those decks reach their
** pictures in no set order, so with qualified (a run of several decks)
** each name also carries twelve hex digits of a digest of the way the
** picture was reached, the deck's directory as given and the path from
** there ("logo-0123456789ab.png"): the same picture gets the same name
** however the run goes, and wherever the tree lies. */
class ImageFiles {
public:
    /* pages: the output directory's writer, or null when the page goes to
    ** standard output and no file is written; taken: the names the run's
    ** pages and index have there. */
    ImageFiles(PageDirectory* pages, const std::vector<std::string>& taken, std::mutex* lock, bool qualified = false);

    /* False once a file that was to be written was not. */
    bool AllWritten() const { return allWritten_; }

private:
    friend class DeckImages;
    std::string FreshName(const std::string& sourceName, ImageFormat format, const std::string& source);

    PageDirectory* pages_;
    std::mutex* lock_;
    bool qualified_;
    std::set<std::string> taken_; /* lower case */
    struct Placed {
        std::string name; /* in the directory */
        bool bilevel;     /* converted from WBMP */
    };
    std::map<std::string, Placed> placed_; /* by canonical source path; qualified: by the way reached */
    bool allWritten_ = true;
};

/* What the page shows for one image. */
struct ImageUse {
    bool shown = false;   /* false: the placeholder */
    std::u32string src;   /* shown: the page's src, before the HTML escaping */
    bool bilevel = false; /* shown: a WBMP, one bit a pixel, better scaled without smoothing */
    std::string name;     /* the file's name (UTF-8) for the placeholder */
};

/* The pictures of one deck. */
class DeckImages {
public:
    /* deckPath as the command line gave it ("-": standard input, which has
    ** no directory and so no pictures); tell: the deck's one-line messages. */
    DeckImages(ImageFiles* files, const std::string& deckPath, void (*tell)(const std::string& message));

    /* For an image whose source the URL policy found relative (its
    ** written form). */
    ImageUse Use(const std::u32string& src);

private:
    void Tell(const std::u32string& src, const std::string& reason);

    ImageFiles* files_;
    std::string deckPath_;
    void (*tell_)(const std::string& message);
    std::set<std::string> failed_; /* canonical source paths not used: said once */
    std::string dir_;              /* canonical; empty when the deck has none */
};

#endif
