#include "ui/barks.h"

#include "actors/creature.h"
#include "scene/sound_levels.h"
#include "scene/sx.h"

void bark_attack(Body* body) {
    Creature* creature = as_creature(body);
    if (!creature || creature->m_voice.empty()) return;
    SX* sx = SX::instance();
    if (!sx) return;
    const std::string name = sx->pick_variant(creature->m_voice + "_attack_01");
    sx->play_at(4, name.c_str(), creature, creature->m_volume * 100, creature->m_tembr, nullptr, nullptr,
                &g_effect_volume, false, false);
}
