/*
** quarnel.h: the one routine of the host's utility library that the filter
** uses. The host's library is loaded with the filter; on this machine it is
** our own stand-in, libquarnel.
*/
#ifndef WML_HOST_QUARNEL_H
#define WML_HOST_QUARNEL_H

#include <cstdint>

#if defined(_WIN32)
#  if defined(WML_BUILDING_QUARNEL)
#    define QUARNEL_API __declspec(dllexport)
#  else
#    define QUARNEL_API __declspec(dllimport)
#  endif
#else
#  define QUARNEL_API __attribute__((visibility("default")))
#endif

enum : int32_t { OPTION_INPUT_BUFFER_KB = 112 };

extern "C" {
/* Writes the option's value into result (size holds the area's size in
** bytes on entry). Returns 0 when the option is known and was written. */
QUARNEL_API int32_t UTGetGlobalOption(int32_t option, void* result, uint32_t* size);
}

#endif
