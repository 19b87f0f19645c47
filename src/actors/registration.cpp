#include "actors/registration.h"

#include "actors/character.h"
#include "actors/creature.h"
#include "core/class_codes.h"
#include "core/factory.h"
#include "physics/body.h"

void register_actors_classes() {
    // Polypod, Floater, PC, NPC, Human, Bonus, Weapon and Flag join here as they are built.
    register_copyable_class<Creature>(CREATURE_CODE);
    register_class<Character>(CHARACTER_CODE);
    register_class<Biography>(BIOGRAPHY_CODE);
    // A creature that lets go of what it holds cries out in its own voice.
    g_drop_hooks.voice_pitch = [](Body* b) { return static_cast<Creature*>(b)->m_tembr; };
}
