/*
** quarnel.h: the one routine of the host's utility library that the filter
** uses. The host's library is loaded with the filter; on this machine it is
** our own stand-in, libquarnel. Plain C as well as C++.
*/
#ifndef WML_HOST_QUARNEL_H
#define WML_HOST_QUARNEL_H

#include <stdint.h>

/* How the utility library's functions are exported and imported. */
#if defined(_WIN32)
#  if defined(WML_BUILDING_QUARNEL)
#    define WML_QUARNEL_API __declspec(dllexport)
#  else
#    define WML_QUARNEL_API __declspec(dllimport)
#  endif
#else
#  define WML_QUARNEL_API __attribute__((visibility("default")))
#endif

enum {
    /* The input buffer size in kilobytes, as the first 32-bit word. */
    WML_OPTION_INPUT_BUFFER_KB = 112,
    /* Ours, not the host library's own: the UTF-8 mode. When the option is
    ** known and its first 32-bit word is not 0, plain decks are read as
    ** UTF-8 and a META declaration of UTF-8 is honoured as such
    ** (docs/host-contract.md says what changes). Unknown to a host that
    ** never heard of it, which leaves the mode off. Far from the host's
    ** own numbers. */
    WML_OPTION_UTF8_MODE = 0x7538, /* "u8" */
    /* Ours as well: the actions mode. When the option is known and its
    ** first 32-bit word is not 0, the filter also hands over what a deck
    ** does: soft keys, anchors, timers and events as hyperlinks whose
    ** object information says what starts them (WML_OBJECT_INFO_ROLE and the
    ** codes beside it in host/routines.h), input fields, lists and their
    ** options, group titles and unset variables as WML_MARK_FIELD ranges, and
    ** variables replaced by the values the deck gives them. Off for a host
    ** that never heard of it. */
    WML_OPTION_ACTIONS_MODE = 0x6163, /* "ac" */
    /* Ours as well: paragraphs' wrap modes. When the option is known and
    ** its first 32-bit word is not 0, every paragraph that opens also says
    ** whether its lines may wrap: SOSetProperty(WML_PROPERTY_WRAP_MODE, ...)
    ** after its alignment (host/routines.h). Off for a host that never
    ** heard of it. */
    WML_OPTION_WRAP_MODES = 0x776D, /* "wm" */
};

#ifdef __cplusplus
extern "C" {
#endif
/* Writes the option's value into result (size holds the area's size in
** bytes on entry). Returns 0 when the option is known and was written. */
WML_QUARNEL_API int32_t UTGetGlobalOption(int32_t option, void* result, uint32_t* size);
#ifdef __cplusplus
}
#endif

#endif
