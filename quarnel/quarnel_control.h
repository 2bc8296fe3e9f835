/*
** quarnel_control.h: how the host side sets the options that our stand-in
** for the host's utility library answers. (The real library has its own
** configuration; the filter only ever reads option 112.)
*/
#ifndef WML_QUARNEL_CONTROL_H
#define WML_QUARNEL_CONTROL_H

#include <cstdint>

#include "host/quarnel.h"

extern "C" {
/* Sets an option's 32-bit value; UTGetGlobalOption answers it from now on. */
QUARNEL_API void QuarnelSetOption(int32_t option, uint32_t value);
/* Forgets every option: UTGetGlobalOption fails for all of them. */
QUARNEL_API void QuarnelClearOptions(void);
}

#endif
