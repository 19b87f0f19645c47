#include "actors/npc.h"
#include "actors/pc.h"
#include "actors/weapon.h"
#include "content/bonus_catalogue.h"
#include "content/rewards.h"
#include "content/spawners.h"
#include "core/config.h"
#include "core/dialog_lines.h"
#include "core/kernel.h"
#include "core/pm.h"
#include "core/profile.h"
#include "core/script_id.h"
#include "physics/scene_access.h"
#include "scenario/arena.h"
#include "scenario/crowd.h"
#include "scenario/cutscenes.h"
#include "scenario/enemy_spawners.h"
#include "scenario/exit_to_menu.h"
#include "scenario/fighter_hooks.h"
#include "scenario/game_task.h"
#include "scenario/line_up.h"
#include "scenario/orders.h"
#include "scenario/scenes.h"
#include "scenario/score_screen.h"
#include "scenario/script_dialogs.h"
#include "scenario/stage.h"
#include "scenario/transition_steps.h"
#include "scene/camera.h"
#include "scene/sky.h"
#include "ui/dialog_panel.h"
#include "ui/hud.h"

// The main road's first fight: two grunts, then the champion whose blade carries a stone, then twenty
// seconds to pick up the spoils before the stage is scored and the game goes back to the menu.
namespace {

constexpr int64_t START = int64_t(0xFFFFFFFF998D4184);
constexpr int64_t FIRST_GRUNT = 0x44C02EA9;
constexpr int64_t SECOND_GRUNT = int64_t(0xFFFFFFFF9C1AFC5E);
constexpr int64_t CHAMPION_SPOT = int64_t(0xFFFFFFFF96919834);
constexpr int CHAMPION_CHARACTER = 20;
constexpr int CHAMPION_STONE = 29;
constexpr uint32_t CLOCK_COLOUR = 0xFF18347C;
// The gold blade, weapon 238: its bit in the weapon lock.
constexpr uint64_t GOLD_BLADE_BIT = uint64_t(1) << (238 - 198);

Profile* first_profile() {
    PM* pm = PM::instance();
    return pm ? pm->get_profile(0) : nullptr;
}

Link first_player() {
    return g_players.empty() ? Link() : g_players.front().m_creature;
}

void build(Script_ID& r) {
    for (int64_t id : {START, FIRST_GRUNT, SECOND_GRUNT}) LIST8.emplace_back(sg_find(id));
    LIST14.emplace_back(sg_find(CHAMPION_SPOT));
    LIST9.emplace_back(sg_find(CHAMPION_SPOT));
    INT2 = r.m_state;
    const Vec2 start = link_position(LIST8[0]);
    if (INT2 == 0) {
        line_up_fighters(as_body(LIST8[0].get()), 200, nullptr, true, false, 0, 1, 0, 7, 0, 0, 0,
                         "copter_grunt", true);
    } else {
        Node* player = g_fighter_hooks.load_player
                           ? g_fighter_hooks.load_player(start, first_profile(), nullptr, true, true, 1)
                           : nullptr;
        if (player) g_players.push_back(PlayerRow{Link(player)});
        show_dialog_panel(0.6f, false, 1.0f, "decor_strip_01", nullptr);
    }
    g_camera = start;
    start_crowd(0);
    if (Profile* p = first_profile()) p->start_stage();
    LEVEL_INIT = true;
}

void release() {
    release_players(true);
}
void freeze() {
    freeze_players(0.6f, true);
}

void grunts(Script_ID& r) {
    if (INT1 == 0) {
        for (size_t spot : {1, 2})
            if (NPC* grunt = spawn_grunt(link_position(LIST8[spot]), 3, 5, nullptr, true))
                LIST5.emplace_back(grunt);
        INT1 = 1;
    } else if (play_dialog_at(100, Vec2(0, -100), 3, 12, 0, 20, 4, 0)) {
        release();
        if (!prune_wave(LIST5, first_player(), true, 100, false)) {
            r.m_step += 1;
            freeze();
            INT1 = 0;
        }
    }
    // Each grunt keeps to its spot.
    if (LIST5.size() > 0) order_approach(LIST5[0], LIST8[1], 30, 5, nullptr);
    if (LIST5.size() > 1) order_approach(LIST5[1], LIST8[2], 30, 5, nullptr);
}

void champion(Script_ID& r) {
    if (INT1 == 0) {
        PM* pm = PM::instance();
        NPC* champ =
            spawn_character(link_position(LIST9[0]), pm ? pm->find_character(CHAMPION_CHARACTER) : nullptr,
                            true, nullptr, true);
        if (champ) {
            Weapon* blade =
                champ->m_weapons.empty() ? nullptr : dynamic_cast<Weapon*>(champ->m_weapons.back().get());
            if (blade) {
                Body* stone = create_bonus(Vec2(0, 0), CHAMPION_STONE);
                if (!blade->set_stone(as_bonus(stone))) delete stone; // a stone nobody holds
            }
            LINK12.set(blade);
            LIST5.emplace_back(champ);
            INT1 = 1;
        }
    } else if (play_dialog_on(100, LIST5.empty() ? nullptr : LIST5[0].get(), 13, 16, true, 0, 0, 0)) {
        release();
        if (!prune_wave(LIST5, first_player(), true, 100, false)) {
            r.m_step += 1;
            INT1 = 0;
            crowd_cheer(1.0f);
            // The champion's blade lights up for the winner to take.
            if (Body* blade = as_body(LINK12.get())) blade->m_brightness = 4000;
        }
    }
    group_approach(LIST5, LIST8[1], 30, 5, nullptr);
}

void reward() {
    Profile* p = first_profile();
    if (!p) return;
    if (p->m_stage_count < 23) p->m_stage_count = 23;
    if (!(p->m_weapon_lock & GOLD_BLADE_BIT)) {
        p->m_weapon_lock |= GOLD_BLADE_BIT;
        p->add_biography(5, 12, dialog_text(dialog_lines::CHAMPION_BIOGRAPHY, 0),
                         dialog_text(dialog_lines::CHAMPION_BIOGRAPHY, 1));
    } else {
        give_random_reward(3, p);
    }
}

void fight(Script_ID& r) {
    switch (r.m_step) {
    case 0: {
        const bool shown =
            overlay_text_step(dialog_text(dialog_lines::MENU_TEXTS, 74).c_str(), 3.0f, "black", true);
        play_dialog_at(46, Vec2(320, 240), 0, -1, 1, 0, 0, 0);
        if (shown) r.m_step = 1;
        break;
    }
    case 1:
        grunts(r);
        break;
    case 2:
        champion(r);
        break;
    case 3:
        if (show_clock(20.0f, dialog_text(dialog_lines::CHAMPION_CLOCK, 0), int(CLOCK_COLOUR))) {
            reward();
            r.m_step = 4;
        }
        break;
    case 4:
        if (score_it(nullptr, 5.0f)) CORE_LOAD_LEVEL = "MENUE.seria";
        break;
    default:
        break;
    }
}

} // namespace

void scene_champion(Script_ID& record) {
    if (!LEVEL_INIT) build(record);
    order_approach(first_player(), LIST8[0], 30, 5, nullptr);
    crowd_rhythm(g_excitement);
    if (INT2 == 0) {
        if (g_players.size() > 1) exit_to_menu_sequence(record, Link());
    } else if (INT2 == 1) {
        fight(record);
    }
}
