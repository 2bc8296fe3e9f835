/*
** version.h: which release of the filter these headers describe, and the
** call that says which release the loaded library is.
**
** The numbers here are the project's one record of its version: the build
** reads them from this file, so the library's SONAME, the packages and
** pkg-config all follow it. A host compares WMLFILTER_VERSION (what it was
** compiled against) with WmlFilterVersion() (what it loaded): the same
** major number means the same contract.
**
** Plain C as well as C++, like every header of host/.
*/
#ifndef WMLFILTER_HOST_VERSION_H
#define WMLFILTER_HOST_VERSION_H

#include <stdint.h>

#define WMLFILTER_VERSION_MAJOR 1
#define WMLFILTER_VERSION_MINOR 0
#define WMLFILTER_VERSION_PATCH 0
#define WMLFILTER_VERSION_STRING "1.0.0"
/* One number, major * 10000 + minor * 100 + patch: 10000 for 1.0.0. */
#define WMLFILTER_VERSION (WMLFILTER_VERSION_MAJOR * 10000 + WMLFILTER_VERSION_MINOR * 100 + WMLFILTER_VERSION_PATCH)

#ifdef __cplusplus
extern "C" {
#endif
/* The version of the library that is running, as WMLFILTER_VERSION counts
** it. Needs no record and may be called at any time, from any thread. */
uint32_t WmlFilterVersion(void);
#ifdef __cplusplus
}
#endif

#endif
