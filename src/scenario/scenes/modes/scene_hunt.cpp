#include "actors/creature.h"
#include "actors/npc.h"
#include "actors/pc.h"
#include "actors/polypod.h"
#include "content/bosses.h"
#include "content/creatures.h"
#include "core/class_codes.h"
#include "core/dialog_lines.h"
#include "core/kernel.h"
#include "core/language.h"
#include "core/players.h"
#include "core/pm.h"
#include "core/profile.h"
#include "core/script_id.h"
#include "core/stage.h"
#include "physics/body.h"
#include "physics/body_random.h"
#include "physics/scene_access.h"
#include "scenario/arena.h"
#include "scenario/create_player.h"
#include "scenario/crowd.h"
#include "scenario/cutscenes.h"
#include "scenario/enemy_spawners.h"
#include "scenario/fight_steps.h"
#include "scenario/fighter_hooks.h"
#include "scenario/game_task.h"
#include "scenario/hunt.h"
#include "scenario/orders.h"
#include "scenario/score_screen.h"
#include "scenario/script_dialogs.h"
#include "scenario/transition_steps.h"
#include "scene/sg.h"
#include "scene/sky.h"
#include "scene/sound_levels.h"
#include "scene/sx.h"
#include "ui/dialog_panel.h"
#include "ui/dm.h"
#include "ui/hud.h"
#include "ui/overlays.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr int64_t GROUND_ANCHORS[] = {0x607C436C, int64_t(0xB0E9AC15CFB46E5Dull),
                                      int64_t(0xB4E911733A8C08A6ull)};
constexpr int64_t SPAWN_SPOTS[] = {0x6A1B4FC54B95ADE1,
                                   0x08EC0B08149731E5,
                                   int64_t(0xB5C65BCC55F1C495ull),
                                   int64_t(0x8E2CC91022C04157ull),
                                   int64_t(0xFFFFFFFFFE7A11FB),
                                   int64_t(0xFFFFFFFFDF14D756)};
constexpr int64_t KEEP_ANCHORS[] = {int64_t(0xFFFFFFFFB7AA63C6), int64_t(0xFFFFFFFFFE7A11FB)};
constexpr int64_t BOSS_SPOT = 0x35281683;
constexpr int MAX_CREATURES = 5;
// Strays this far beyond the arena are taken out of the hunt.
constexpr float STRAY_MARGIN = 800.0f;

Node* anchor(size_t i) {
    return i < LIST9.size() ? LIST9[i].get() : nullptr;
}

// The place of fighter i of the ring around the point: 100 away, the ring split evenly.
Vec2 ring_place(const Vec2& centre, int i) {
    Vec2 d(100, 0);
    d.rotate(2.0f * float(M_PI) * float(i) / float(std::max(INT3, 1)));
    return centre + d;
}

void add_ally(int i) {
    NPC* ally = spawn_arena_opponent(ring_place(link_position(LIST9[0]), i), 1, LINK11.get(), 2);
    if (!ally) return;
    LIST6.emplace_back(ally);
    ally->m_belongs = 2;
}

// The home markers and the fighters on their rings: the players first, then allies up to INT3.
void line_up() {
    const int players = active_player_count();
    INT3 = players > 1 ? players : 3;
    PM* pm = PM::instance();
    const Vec2 homes = link_position(LIST9[1]);
    for (int i = 0; i < INT3; ++i) {
        Body* marker = new Body();
        const Vec2 h = ring_place(homes, i);
        marker->set_shape(h.x, h.y, 10, 10, 0, 0, -1);
        marker->m_layer = 0;
        if (sg_add(marker, 0))
            LIST13.emplace_back(marker);
        else
            delete marker;

        const Vec2 p = ring_place(link_position(LIST9[0]), i);
        if (i < players) {
            Profile* profile = pm ? pm->get_profile(i) : nullptr;
            Node* made = g_fighter_hooks.load_player
                             ? g_fighter_hooks.load_player(p, profile, LINK11.get(), true, false,
                                                           int(g_players.size()) + 1)
                             : nullptr;
            // A profile without a saved machine flies a fresh one.
            if (!made && profile)
                made = Create_player(p, profile, 200, 0, 0, LINK11.get(), 1, 0, int(g_players.size()) + 1);
            if (!made) continue;
            LIST6.emplace_back(made);
            if (is_a(made, PC_CODE))
                g_players.push_back(PlayerRow{Link(made)});
            else if (Body* b = as_body(made))
                b->m_belongs = 2;
        } else {
            add_ally(i);
        }
    }
    INT5 = 0;
    for (int i = 0; i < players; ++i)
        if (Profile* profile = pm ? pm->get_profile(i) : nullptr) INT5 = std::max(INT5, profile->m_huntday);
    show_dialog_panel(0.6f, false, 1.0f, "decor_strip_01", nullptr);
    if (Profile* first = pm ? pm->get_profile(0) : nullptr) first->start_stage();
    LEVEL_INIT = true;
}

