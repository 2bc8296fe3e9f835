/*
** quarnel_control.h: how a host sets the options that our stand-in for the
** host's utility library answers the filter (UTGetGlobalOption): the input
** buffer size and the UTF-8 mode (host/quarnel.h names them). An engine
** that brings its own utility library configures it its own way; a host
** that uses ours calls these before it opens a deck.
**
** The options are held once per process, for every document alike: set
** them before any document of the process is read, not while one is.
** Installed with the contract as <wmlfilter/quarnel/quarnel_control.h>;
** plain C as well as C++.
*/
#ifndef WML_QUARNEL_CONTROL_H
#define WML_QUARNEL_CONTROL_H

#include <stdint.h>

#include <wmlfilter/host/quarnel.h>

#ifdef __cplusplus
extern "C" {
#endif
/* Sets an option's 32-bit value; UTGetGlobalOption answers it from now on.
** Up to 16 different options are kept; further new ones are dropped. */
WML_QUARNEL_API void QuarnelSetOption(int32_t option, uint32_t value);
/* Forgets every option: UTGetGlobalOption fails for all of them, so the
** filter takes its defaults (a 2 KB buffer, no UTF-8 mode). */
WML_QUARNEL_API void QuarnelClearOptions(void);
#ifdef __cplusplus
}
#endif

#endif
