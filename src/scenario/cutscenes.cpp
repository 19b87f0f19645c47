/*
 * Runs the staged moments around a fight, mostly as small steps that the caller repeats each
 * frame. Freezing marks the players' machines with the AI flag, and releasing reads that same flag
 * to tell which of them still need giving back. The victory sound, the boss's bar and the booth
 * keep their progress in shared globals. The bar and the booth look their pieces up afresh on each
 * call, so a piece that has gone ends or skips the step. The caption helpers hang a flower decor
 * on the overlay's box and drop rose particles over it.
 */
#include "scenario/cutscenes.h"

#include "actors/creature.h"
#include "actors/floater.h"
#include "core/config.h"
#include "core/kernel.h"
#include "core/players.h"
#include "physics/body.h"
#include "physics/physics_world.h"
#include "physics/body_random.h"
#include "physics/scene_access.h"
#include "physics/spa_decor.h"
#include "scenario/arena.h"
#include "scenario/stage.h"
#include "scene/camera.h"
#include "scene/sky.h"
#include "scene/sound_levels.h"
#include "scene/sx.h"
#include "ui/barometer.h"
#include "ui/commentator.h"
#include "ui/dialog_panel.h"
#include "ui/hud.h"
#include "ui/menus.h"
#include "ui/overlays.h"
#include "ui/replica.h"
#include "ui/screen_pieces.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float VICTORY_DIM = 0.2f;   // the share of each setting the sound dims to
constexpr float VICTORY_FADE = 2.0f;  // per second of real time
constexpr float HP_BAR_SLIDE = 50.0f; // units a second of real time
constexpr float HP_BAR_FOLLOW = 0.5f; // of the bar a second of real time
constexpr float SCREEN_H = 600.0f;

// The result can be null for a row without a creature, so callers test it before use.
Creature* player_machine(const PlayerRow& row) {
    return as_creature(row.m_creature.get());
}

// Opens the gripper of a machine that holds something.
void open_grip(Creature* c) {
    // The type code is what makes the static_cast below valid; other kinds of creature are left as
    // they are.
    if (!is_a(c, FLOATER_CODE)) return;
    Floater* f = static_cast<Floater*>(c);
    if (f->m_grip) f->set_grip(false, false, false);
}

// Moves v toward the target at the rate; true once it is there.
bool slide_y(Body* b, float target, float step) {
    float& y = b->position().y;
    // Within one unit the body snaps to the target, so the exact height is reached and later calls
    // go on answering true.
    if (std::fabs(target - y) <= 1) {
        y = target;
        // The old position moves along with the new one, so the slide leaves no difference between
        // the two that would count as speed.
        b->old_position().y = y;
        return true;
    }
    y += target > y ? std::min(step, target - y) : -std::min(step, y - target);
    b->old_position().y = y;
    return false;
}

} // namespace

void freeze_players(float panel_size, bool show_panel) {
    for (const PlayerRow& row : g_players) {
        Creature* c = player_machine(row);
        if (!c) continue;
        c->input_lock = 1;
        // release_players reads this flag to recognise a frozen machine.
        c->m_ai = true;
        open_grip(c);
        c->m_energy = 0;
        for (Node* n : c->m_children)
            if (Body* b = as_body(n)) b->m_energy = 0;
    }
    clear_hud();
    if (show_panel) show_dialog_panel(panel_size, false, 1.0f, "decor_strip_01", nullptr);
}

void release_players(bool close_panel) {
    // The watch list is emptied first because the loop below adds every player's machine again.
    camera_clear_watch();
    int players = 0;
    // The machines are counted before the loop so that each panel gets the same scale.
    for (const PlayerRow& row : g_players)
        if (player_machine(row)) ++players;
    const float hud_scale = players > 1 ? 0.75f : 1.0f;
    for (const PlayerRow& row : g_players) {
        Creature* c = player_machine(row);
        if (!c) continue;
        // Only the first call after a freeze passes here. Later calls just renew the camera watch,
        // so a call on every frame does not add a new panel each time.
        if (c->m_ai) {
            c->m_layer = 3;
            c->m_ai = false;
            c->input_lock = 0;
            c->wake(false);
            c->m_fDensity2 = c->m_fDensity;
            open_grip(c);
            add_barometer(c, hud_scale);
        }
        camera_watch(c);
    }
    if (close_panel) kill_dialog_panel();
    // The scenes let the players go again on every frame of a fight, and go on under a pause: the
    // pointer of the quit menu or of the help, which holds the game, is theirs and stays.
    if (g_cursor_name != "QUIT" && g_cursor_name != "HELP") clear_cursor(nullptr);
}