void freeze(float size) {
    freeze_players(size, true);
}
void release() {
    release_players(true);
}

// The question is asked again after each round: back to its first line, or its lines would stand passed
// with no answer and the next round's question would never be asked.
void rewind_question() {
    DM* dm = DM::instance();
    if (Dialog* d = dm ? dm->get_dialog(151) : nullptr) {
        d->m_play_state = 0;
        d->m_result = 0;
        d->m_line = 0;
    }
}

// ---- scene 112 ----

void build_ground() {
    for (int64_t id : GROUND_ANCHORS) LIST9.emplace_back(sg_find(id));
    for (int64_t id : SPAWN_SPOTS) LIST8.emplace_back(sg_find(id));
    g_camera = link_position(LIST9[0]);
    line_up();
}

void spawn_creature() {
    if (INT1 >= int(LIST8.size())) INT1 = 0;
    if (LIST8.empty()) return;
    const Vec2 spot = link_position(LIST8[size_t(INT1)]);
    INT1 += 1;
    const HuntCreature kind = hunt_creature_of(random_float(0, hunt_draw_top(INT4)));
    Node* made = nullptr;
    switch (kind) {
    case HuntCreature::big_sophit:
        // The biggest always comes from the first spot, the one with room for it.
        made = make_sophit(link_position(LIST8[0]), random_float(0.65f, 0.75f), 2.0f, 1.0f, 1.0f, 1.0f);
        break;
    case HuntCreature::armored_worm:
        made = make_armored_worm(spot, random_float(0.5f, 0.65f), 1.1f, 1.75f);
        break;
    case HuntCreature::mid_sophit:
        made = make_sophit(spot, random_float(0.3f, 0.5f), 0.75f, 1.0f, 1.0f, 1.0f);
        break;
    case HuntCreature::small_sophit:
        made = make_sophit(spot, random_float(0.25f, 0.4f), 0.5f, 1.0f, 1.0f, 1.0f);
        break;
    case HuntCreature::fury3:
        made = make_fury3(spot, random_float(0.75f, 1.0f));
        break;
    case HuntCreature::fury:
        made = make_fury(spot, random_float(0.6f, 1.0f));
        break;
    case HuntCreature::fury2:
        made = make_fury2(spot, random_float(0.5f, 0.8f));
        break;
    case HuntCreature::worm:
        made = make_worm(spot, random_float(0.4f, 0.65f), 1.2f, 1.0f, nullptr);
        break;
    }
    if (made) LIST5.emplace_back(made);
    FLOAT2 = hunt_creature_delay(kind);
}

bool stray(Node* node) {
    Body* b = as_body(node);
    if (!b) return false;
    Vec2 p(0, 0);
    b->local_to_world(p);
    const float hight_x = g_arena_bounds[0], hight_y = g_arena_bounds[1];
    const float low_x = g_arena_bounds[2], low_y = g_arena_bounds[3];
    return p.y > hight_y + STRAY_MARGIN || p.y < low_y - STRAY_MARGIN || p.x > hight_x + STRAY_MARGIN ||
           p.x < low_x - STRAY_MARGIN;
}

