#include "scenario/registration.h"

#include "actors/ai_scratch.h"
#include "scenario/arena.h"

void register_scenario_classes() {
    // Stand-in: nothing of this folder is made by class code yet; Improvement joins here as it is built.
    g_in_arena = is_in_arena;
}
