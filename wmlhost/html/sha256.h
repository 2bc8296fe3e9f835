/*
** sha256.h: SHA-256 and base64, for the one place a page needs them: the
** Content-Security-Policy names the page's own style sheet by its digest,
** so that no other style, from anywhere, is applied.
*/
#ifndef WMLHOST_HTML_SHA256_H
#define WMLHOST_HTML_SHA256_H

#include <array>
#include <cstdint>
#include <string>

/* The SHA-256 digest of bytes. */
std::array<uint8_t, 32> Sha256(const std::string& bytes);

/* Standard base64 (RFC 4648, with '=' padding). */
std::string Base64(const uint8_t* bytes, size_t n);

/* The CSP source that allows exactly this text: 'sha256-...'. */
std::string CspHashSource(const std::string& text);

#endif
