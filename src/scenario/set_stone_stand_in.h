// Setting a stone into a weapon's slot.
#pragma once

class Body;
class Weapon;

// Stand-in until the weapon's stone slot (Weapon::set_stone) lands: refuses every stone and frees it.
bool set_stone(Weapon* weapon, Body* stone);
