/*
** encoding_guess.cpp: uchardet behind the guesser, and the detector's
** names mapped onto the filter's file types.
*/
#include "wmlhost/charset/encoding_guess.h"

#include <algorithm>

#include "host/file_types.h"
#include "wmlhost/charset/deck_encoding.h"

#if WML_HAVE_UCHARDET
#  include <uchardet.h>
#endif

#if WML_HAVE_UCHARDET
bool GuessingAvailable() { return true; }

EncodingGuess::EncodingGuess() : detector_(uchardet_new()) {}

EncodingGuess::~EncodingGuess() {
    if (detector_ != nullptr) uchardet_delete(static_cast<uchardet_t>(detector_));
}

/* The detector's answer depends on how its input is cut up, not only on
** the bytes: it is handed pieces of one size, whatever size they come in,
** so that a deck read from a file in chunks and one held whole get the
** same guess. */
constexpr size_t kPiece = 65536;

void EncodingGuess::Feed(const char* bytes, size_t n) {
    if (detector_ == nullptr) return;
    while (n != 0) {
        size_t take = std::min(n, kPiece - pending_.size());
        pending_.append(bytes, take);
        bytes += take;
        n -= take;
        if (pending_.size() == kPiece) {
            uchardet_handle_data(static_cast<uchardet_t>(detector_), pending_.data(), pending_.size());
            pending_.clear();
        }
    }
}

std::string EncodingGuess::Finish() {
    if (detector_ == nullptr) return std::string();
    uchardet_t detector = static_cast<uchardet_t>(detector_);
    if (!pending_.empty()) uchardet_handle_data(detector, pending_.data(), pending_.size());
    pending_.clear();
    uchardet_data_end(detector);
    const char* name = uchardet_get_charset(detector);
    return name != nullptr ? std::string(name) : std::string();
}
#else
bool GuessingAvailable() { return false; }
EncodingGuess::EncodingGuess() {}
EncodingGuess::~EncodingGuess() {}
void EncodingGuess::Feed(const char*, size_t) {}
std::string EncodingGuess::Finish() { return std::string(); }
#endif

int16_t FileTypeForGuess(const std::string& detected) {
    /* The detector names GB 2312 text by its superset GB18030, and EUC-KR
    ** text often by its superset UHC; the filter reads the GB 2312 or
    ** EUC-KR pairs that such a deck is made of. */
    if (detected == "GB18030") return WML_FILE_TYPE_WML_GB2312;
    if (detected == "UHC") return WML_FILE_TYPE_WML_KOREAN;
    return FileTypeForEncoding(detected);
}

namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

/* How far into a <meta ...> tag "charset" is looked for: its first kilobyte. */
constexpr size_t kTagSpan = 1024;

} // namespace

void MetaCharsetCheck::Feed(const char* bytes, size_t n) {
    if (found_ || n == 0) return;
    std::string text = tail_;
    text.reserve(text.size() + n);
    for (size_t i = 0; i < n; ++i) text += Lower(bytes[i]);
    for (size_t at = text.find("<meta"); at != std::string::npos; at = text.find("<meta", at + 1)) {
        size_t end = text.find('>', at);
        size_t limit = std::min(end == std::string::npos ? text.size() : end, at + kTagSpan);
        if (text.find("charset", at) < limit) {
            found_ = true;
            return;
        }
    }
    /* A tag still open at the end of the piece, or its name cut in two, is
    ** looked at again with the next one. */
    tail_ = text.substr(text.size() > kTagSpan ? text.size() - kTagSpan : 0);
}
