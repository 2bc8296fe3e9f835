/*
** static_check.h: a compile-time check that reads the same in C and C++.
**
** The host contract is fixed byte for byte, and every header of it checks
** its records' sizes and offsets as it is compiled. The headers serve hosts
** written in C as well as in C++, so the check is spelled for both:
** static_assert in C++, _Static_assert in C (C11 on).
*/
#ifndef WML_HOST_STATIC_CHECK_H
#define WML_HOST_STATIC_CHECK_H

#ifdef __cplusplus
#  define WML_STATIC_CHECK(condition, what) static_assert(condition, what)
#else
#  define WML_STATIC_CHECK(condition, what) _Static_assert(condition, what)
#endif

#endif
