/*
** host_charset.h: the host's identifier for each of the filter's charset codes.
*/
#ifndef WML_FILTER_HOST_CHARSET_H
#define WML_FILTER_HOST_CHARSET_H

#include <cstdint>

uint32_t HostCharsetOf(uint16_t code);

#endif
