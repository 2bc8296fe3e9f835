/*
** host_option.h: asking the host's utility library for a global option.
**
** Every option the filter reads is one 32-bit word at the start of a
** 16-byte area; the host may not know an option at all, and then the
** filter goes on with its own default.
*/
#ifndef WML_FILTER_CORE_HOST_OPTION_H
#define WML_FILTER_CORE_HOST_OPTION_H

#include <cstdint>

namespace wml {

/* The option's first 32-bit word in *word; false (and *word untouched)
** when the host refuses the option. */
bool HostOptionWord(int32_t option, uint32_t* word);

} // namespace wml

#endif