bool victory_step() {
    int& state = g_scenario_level.victory_state;
    float& slot = g_scenario_level.victory_slot;
    switch (state) {
    case 0: {
        SX* sx = SX::instance();
        const float report = sx ? sx->play_at(1, "victory_harp", g_sg ? g_sg->world() : nullptr, 100, 1,
                                              &slot, nullptr, &g_effect_volume, false, false)
                                : -1.0f;
        // A negative report means the harp did not start. The slot then stays negative and state 1
        // moves on at its next call instead of waiting for a sound.
        slot = report >= 0 ? 1.5f : report;
        state = 1;
        return false;
    }
    case 1:
        if (slot < 0) state = 2;
        // The floor is a fifth of the setting: from a volume of 1 the sound reaches 0.2 after 0.4
        // seconds.
        g_effect_volume = std::max(g_effect_volume - VICTORY_FADE * g_real_dt, VICTORY_DIM * SFX_VOLUME);
        g_music_volume = std::max(g_music_volume - VICTORY_FADE * g_real_dt, VICTORY_DIM * SFX_VOLUME_MUSIC);
        return false;
    case 2:
        if (g_effect_volume == SFX_VOLUME && g_music_volume == SFX_VOLUME_MUSIC) {
            state = 3;
            return false;
        }
        approach_up(g_effect_volume, SFX_VOLUME, 1, g_game_dt);
        approach_up(g_music_volume, SFX_VOLUME_MUSIC, 1, g_game_dt);
        return false;
    // State 3 is kept, so further calls answer true until the state is set back from elsewhere.
    default:
        return true;
    }
}

bool update_extra_hp_bar() {
    Body* watched = live_piece(g_extra_hp_bar[0]);
    Body* first = live_piece(g_extra_hp_bar[1]);
    Body* second = live_piece(g_extra_hp_bar[2]);
    Body* third = live_piece(g_extra_hp_bar[3]);
    // The bar is kept whole or not at all: one lost piece, or the loss of the watched body,
    // removes the rest.
    if (!watched || !first || !second || !third) {
        kill_extra_hp_bar();
        return true;
    }
    float& last = g_extra_hp_shown[0];
    float& previous = g_extra_hp_shown[1];
    float& target = g_extra_hp_shown[2];
    float& shown = g_extra_hp_shown[3];
    const float h = watched->health_fraction(watched->health);
    // A change restarts the slide from the health known before it. From 0.8 to 0.5 the bar shows
    // 0.8 and then shrinks by 0.5 a second, taking 0.6 seconds. The raw value is kept in `last`,
    // so a negative health does not count as new on every call.
    if (h != last) {
        target = std::max(h, 0.0f);
        shown = last;
        previous = std::max(last, 0.0f);
        last = h;
    }
    second->m_scale_x = shown;
    const float step = HP_BAR_SLIDE * g_real_dt;
    // Screen heights are measured from the middle, so 50 below the top edge is 50 - 300 = -250.
    const float top = 50 - SCREEN_H / 2;
    // Until both pieces are in place the function leaves early, and the shown health does not
    // move.
    if (!slide_y(first, top, step)) return false;
    // The gauge settles just under the bar, where its builder put it.
    if (!slide_y(third, first->position().y + 54, step)) return false;
    const float d = target - shown;
    if (std::fabs(d) <= 0.01f)
        shown = target;
    else
        shown += d > 0 ? std::min(HP_BAR_FOLLOW * g_real_dt, d) : -std::min(HP_BAR_FOLLOW * g_real_dt, -d);
    return false;
}

