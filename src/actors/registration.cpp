#include "actors/registration.h"

#include "actors/bonus.h"
#include "actors/creature.h"
#include "actors/pc.h"
#include "core/class_codes.h"
#include "core/factory.h"
#include "physics/body.h"

void register_actors_classes() {
    // Floater, PC, Bonus and Weapon are stand-ins until the actors are built; Polypod, NPC, Human and
    // Flag join here as they are built.
    register_copyable_class<Creature>(CREATURE_CODE);
    register_copyable_class<Floater>(FLOATER_CODE);
    register_class<PC>(PC_CODE);
    register_copyable_class<Bonus>(BONUS_CODE);
    register_copyable_class<Weapon>(WEAPON_CODE);
    // A creature that lets go of what it holds cries out in its own voice.
    g_drop_hooks.voice_pitch = [](Body* b) { return static_cast<Creature*>(b)->m_tembr; };
    // A dropped item is known by its catalogue id; the mortar's ball is an item of type 0.
    g_drop_hooks.item_id = [](Body* b) { return static_cast<Bonus*>(b)->m_itemcode; };
    g_make_mortar_ball = []() -> Body* { return new Bonus(); };
}
