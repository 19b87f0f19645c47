#include "scenario/set_stone_stand_in.h"

#include "physics/body.h"

// Stand-in until the weapon's stone slot (Weapon::set_stone) lands: refuses every stone and frees it.
bool set_stone(Weapon*, Body* stone) {
    delete stone;
    return false;
}
