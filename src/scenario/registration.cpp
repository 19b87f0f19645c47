#include "scenario/registration.h"

#include "actors/item_hooks.h"
#include "actors/pc.h"
#include "core/profile.h"
#include "physics/body.h"
#include "physics/body_hooks.h"
#include "scenario/arena.h"
#include "scenario/scenario_input.h"
#include "scenario/stage.h"

namespace {

// The gems set in a player's weapon go into the player's profile.
void note_stones(Body* machine, Body* weapon) {
    if (!is_a(machine, PC_CODE)) return;
    if (Profile* profile = static_cast<PC*>(machine)->m_profile) profile->note_stones(weapon);
}

} // namespace

void register_scenario_classes() {
    // Stand-in: nothing of this folder is made by class code yet.
    install_scenario_input_hooks();
    g_in_arena = is_in_arena;
    g_item_hooks.note_stones = note_stones;
    add_scenario_level_part();
}
