#include "actors/registration.h"

#include "actors/bonus.h"
#include "actors/creature.h"
#include "actors/improvement.h"
#include "actors/pc.h"
#include "actors/weapon.h"
#include "core/class_codes.h"
#include "core/factory.h"
#include "physics/replayer.h"

namespace {

bool flip_weapon(Body* weapon) {
    Weapon* w = as_weapon(weapon);
    return w && w->flip();
}

} // namespace

void register_actors_classes() {
    // Floater and PC are stand-ins until the machines are built; Polypod, NPC, Human and Flag join here
    // as they are built.
    register_copyable_class<Creature>(CREATURE_CODE);
    register_copyable_class<Floater>(FLOATER_CODE);
    register_class<PC>(PC_CODE);
    register_copyable_class<Bonus>(BONUS_CODE);
    register_copyable_class<Weapon>(WEAPON_CODE);
    register_copyable_class<Improvement>(IMPROVEMENT_CODE);
    g_weapon_flip = flip_weapon;
}
