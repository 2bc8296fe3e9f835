/*
** host_call.cpp: the routine table's slots, looked up at run time.
*/
#include "core/host_call.h"

namespace wml {

int RoutineSlotOf(int id) { return routine_map::SlotOf(id); }

void ResetRoutineTable(ProcRecord* rec) {
    WmlSoProc dummy = reinterpret_cast<WmlSoProc>(&SODummy);
    for (int id = 1; id <= ROUTINE_SLOTS; ++id) {
        int slot = routine_map::SlotOf(id);
        if (slot >= 0) rec->routines[slot] = dummy;
    }
}

} // namespace wml