void round_frame(Script_ID& r) {
    // Fighters sinking toward the bottom are pulled back to their home places, harder the lower they are.
    for (size_t i = 0; i < LIST6.size(); ++i) {
        Body* fighter = as_body(LIST6[i].get());
        if (!fighter || i >= LIST13.size()) continue;
        Vec2 p(0, 0);
        fighter->local_to_world(p);
        float d = g_arena_bounds[1] - p.y;
        if (d == 0) d = 1;
        const float v = std::clamp(40000.0f / d, 0.0f, 1000.0f);
        if (v > 10) order_approach(LIST6[i], LIST13[i], 30, v, nullptr);
    }
    if (show_meter(FLOAT3, "monometer_grim")) r.m_step += 1;
    if (FLOAT2 > 0) {
        FLOAT2 -= hunt_spawn_pace(INT5, INT4) * g_game_dt;
    } else if (LIST5.size() < size_t(MAX_CREATURES)) {
        spawn_creature();
    }
    for (std::vector<Link>* list : {&LIST5, &LIST6})
        for (Link& l : *list)
            if (stray(l.get())) sg_kill(l.get());
    prune_wave_all(LIST5, LIST6, false, 100, false);
    if (g_players.empty()) r.m_step = 8;
}

void question(Script_ID& r) {
    group_approach(LIST5, g_players.empty() ? Link() : g_players.front().m_creature, -600, 10000, nullptr);
    groups_pair_approach(LIST6, LIST13, 50, 100, nullptr);
    if (LIST6.empty()) return;
    Body* s = as_body(LIST6.back().get());
    if (!s) return;
    if (s->is_critically_shocked()) s = as_body(player_creature());
    if (!s || !is_in_arena(s, false)) return;
    const int a = ask_dialog_on(151, s, 1, 2, true);
    if (a == 2) {
        if (INT4 >= 3) {
            r.m_step += 1;
        } else {
            release();
            INT4 += 1;
            FLOAT3 = hunt_quota(INT4, INT5);
            r.m_step = 3;
        }
    } else if (a == 4) {
        r.m_step = 7;
    }
    if (a == 2 || a == 4) rewind_question();
}

void ground_step(Script_ID& r) {
    switch (r.m_step) {
    case 0:
        if (STAGE_CAPTION.empty()) {
            STAGE_CAPTION = dialog_text(dialog_lines::HUNT_CAPTION, 0) + "@10";
            digits_markup(STAGE_CAPTION, INT5);
            STAGE_CAPTION += "{" + localized_name("sprite=ziber_grim") + "}";
        }
        if (overlay_text_step(STAGE_CAPTION.c_str(), 3.0f, "black", true)) r.m_step = 1;
        play_dialog_at(46, Vec2(320, 240), 0, -1, 1, 0, 0, 0);
        break;
    case 1:
        release();
        start_crowd(0);
        r.m_step = 2;
        break;
    case 2:
        groups_pair_approach(LIST6, LIST13, 50, 5, nullptr);
        if (g_camera.y > 420) {
            g_arena_bounds[0] = 1750;
            g_arena_bounds[1] = 1637;
            g_arena_bounds[2] = 60;
            g_arena_bounds[3] = 320;
            for (std::vector<Link>* list : {&LIST6, &LIST5})
                for (Link& l : *list)
                    if (Creature* c = as_creature(l.get())) c->arena_flag = false;
            INT4 = 1;
            FLOAT3 = hunt_quota(1, INT5);
            r.m_step = 3;
        }
        break;
    case 3:
        round_frame(r);
        break;
    case 4:
        for (int n = int(LIST6.size()); n < INT3; ++n) add_ally(n);
        freeze(0.85f);
        r.m_step = 5;
        break;
    case 5:
        question(r);
        break;
    case 6:
        group_approach(LIST6, LIST9[2], 50, 1000, nullptr);
        if (overlay_fade_step(3.0f, "black")) {
            MODE_ROUND = 1;
            KEEP_STAGE_SCORE = true;
            set_level_to_load("GRIM_keep.seria");
        }
        break;
    case 7:
        group_approach(LIST6, LIST9[0], 50, 1000, nullptr);
        if (active_player_count() > 1) {
            r.m_step = 8;
        } else if (score_it(nullptr, 5.0f)) {
            set_level_to_load("MENUE.seria");
        }
        break;
    case 8:
        if (overlay_fade_step(3.0f, "black")) set_level_to_load("MENUE.seria");
        break;
    default:
        break;
    }
}

