// The game's crash filter: writes the fault, its address, the stage variables and the first
// player's machine into the logs before the process ends.
#pragma once

#include "platform/crash_handler.h"

#include <cstdint>

// The name written for a fault kind, e.g. "ACCESS_VIOLATION:".
const char* crash_kind_name(CrashKind kind);

// Writes the kind, "\taddress ...", the stage dump, "player_dump.log" when a player exists, and
// "CRITICAL Dump finished.".
void crash_filter(CrashKind kind, uintptr_t address);
