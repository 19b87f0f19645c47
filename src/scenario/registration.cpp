#include "scenario/registration.h"

#include "scenario/players.h"
#include "scene/sx.h"

void register_scenario_classes() {
    // Stand-in: nothing of this folder is made by class code yet; Character, Biography and Improvement join
    // here as they are built.
    g_sound_listener_hook = player_listener;
}
