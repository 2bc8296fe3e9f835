/*
** routine_sigs.h: the type of each host routine by its id, for the one
** calling helper (host_call.h). C++ only, so it stays out of host/, whose
** headers a host in C includes as well.
*/
#ifndef WML_FILTER_CORE_ROUTINE_SIGS_H
#define WML_FILTER_CORE_ROUTINE_SIGS_H

#include <cstdint>

#include "host/routines.h"

namespace wml {

// Maps a host routine's id to the type of that routine at compile time, so a call written with an
// id as template argument can be checked against the matching signature. The primary template is
// declared but never defined: asking for Fn of an id that has no specialization below stops the
// build instead of calling through a wrong type. A new routine therefore needs its own line here,
// and two ids with the same value would clash as a redefinition.
template <uint16_t Id> struct RoutineSig;
template <> struct RoutineSig<WML_RTN_EMIT_CHAR> { using Fn = SOEmitCharFn; };
template <> struct RoutineSig<WML_RTN_EMIT_SPECIAL_CHAR> { using Fn = SOEmitSpecialCharFn; };
template <> struct RoutineSig<WML_RTN_SET_CHAR_HEIGHT> { using Fn = SOSetCharHeightFn; };
template <> struct RoutineSig<WML_RTN_EMIT_BREAK> { using Fn = SOEmitBreakFn; };
template <> struct RoutineSig<WML_RTN_SET_SECTION_KIND> { using Fn = SOSetSectionKindFn; };
template <> struct RoutineSig<WML_RTN_ABORT> { using Fn = SOAbortFn; };
template <> struct RoutineSig<WML_RTN_SELECT_FONT_BY_INDEX> { using Fn = SOSelectFontByIndexFn; };
// Routines that share a signature share one alias: the begin and end of the font table and of a
// table, and the end of object information, are all SONoArgFn.
template <> struct RoutineSig<WML_RTN_FONT_TABLE_BEGIN> { using Fn = SONoArgFn; };
template <> struct RoutineSig<WML_RTN_FONT_TABLE_ADD> { using Fn = SOFontTableAddFn; };
template <> struct RoutineSig<WML_RTN_FONT_TABLE_END> { using Fn = SONoArgFn; };
template <> struct RoutineSig<WML_RTN_TABLE_BEGIN> { using Fn = SONoArgFn; };
template <> struct RoutineSig<WML_RTN_TABLE_END> { using Fn = SONoArgFn; };
template <> struct RoutineSig<WML_RTN_EMIT_GRAPHIC> { using Fn = SOEmitGraphicFn; };
template <> struct RoutineSig<WML_RTN_MARK_BEGIN> { using Fn = SOMarkBeginFn; };
// Differs from the begin type because an end is called with just the mark's kind and id, while a
// begin also passes a record.
template <> struct RoutineSig<WML_RTN_MARK_END> { using Fn = SOMarkEndFn; };
template <> struct RoutineSig<WML_RTN_STRING_TO_ID> { using Fn = SOStringToIdFn; };
template <> struct RoutineSig<WML_RTN_TABLE_ROW_DESCRIBE> { using Fn = SOTableRowDescribeFn; };
template <> struct RoutineSig<WML_RTN_SET_TEXT_COLOR> { using Fn = SOSetTextColorFn; };
template <> struct RoutineSig<WML_RTN_SET_CHARSET> { using Fn = SOSetCharsetFn; };
template <> struct RoutineSig<WML_RTN_OBJECT_INFO_BEGIN> { using Fn = SOObjectInfoBeginFn; };
template <> struct RoutineSig<WML_RTN_TABLE_CELL_DESCRIBE> { using Fn = SOTableCellDescribeFn; };
template <> struct RoutineSig<WML_RTN_SET_PROPERTY> { using Fn = SOSetPropertyFn; };
template <> struct RoutineSig<WML_RTN_SET_SECTION_OPTIONS> { using Fn = SOSetSectionOptionsFn; };
template <> struct RoutineSig<WML_RTN_OBJECT_INFO_ADD> { using Fn = SOObjectInfoAddFn; };
template <> struct RoutineSig<WML_RTN_OBJECT_INFO_END> { using Fn = SONoArgFn; };

} // namespace wml

#endif
