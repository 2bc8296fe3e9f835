/*
** short_routes.h: whether the short routes in front of the general paths
** are taken.
**
** Much of the filter's speed comes from short routes: a plain tag, a start
** tag with attributes, a tag word or a run of text read straight from the
** input buffer, a format found where the last one of its class was, a
** formatting element's start or end done in one step. Each stands in front
** of a general path that handles the same input in full, and must leave
** exactly what that path leaves. A build with -DWML_SHORT_ROUTES=OFF
** (which defines WML_SHORT_ROUTES as 0) takes none of them, so that the
** general paths alone produce the output: its tests and trace digests then
** check the general paths on every deck, where in the normal build the
** short routes would take most of the input away from them.
**
** Every short route is behind this one constant, in its guard or an `if`
** of its own, so that the normal build compiles to the same code as without
** it. A plain `if`, not `if constexpr`: the routes stay compiled and named
** in either build (their own tests call them directly), and the optimiser
** drops what a constant false leaves unreachable.
*/
#ifndef WML_CORE_SHORT_ROUTES_H
#define WML_CORE_SHORT_ROUTES_H

#ifndef WML_SHORT_ROUTES
#  define WML_SHORT_ROUTES 1
#endif

namespace wml {

inline constexpr bool kShortRoutes = WML_SHORT_ROUTES != 0;

} // namespace wml

#endif
