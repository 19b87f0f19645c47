#include "ui/barks.h"

#include "actors/barks.h"
#include "actors/creature.h"
#include "actors/engine_services.h"
#include "core/dialog_lines.h"
#include "core/players.h"
#include "physics/hooks.h"
#include "scene/sound_levels.h"
#include "scene/sx.h"
#include "ui/dialog_panel.h"
#include "ui/dm.h"
#include "ui/menus.h"
#include "ui/overlays.h"
#include "ui/replica.h"

#include <string>

namespace {

struct BarkRow {
    const char* suffix;
    float volume; // the factor; the "oh" bark takes the caller's
    bool flyers_only;
    bool said_when_above; // the line's chance test: r > 0.2, else r < 0.8
    const DialogLines& lines_other;
    const DialogLines& lines_friendly; // toward a creature the player's faction likes (50 and more)
};

namespace dl = dialog_lines;
const BarkRow BARKS[] = {
    {"_engage_01", 100, false, true, dl::BARK_ENGAGE, dl::BARK_ENGAGE},
    {"_attack_01", 100, false, true, dl::BARK_ENGAGE, dl::BARK_ATTACK_FRIENDLY},
    {"_ah_01", 100, false, true, dl::BARK_ENGAGE, dl::BARK_ATTACK_FRIENDLY},
    {"_oh_01", 0, false, false, dl::BARK_OH, dl::BARK_OH_FRIENDLY},
    {"_ha_01", 75, false, false, dl::BARK_HA, dl::BARK_HA_FRIENDLY},
    {"_hey_01", 60, true, false, dl::BARK_HEY, dl::BARK_HEY_FRIENDLY},
};

// True while some player flies a machine: one neither frozen by a cut-scene or the shop nor flown by the
// scene's script.
bool player_flies() {
    for (const PlayerRow& row : g_players)
        if (Creature* c = as_creature(row.m_creature.get()); c && !c->input_lock && !c->m_ai) return true;
    return false;
}

// Machines keep quiet while the game stops for the player: under the glass overlay (captions and fades),
// and while the dialog panel frames a cut-scene, a conversation, a menu or the shop. A letterbox left up
// through a fight that a player flies does not silence it.
bool barks_silenced() {
    if (glass_overlay_shown()) return true;
    if (!dialog_panel_first_piece()) return false;
    return g_menu_mode || !g_dialog_queue.empty() || !player_flies();
}

} // namespace

void bark_creature(Body* creature, int kind, float volume) {
    if (!creature || kind < BARK_ENGAGE || kind > BARK_HEY) return;
    if (barks_silenced()) return;
    const BarkRow& row = BARKS[kind];
    const bool flyer = is_a(creature, FLOATER_CODE);
    if (row.flyers_only && !flyer) return;
    if (Creature* c = as_creature(creature)) {
        if (c->m_voice.empty()) return;
        if (SX* sx = SX::instance()) {
            const std::string name = sx->pick_variant(c->m_voice + row.suffix);
            const float factor = kind == BARK_OH ? volume : row.volume;
            sx->play_at(4, name.c_str(), c, c->m_volume * factor, c->m_tembr, nullptr, nullptr,
                        &g_effect_volume, false, false);
        }
        if (c->m_type & 0x100) return;
    }
    if (!flyer && !is_a(creature, HUMAN_CODE)) return;
    const float r = random_float(0, 1);
    if (row.said_when_above ? !(r > 0.2f) : !(r < 0.8f)) return;
    const bool friendly = faction_relation_clamped(7, creature->m_belongs) >= 50;
    const DialogLines& entry = friendly ? row.lines_friendly : row.lines_other;
    DM* dm = DM::instance();
    Dialog* lines = dm ? dm->get_dialog(entry.dialog) : nullptr;
    if (!lines) return;
    const int n = entry.line(random_int(0, entry.end - entry.first - 1));
    if (!g_speech_bubble.get()) lines->say_line(creature, n);
}
