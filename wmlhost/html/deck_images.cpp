/*
** deck_images.cpp: finding a deck's pictures beside it, and writing them
** out for its page.
*/
#include "wmlhost/html/deck_images.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "wmlhost/charset/code_converter.h"
#include "wmlhost/html/html_escape.h"
#include "wmlhost/html/png_writer.h"
#include "wmlhost/html/wbmp.h"
#include "wmlhost/platform/platform.h"

namespace fs = std::filesystem;

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/* One part of a path, percent-decoded; a '%' not followed by two hex
** digits is itself, as browsers take it. */
std::string Decoded(const std::string& part) {
    std::string out;
    for (size_t i = 0; i < part.size(); ++i) {
        int hi = 0, lo = 0;
        if (part[i] == '%' && i + 2 < part.size() && (hi = HexValue(part[i + 1])) >= 0 &&
            (lo = HexValue(part[i + 2])) >= 0) {
            out += static_cast<char>(static_cast<unsigned>(hi) << 4 | static_cast<unsigned>(lo));
            i += 2;
        } else {
            out += part[i];
        }
    }
    return out;
}

std::string Lowered(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

bool StartsWith(const std::string& s, const char* prefix, size_t n) {
    return s.size() >= n && s.compare(0, n, prefix, n) == 0;
}

/* Whether path, canonical, lies under dir, canonical: dir's parts are its
** first parts. */
bool Within(const fs::path& path, const fs::path& dir) {
    auto [d, p] = std::mismatch(dir.begin(), dir.end(), path.begin(), path.end());
    return d == dir.end() && p != path.end();
}

const char* ExtensionOf(ImageFormat format) {
    switch (format) {
    case ImageFormat::GIF: return ".gif";
    case ImageFormat::JPEG: return ".jpg";
    case ImageFormat::PNG:
    case ImageFormat::WBMP: return ".png";
    case ImageFormat::NONE: break;
    }
    return "";
}

/* Names Windows keeps for devices, with any extension: "nul.png" is no file there. */
bool IsDeviceName(const std::string& lowered) {
    static const char* const kNames[] = {"con", "prn", "aux", "nul"};
    for (const char* n : kNames)
        if (lowered == n) return true;
    return lowered.size() == 4 && (StartsWith(lowered, "com", 3) || StartsWith(lowered, "lpt", 3)) &&
           lowered[3] >= '0' && lowered[3] <= '9';
}

} // namespace

ImagePath LocalImagePath(const std::u32string& src) {
    ImagePath out;
    std::string url = ToUtf8(src);
    url.resize(std::min(url.find_first_of("?#"), url.size()));
    std::vector<std::string> parts;
    bool outside = false, absolute = !url.empty() && url[0] == '/', unsafe = false;
    size_t start = 0;
    while (start <= url.size()) {
        size_t end = std::min(url.find('/', start), url.size());
        std::string part = Decoded(url.substr(start, end - start));
        start = end + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") outside = true;
        /* A separator or NUL that came out of the decoding, a backslash
        ** (a separator on Windows), a ':' (a drive or a stream there), or
        ** any control character: no name beside a deck has them. */
        for (char c : part)
            if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) unsafe = true;
        parts.push_back(part);
    }
    if (!parts.empty()) out.name = parts.back();
    if (absolute) {
        out.why = "an absolute path; only a file beside the deck is read";
    } else if (outside) {
        out.why = "leads out of the deck's directory; not read";
    } else if (unsafe) {
        out.why = "a name no file beside the deck has (a separator, ':' or a control character in it); not read";
    } else if (!parts.empty()) {
        out.local = true;
        for (const std::string& part : parts) out.path += (out.path.empty() ? "" : "/") + part;
    }
    return out;
}

ImageFormat FormatOf(const std::string& b) {
    if (StartsWith(b, "GIF87a", 6) || StartsWith(b, "GIF89a", 6)) return ImageFormat::GIF;
    if (StartsWith(b, "\x89PNG\r\n\x1A\n", 8)) return ImageFormat::PNG;
    if (StartsWith(b, "\xFF\xD8\xFF", 3)) return ImageFormat::JPEG;
    /* WBMP has no signature: its type field, 0, is its first byte, and the
    ** reading tells the rest. */
    if (!b.empty() && b[0] == '\0') return ImageFormat::WBMP;
    return ImageFormat::NONE;
}

ImageFiles::ImageFiles(PageDirectory* pages, const std::vector<std::string>& taken, std::mutex* lock, bool qualified)
    : pages_(pages), lock_(lock), qualified_(qualified) {
    for (const std::string& name : taken) taken_.insert(Lowered(name));
}

std::string ImageFiles::FreshName(const std::string& sourceName, ImageFormat format, const std::string& source) {
    /* The source's name without its extension, in letters, digits, '-' and
    ** '_'; any run of other bytes is one '-'. */
    std::string stem = sourceName;
    size_t dot = stem.rfind('.');
    if (dot != std::string::npos && dot > 0) stem.resize(dot);
    std::string safe;
    for (char c : stem) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (plain)
            safe += c;
        else if (!safe.empty() && safe.back() != '-')
            safe += '-';
        if (safe.size() >= 48) break;
    }
    while (!safe.empty() && safe.back() == '-') safe.pop_back();
    if (safe.empty()) safe = "image";
    if (IsDeviceName(Lowered(safe))) safe += "-image";
    if (qualified_) {
        /* Decks converted at once reach their pictures in no set order: a
        ** name that is the source's own, whoever comes first, keeps two
        ** runs the same. */
        uint64_t h = 0xCBF29CE484222325ull;
        for (unsigned char c : source) h = (h ^ c) * 0x100000001B3ull;
        static const char kHex[] = "0123456789abcdef";
        safe += '-';
        for (int shift = 44; shift >= 0; shift -= 4) safe += kHex[(h >> shift) & 15u];
    }
    std::string ext = ExtensionOf(format);
    std::string name = safe + ext;
    for (unsigned n = 2; taken_.count(Lowered(name)) != 0; ++n) name = safe + "-" + std::to_string(n) + ext;
    taken_.insert(Lowered(name));
    return name;
}

