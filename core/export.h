/*
** export.h: the one place that knows how this library marks what it exports.
**
** Everything in the filter is hidden by default (-fvisibility=hidden on ELF,
** no dllexport on Windows); only the entry points the host looks up carry
** WML_EXPORT, and they are all extern "C" so their names are unmangled.
*/
#ifndef WML_FILTER_CORE_EXPORT_H
#define WML_FILTER_CORE_EXPORT_H

#if defined(_WIN32)
#  if defined(WML_BUILDING_FILTER)
#    define WML_EXPORT __declspec(dllexport)
#  else
#    define WML_EXPORT __declspec(dllimport)
#  endif
#else
#  define WML_EXPORT __attribute__((visibility("default")))
#endif

/* A second exported name for a function defined in this file: the same
** function (one address), on ELF and PE alike with GCC or Clang. */
#if defined(__GNUC__)
#  define WML_ALIAS_OF(target) __attribute__((alias(#  target)))
#else
#  error "aliases of exported functions need GCC or Clang"
#endif

/* A function placed at the start of a cache line (GCC and Clang; nothing
** elsewhere): for the read loop and the format steps every character
** format's tags take, whose time would otherwise move with the size of the
** code linked before them. */
#if defined(__GNUC__)
#  define WML_CACHE_ALIGNED __attribute__((aligned(64)))
#else
#  define WML_CACHE_ALIGNED
#endif

#endif
