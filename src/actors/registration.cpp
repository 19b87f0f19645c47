#include "actors/registration.h"

void register_actors_classes() {
    // Stand-in: nothing of this folder is made by class code yet; Creature, Polypod, Floater, PC, NPC, Human,
    // Bonus, Weapon and Flag join here as they are built.
}
