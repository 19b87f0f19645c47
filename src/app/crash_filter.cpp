#include "app/crash_filter.h"

#include "app/assembly.h"
#include "core/log.h"
#include "scenario/players.h"
#include "scenario/stage.h"

namespace {
// Saves the first player's creature and every body joined to it to the file, positions relative to
// its root; false (nothing written) when there is no such player.
bool dump_first_player(const char* path) {
    if (g_players.empty() || g_players.front().m_creature.is_null()) return false;
    return save_assembly(g_players.front().m_creature.get(), path, true);
}
} // namespace

const char* crash_kind_name(CrashKind kind) {
    switch (kind) {
    case CrashKind::AccessViolation:
        return "ACCESS_VIOLATION:";
    case CrashKind::InPageError:
        return "IN_PAGE_ERROR:";
    case CrashKind::IntDivideByZero:
        return "INT_DIVIDE_BY_ZERO:";
    case CrashKind::StackOverflow:
        return "STACK_OVERFLOW:";
    }
    return "";
}

void crash_filter(CrashKind kind, uintptr_t address) {
    Log::write(0, 3, "%s", crash_kind_name(kind));
    // The whole address: on this platform it does not fit 32 bits.
    Log::write(0, 3, "\taddress %lX", static_cast<unsigned long>(address));
    STAGE::dump();
    dump_first_player("player_dump.log");
    Log::write(0, 3, "CRITICAL Dump finished.");
}