// ---- scene 114 ----

bool build_keep() {
    const int round = MODE_ROUND;
    MODE_ROUND = 0;
    if (round == 0) return false;
    for (int64_t id : KEEP_ANCHORS) LIST9.emplace_back(sg_find(id));
    g_camera = link_position(LIST9[0]);
    line_up();
    return true;
}

void wake_boss() {
    LIST8.emplace_back(sg_find(BOSS_SPOT));
    if (Node* boss = make_polyp_boss(as_body(LIST8[0].get()), 1, nullptr, 2.0f + 0.15f * float(INT5), 1.0f))
        LIST5.emplace_back(boss);
    release();
    start_crowd(0);
    if (SX* sx = SX::instance())
        sx->play_at(1, "worm_attack_03", g_sg ? g_sg->world() : nullptr, 100, 0.4f, nullptr, nullptr,
                    &g_effect_volume, false, false);
    g_excitement = 100;
}

void keep_step(Script_ID& r) {
    switch (r.m_step) {
    case 0:
        // The players come in held; the boss wakes only once the first has flown off, so they fly free
        // once the caption has passed.
        if (overlay_text_step("", 3.0f, "black", false)) {
            release();
            r.m_step = 1;
        }
        break;
    case 1:
        groups_pair_approach(LIST6, LIST13, 50, 5, nullptr);
        if (creature_distance(player_creature(), anchor(0)) > 700) {
            wake_boss();
            r.m_step = 2;
        }
        break;
    case 2:
        groups_pair_approach(LIST6, LIST13, 50, 5, nullptr);
        if (!prune_wave_all(LIST5, LIST6, false, 100, false)) {
            FLOAT3 = 15;
            Body* second = LIST6.size() > 1 ? as_body(LIST6[1].get()) : nullptr;
            INT4 = second && second->m_shock == 0 ? 1 : 0;
            CROWD_STARTED = 0;
            r.m_step = 3;
        }
        break;
    case 3:
        show_big_letters(dialog_text(dialog_lines::VICTORY_LETTERS, 0), Vec2(0, 0), 4.5f, true);
        victory_step();
        groups_pair_approach(LIST6, LIST13, 50, 5, nullptr);
        if (FLOAT3 > 0) {
            FLOAT3 -= g_game_dt;
            break;
        }
        freeze(0.6f);
        if (INT4 == 0 ||
            play_dialog_on(152, LIST6.size() > 1 ? LIST6[1].get() : nullptr, 0, -1, true, 0, 0, 0))
            r.m_step = 4;
        break;
    case 4:
        INT5 = hunt_day_won(INT5);
        r.m_step = 5;
        break;
    case 5: {
        group_approach(LIST6, LIST9[0], 50, 100000, nullptr);
        const bool done =
            active_player_count() == 1 ? score_it(nullptr, 5.0f) : overlay_fade_step(3.0f, "black");
        if (done) set_level_to_load("MENUE.seria");
        break;
    }
    default:
        break;
    }
}

} // namespace

void scene_hunt(Script_ID& record) {
    if (!LEVEL_INIT) build_ground();
    confine_fighters(LIST6, true);
    crowd_rhythm(g_excitement);
    if (record.m_state == 0) ground_step(record);
}

void scene_hunt_keep(Script_ID& record) {
    if (!LEVEL_INIT && !build_keep()) {
        // Only the hunting ground's way in leads here; any other load goes back to the menu.
        set_level_to_load("MENUE.seria");
        return;
    }
    confine_fighters(LIST6, true);
    crowd_rhythm(g_excitement);
    if (record.m_state == 0) keep_step(record);
}
