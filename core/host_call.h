/*
** host_call.h: the one way the filter calls a host output routine.
**
** A routine id names a fixed slot of the ProcRecord's routine table (the
** host knows where the table lies, so the order cannot change). CallHost
** looks the slot up at compile time, casts it to the routine's own type and
** always appends the two user-data words. A slot that still holds SODummy,
** or was never filled, is not called at all: the answer is 0, exactly what
** SODummy would give, without calling a function through a foreign type.
*/
#ifndef WML_FILTER_CORE_HOST_CALL_H
#define WML_FILTER_CORE_HOST_CALL_H

#include <cstdint>

#include "core/proc_record.h"
#include "core/routine_sigs.h"
#include "host/routines.h"

/* The exported do-nothing routine (filter/entry_points.cpp), global as
** every entry point is. */
extern "C" uint32_t SODummy(void) noexcept;

namespace wml {

/* Slot of a routine id, -1 for ids that have none (0, 119, 120, >150). */
int RoutineSlotOf(int id);

/* Resets every routine slot that a routine id names to SODummy. */
void ResetRoutineTable(ProcRecord* rec);

/* What SOSetProperty sets: its first argument names a group, the second a
** code or value within it. */
enum : uint32_t {
    PROPERTY_CHAR_ATTR = 8,    /* code: one of CHAR_ATTR_*, value 1 on / 0 off */
    PROPERTY_ALIGNMENT = 12,   /* code: the host's alignment value */
    PROPERTY_PARA_UPDATE = 20, /* follows every alignment, with extra 2 */
    PROPERTY_PARA_KIND = 88,   /* code: PARA_KIND_* */
    /* Ours, with the wrap modes: code WML_WRAP_MODE_* */
    PROPERTY_WRAP_MODE = WML_PROPERTY_WRAP_MODE,
};
enum : uint32_t { CHAR_ATTR_BOLD = 2, CHAR_ATTR_ITALIC = 3, CHAR_ATTR_UNDERLINE = 4 };
enum : uint32_t { PARA_KIND_NORMAL = 540, PARA_KIND_PRE = 1170 };
enum : uint32_t { HOST_ALIGN_LEFT = 1, HOST_ALIGN_RIGHT = 2, HOST_ALIGN_CENTER = 3, HOST_ALIGN_JUSTIFY = 4 };

namespace routine_map {
struct Range {
    uint8_t first, last;
    int16_t slotOffset; /* slot = id + slotOffset */
};
/* The routine-id-to-slot map, as ranges in id order. */
inline constexpr Range kRanges[] = {
    {1, 1, -1},     {2, 26, 5},       {27, 30, 7},    {31, 35, 12},     {36, 69, 13},    {70, 75, 14},
    {76, 103, 15},  {104, 104, -56},  {105, 108, 14}, {109, 112, -70},  {113, 113, -75}, {114, 114, -24},
    {115, 117, 8},  {118, 118, 8},    {121, 121, 8},  {122, 122, -39},  {123, 128, 7},   {129, 129, -126},
    {130, 130, 6},  {131, 132, -126}, {133, 134, 4},  {135, 136, -103}, {137, 137, 2},   {138, 139, -137},
    {140, 140, 0},  {141, 141, 1},    {142, 142, 1},  {143, 143, -2},   {144, 145, 0},   {146, 146, -142},
    {147, 150, -1},
};
constexpr int SlotOf(int id) {
    for (const Range& r : kRanges)
        if (id >= r.first && id <= r.last) return id + r.slotOffset;
    return -1;
}
} // namespace routine_map

/* The host's routine for Id in its own type, null when the slot holds
** SODummy or nothing (it is then not called). */
template <uint16_t Id> inline typename RoutineSig<Id>::Fn RoutineOf(const ProcRecord* rec) {
    constexpr int slot = routine_map::SlotOf(Id);
    static_assert(slot >= 0 && slot < ROUTINE_SLOTS, "routine id without a slot");
    WmlSoProc p = rec->routines[slot];
    if (p == nullptr || p == reinterpret_cast<WmlSoProc>(&SODummy)) return nullptr;
    return reinterpret_cast<typename RoutineSig<Id>::Fn>(p);
}

template <uint16_t Id, typename... A> inline uint32_t CallHost(ProcRecord* rec, A... args) {
    const auto fn = RoutineOf<Id>(rec);
    return fn != nullptr ? fn(args..., rec->user1, rec->user2) : 0u;
}

/* One routine looked up once, for a loop that calls it many times (the
** characters of a run of text): the same call as CallHost, without the slot
** load and the tests each time. The host sets its routines before the
** document opens and not during a read, so a routine held for a loop is
** the one CallHost would find. */
template <uint16_t Id> class HeldRoutine {
public:
    using Fn = typename RoutineSig<Id>::Fn;
    explicit HeldRoutine(const ProcRecord* rec) : fn_(RoutineOf<Id>(rec)), user1_(rec->user1), user2_(rec->user2) {}
    template <typename... A> uint32_t operator()(A... args) const {
        return fn_ != nullptr ? fn_(args..., user1_, user2_) : 0u;
    }

private:
    Fn fn_;
    uint64_t user1_;
    uint64_t user2_;
};

} // namespace wml

#endif