bool booth_follow(const Vec2& point) {
    Body* booth = live_piece(g_commentator_booth);
    Body* anchor = live_piece(g_booth_anchor);
    Body* side = live_piece(g_booth_backdrop);
    Body* doors = live_piece(g_booth_doors);
    if (!booth || !anchor || !side || !doors) return false;
    const Vec2 target(point.x, point.y - 250);
    const Vec2 d = target - anchor->position();
    // Exact lengths: the anchor starts with steps far below the length table's grain.
    const float distance = std::hypot(d.x, d.y);
    if (distance > 1) {
        // The last step must be measured before the old position is overwritten below.
        const Vec2 last = anchor->position() - anchor->old_position();
        const float last_step = std::hypot(last.x, last.y);
        // The first bound lets the anchor gather speed slowly, the second slows it near the goal.
        // With 300 to go and frames of 0.02 s, the steps from rest are 0.01, 0.02 and so on, never
        // above 6.
        const float step = std::min(last_step + 0.5f * g_real_dt, distance * g_real_dt);
        anchor->old_position() = anchor->position();
        anchor->position() = anchor->position() + d.scaled(step / distance);
    } else {
        // Levelling the two positions clears the speed, so the next move starts gently again.
        anchor->old_position() = anchor->position();
    }
    Body* bubble = live_piece(g_commentator_line);
    if (g_booth_doors_open && !bubble) {
        doors->m_animation_speed = -15;
        g_booth_doors_open = false;
    } else if (!g_booth_doors_open && bubble) {
        doors->m_animation_speed = 15;
        g_booth_doors_open = true;
    }
    for (Body* b : {side, doors}) {
        b->position() = booth->position();
        b->old_position() = booth->old_position();
        b->angle() = booth->angle();
    }
    // Scaling by the mass gives the same sway whatever the booth weighs.
    booth->add_force(g_camera_motion.scaled(7 * booth->m_mass));
    if (booth->position().y < anchor->position().y + 235) booth->position().y = anchor->position().y + 235;
    if (bubble) {
        bubble->position() = booth->position();
        bubble->old_position() = booth->old_position();
        bubble->angle() = booth->angle();
    }
    return false;
}

void kill_outside_box(const Vec2& high, const Vec2& low, float margin) {
    // The bodies are gathered first and removed afterwards, so that a removal cannot disturb the
    // array being walked.
    std::vector<Body*> outside;
    for (int i = 0; i < g_physics_world.m_body_count; ++i) {
        Body* b = g_physics_world.m_bodies[i];
        if (!b || !b->is_active() || b->m_layer == 0 || b->m_owner.get() || b->m_fDensity == 0) continue;
        const Vec2& p = b->position();
        // A body goes only when it is wholly past the grown edge: with a bound of 800, a margin of
        // 100 and a radius of 20 it must be beyond 920.
        const float r = b->mesh_radius() + margin;
        if ((high.x != 0 && p.x > high.x + r) || (high.y != 0 && p.y > high.y + r) ||
            (low.x != 0 && p.x < low.x - r) || (low.y != 0 && p.y < low.y - r))
            outside.push_back(b);
    }
    for (Body* b : outside) sg_kill(b);
}

void make_caption_decor(Link& kept, int kind) {
    Node* box = g_glass_overlay[1].get();
    if (!box) return;
    SpaDecor* decor = new SpaDecor();
    // A decor that could not be inserted is still owned here, so it is deleted and `kept` stays
    // unchanged.
    if (!sg_insert(decor, box, false)) {
        delete decor;
        return;
    }
    decor->setup(kind, 6, 1.0f, Vec2(0, 0), Vec2(400, 300), Vec2(-400, -300));
    decor->m_ambient = -0.5f;
    decor->m_gui = true;
    kept.set(decor);
}

void rose_shower(const Link& decor, float chance) {
    Body* body = as_body(decor.get());
    // The draw is made once a call, so the number of showers depends on the frame rate: about six
    // a second at 60 frames and a chance of 0.1.
    if (!body || random_float(0, 1) >= chance) return;
    const float w = 800, h = 600;
    body->add_fx({.path = "Media/Particles/roses_dance.psi",
                  .sprite = "rose",
                  .position = Vec2(random_float(-w / 2, w / 2), -h / 2),
                  .count = 6,
                  .lifetime = 0.1f,
                  .color = 0xFFFFFFFFu,
                  .life_max = 20,
                  .life_min = 20});
}