DeckImages::DeckImages(ImageFiles* files, const std::string& deckPath, void (*tell)(const std::string& message))
    : files_(files), deckPath_(deckPath), tell_(tell) {
    if (deckPath == "-") return;
    std::error_code ec;
    fs::path dir = fs::canonical(fs::path(platform::DirectoryOf(deckPath)), ec);
    if (!ec) dir_ = dir.string();
}

void DeckImages::Tell(const std::u32string& src, const std::string& reason) {
    if (tell_ != nullptr) tell_(deckPath_ + ": image " + ToUtf8(src) + ": " + reason);
}

ImageUse DeckImages::Use(const std::u32string& src) {
    ImageUse use;
    ImagePath where = LocalImagePath(src);
    use.name = where.name.empty() ? ToUtf8(src) : where.name;
    if (!where.local) {
        if (!where.why.empty()) Tell(src, where.why);
        return use;
    }
    if (dir_.empty()) return use;
    std::unique_lock<std::mutex> held;
    if (files_->lock_ != nullptr) held = std::unique_lock<std::mutex>(*files_->lock_);

    /* Every link on the way resolved, and the end still under the deck's
    ** directory. A file that is not there is the usual case, and no news. */
    std::error_code ec;
    fs::path real = fs::canonical(fs::path(dir_) / fs::path(where.path), ec);
    if (ec) {
        if (ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory) Tell(src, ec.message());
        return use;
    }
    if (!Within(real, fs::path(dir_))) {
        Tell(src, "a link that leads out of the deck's directory; not followed");
        return use;
    }
    std::string key = real.string();
    if (failed_.count(key) != 0) return use;
    /* In a run of several decks a picture is known by the way it was
    ** reached, the deck's directory as given and the path from there: its
    ** name is made from that, and the same file reached another way is
    ** another copy, so that no name depends on which deck came first. */
    std::string origin = files_->qualified_ ? platform::DirectoryOf(deckPath_) + "/" + where.path : key;
    auto placed = files_->placed_.find(origin);
    if (placed != files_->placed_.end()) {
        use.shown = true;
        use.src = FromUtf8(PercentEncoded(placed->second.name));
        use.bilevel = placed->second.bilevel;
        return use;
    }
    auto fail = [&](const std::string& reason) {
        failed_.insert(key);
        Tell(src, reason);
        return use;
    };

    std::string bytes, error;
    switch (platform::ReadRegularFile(key, kImageBytesMax, &bytes, &error)) {
    case platform::ReadFileResult::MISSING: return use;
    case platform::ReadFileResult::NOT_READ: return fail(error);
    case platform::ReadFileResult::READ: break;
    }
    ImageFormat format = FormatOf(bytes);
    if (format == ImageFormat::NONE) return fail("not a GIF, JPEG, PNG or WBMP image");
    if (format == ImageFormat::WBMP) {
        Bilevel bitmap;
        if (!ReadWbmp(bytes, &bitmap, &error)) return fail(error);
        /* With no directory to write the PNG to, the placeholder stands;
        ** that is how a page on standard output always is, and no news. */
        if (files_->pages_ == nullptr) return use;
        if (!PngWriterAvailable()) return fail("a WBMP, and this build has no PNG encoder to show it with");
        std::string png;
        if (!WriteBilevelPng(bitmap, &png, &error)) return fail(error);
        bytes.swap(png);
    }
    if (files_->pages_ == nullptr) {
        /* The page goes to standard output: the deck's own file, by the
        ** deck's own path. */
        use.shown = true;
        use.src = src;
        return use;
    }

    PageDirectory& pages = *files_->pages_;
    std::string name = files_->FreshName(where.name, format, origin);
    std::string target = PathIn(pages.Directory(), name);
    /* The output directory is the deck's: a picture that is already there
    ** under that very name is used where it is. */
    if (format != ImageFormat::WBMP && platform::IdentityOf(target, false) == platform::IdentityOf(key, true)) {
        files_->placed_[origin] = ImageFiles::Placed{name, false};
        use.shown = true;
        use.src = FromUtf8(PercentEncoded(name));
        return use;
    }
    /* The source is never written over, should a later name fall on it. */
    pages.AddInput(key);
    std::string reason;
    PageDirectory::Result result = pages.Write(name, bytes, &reason);
    if (result == PageDirectory::Result::REFUSED || result == PageDirectory::Result::FAILED) {
        files_->allWritten_ = false;
        failed_.insert(key);
        if (tell_ != nullptr) tell_(target + ": " + reason);
        return use;
    }
    if (result == PageDirectory::Result::REPLACED && tell_ != nullptr) tell_(target + ": " + reason);
    files_->placed_[origin] = ImageFiles::Placed{name, format == ImageFormat::WBMP};
    use.shown = true;
    use.src = FromUtf8(PercentEncoded(name));
    use.bilevel = format == ImageFormat::WBMP;
    return use;
}
