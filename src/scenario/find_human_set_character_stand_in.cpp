#include "scenario/find_human_set_character_stand_in.h"

#include "actors/human.h"
#include "physics/scene_access.h"

// Stand-in until the announcer and small pieces land.
Human* find_human_set_character(int64_t id, int) {
    return dynamic_cast<Human*>(sg_find(id));
}
