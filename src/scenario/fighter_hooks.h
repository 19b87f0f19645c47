// What the scenario's fight set-up needs of the application: building a profile's saved machine.
#pragma once

#include "core/hook_table.h"
#include "core/maths.h"

#include <string>

class Node;
class Profile;

// ---- scenario <- app: the players' machines ----
struct FighterHooks {
    // Builds the profile's saved machine at the position before the sibling, with its insignia and the
    // player number (0 none); the pilot, or null.
    Node* (*load_player)(const Vec2& position, Profile* profile, Node* sibling, bool insignia,
                         bool stage_factor, int number) = nullptr;
    // The file of one of the arenas, picked at random ("_multy" with several players).
    std::string (*random_arena_name)() = nullptr;
};
// clang-format off
#define FIGHTER_HOOK_ENTRIES(X) \
    X(load_player) X(random_arena_name)
// clang-format on
HOOK_TABLE_LISTS_EVERY_ENTRY(FighterHooks, FIGHTER_HOOK_ENTRIES);
extern FighterHooks g_fighter_hooks;
