#include "actors/registration.h"

#include "actors/bonus.h"
#include "actors/creature.h"
#include "actors/pc.h"
#include "core/class_codes.h"
#include "core/factory.h"

void register_actors_classes() {
    // Floater, PC, Bonus and Weapon are stand-ins until the actors are built; Polypod, NPC, Human and
    // Flag join here as they are built.
    register_copyable_class<Creature>(CREATURE_CODE);
    register_copyable_class<Floater>(FLOATER_CODE);
    register_class<PC>(PC_CODE);
    register_copyable_class<Bonus>(BONUS_CODE);
    register_copyable_class<Weapon>(WEAPON_CODE);
}
