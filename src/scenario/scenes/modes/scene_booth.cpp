// The arena booth fights of one player (scenes 170, 172 and 174): a caption names the round, the booth's
// commentator introduces the pilot, waves of arena opponents come until the round's quota is beaten, and
// the round is written into the profile before the score screen.
#include "scenario/booth.h"

#include "actors/floater.h"
#include "actors/human.h"
#include "actors/npc.h"
#include "core/config.h"
#include "core/dialog_lines.h"
#include "core/kernel.h"
#include "core/language.h"
#include "core/pm.h"
#include "core/profile.h"
#include "core/script_id.h"
#include "core/stage.h"
#include "engine/engine.h"
#include "physics/body.h"
#include "physics/scene_access.h"
#include "scenario/announcer.h"
#include "scenario/arena.h"
#include "scenario/crowd.h"
#include "scenario/cutscenes.h"
#include "scenario/enemy_spawners.h"
#include "scenario/fight_steps.h"
#include "scenario/fighter_hooks.h"
#include "scenario/game_task.h"
#include "scenario/orders.h"
#include "scenario/players.h"
#include "scenario/scenes.h"
#include "scenario/score_screen.h"
#include "scenario/script_dialogs.h"
#include "scenario/transition_steps.h"
#include "scene/camera.h"
#include "scene/level_keys.h"
#include "scene/sky.h"
#include "scene/video_task.h"
#include "ui/barometer.h"
#include "ui/commentator.h"
#include "ui/dialog_panel.h"
#include "ui/dm.h"
#include "ui/hud.h"
#include "ui/overlays.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int INTRO = 149;
constexpr int CLOSE = 150;
constexpr int CAPTION_TAIL = 46;
// Where the booth stands, with the 800-wide logical screen: high, middle and away.
const Vec2 BOOTH_HIGH(0, 180 - 400);
const Vec2 BOOTH_MIDDLE(0, 120 - 400);
const Vec2 BOOTH_AWAY(0, -500);
// The colour the round's quota of opponents is counted in.
constexpr int QUOTA_COLOUR = int(0xFF74CD24);
// Opponents fallen this far below scene 174's sun platform are gone.
constexpr float VOID_Y = 613;

enum class Arena { Host, Garden, Sun };

struct Layout {
    Arena arena;
    int64_t camera;
    std::vector<int64_t> targets;
    std::vector<int64_t> anchors;
    int64_t parent;
    int64_t host;
    const char* backdrop;
    int portrait;
};

const Layout& layout(int scene) {
    static const Layout HOST{Arena::Host,
                             0x07D4E424,
                             {int64_t(0xFFFFFFFFB3EC24A0), int64_t(0xFFFFFFFFAA02F69A)},
                             {0x00F9625E97A3F060, 0x2DAA15660D67ECC1},
                             int64_t(0xFFFFFFFFC445A9FA),
                             0x278C3325,
                             "korona_back_06",
                             11};
    static const Layout GARDEN{Arena::Garden,
                               0x061160E0,
                               {int64_t(0x8A42599C244AB972), int64_t(0xBFB8D28CB05FB4FB)},
                               {int64_t(0xBF5F56E4D0E2467C), 0x690260CEDB944399, int64_t(0xACA47438A5D57DAB),
                                int64_t(0xB380032C4968FBEA), int64_t(0xF445DA8ADD06F8BA)},
                               int64_t(0x8C8B13F68BB32A5F),
                               0,
                               "korona_back_07",
                               13};
    static const Layout SUN{Arena::Sun,
                            int64_t(0xFFFFFFFFFF82A45C),
                            {int64_t(0xFFFFFFFFFFF67976), int64_t(0xFFFFFFFFFFFA9AD2)},
                            {},
                            0,
                            0x41F90009,
                            "korona_back_06",
                            11};
    return scene == 172 ? GARDEN : scene == 174 ? SUN : HOST;
}

float draw(float lo, float hi) {
    return g_engine ? g_engine->random_float(lo, hi) : lo;
}

Node* place(size_t i) {
    return i < LIST9.size() ? LIST9[i].get() : nullptr;
}
Node* first_player() {
    return g_players.empty() ? nullptr : g_players[0].m_creature.get();
}
bool in_host(Node* machine) {
    Floater* f = as_floater(machine);
    return f && f->m_host.get();
}

// Where the next machine enters: scene 170's places in turn, the others a spread around their one
// entry point.
Vec2 entry_point(const Layout& l) {
    switch (l.arena) {
    case Arena::Host:
        return link_position(LIST9[size_t(booth_next_place(INT7))]);
    case Arena::Garden:
        return link_position(LIST9[2]) + Vec2(draw(-300, 300), 300);
    case Arena::Sun:
        break;
    }
    return link_position(LIST9[0]) + Vec2(draw(-100, 100), -100);
}
Vec2 wave_point(const Layout& l) {
    if (l.arena == Arena::Sun) return link_position(LIST9[0]) + Vec2(draw(-300, 300), 300);
    return entry_point(l);
}

// One arena opponent: into the opponents' lists, and into scene 170's host.
Node* opponent(const Layout& l, const Vec2& point, Node* parent, int faction_now) {
    Node* node = spawn_arena_opponent(point, 1, parent, 0);
    Link link;
    link.set(node);
    LIST5.push_back(link);
    LIST6.push_back(link);
    if (Body* b = as_body(node)) {
        if (faction_now) b->m_belongs = faction_now;
        if (Floater* f = as_floater(node); f && LINK7.get() && l.arena == Arena::Host)
            f->enter_host(as_body(LINK7.get()));
    }
    return node;
}

void build(int scene) {
    const Layout& l = layout(scene);
    LINK3.set(sg_find(l.camera));
    switch (l.arena) {
    case Arena::Host:
        for (int64_t id : {int64_t(0x4207A9D1), int64_t(0x4207A9D1), int64_t(0xFFFFFFFFB3EC24A0),
                           int64_t(0xFFFFFFFFF82982DB), int64_t(0x76FEE9AB), int64_t(0x4D7814A9)})
            LIST9.emplace_back(sg_find(id));
        break;
    case Arena::Garden:
        LIST9.emplace_back(find_human_set_character(int64_t(0xFFFFFFFFE8F2EEDD), 19));
        LIST9.emplace_back(find_human_set_character(int64_t(0xFFFFFFFFC74D05C7), 14));
        LIST9.emplace_back(sg_find(0x41F90009));
        break;
    case Arena::Sun:
        LIST9.emplace_back(sg_find(0x0F56D106));
        break;
    }
    for (int64_t id : l.targets) LIST8.emplace_back(sg_find(id));
    for (int64_t id : l.anchors) LIST11.emplace_back(sg_find(id));
    if (l.parent) LINK11.set(sg_find(l.parent));
    if (l.host) LINK7.set(sg_find(l.host));
    g_camera = link_position(LINK3);

    Profile* profile = PM::instance() ? PM::instance()->get_profile(0) : nullptr;
    const BoothStanding s = booth_standing(profile);
    INT1 = INT5 = s.league;
    INT2 = INT6 = s.round;

    show_dialog_panel(0.6f, false, 1.0f, "decor_strip_01", nullptr);
    if (l.arena == Arena::Garden) spawn_clouds();
    // The sun's arena is lit from the sun's side, not from the sky's top.
    if (l.arena == Arena::Sun) AMBIENT_COLOR_TOP = false;
    start_crowd(0);
    if (l.arena == Arena::Sun) spawn_clouds();
    LEVEL_INIT = true;
}

// The sun's arena glows more and more while the fight lasts, at `rate` a second, and the glow settles
// back to the configured bloom once the show closes.
void sun_bloom(bool closing, float rate) {
    if (!closing) {
        if (g_bloom_opacity < 0.7f) g_bloom_opacity += rate * g_game_dt;
    } else if (g_bloom_opacity > GFX_BLOOM_OPACITY) {
        g_bloom_opacity = std::max(g_bloom_opacity - rate * g_real_dt, float(GFX_BLOOM_OPACITY));
    }
}

// The sun body stands over the sky's sun on screen, brightest at midday.
void sun_over_sky() {
    Body* sun = as_body(LINK7.get());
    if (!sun) return;
    sun->m_gui = true;
    sun->m_z = 1.0f;
    sun->position() = sun->old_position() = g_sky.sun - g_screen_center;
    sun->m_brightness = (std::sin((DAY_TIME - 9) / 12 * std::numbers::pi_v<float>) + 1.15f) * 50000;
}

void record_round() {
    Profile* profile = PM::instance() ? PM::instance()->get_profile(0) : nullptr;
    if (profile) booth_record_round(*profile, {INT1, INT2}, {INT5, INT6});
}

void step(const Layout& l, Script_ID& record) {
    switch (record.m_step) {
    case 0: {
        if (STAGE_CAPTION.empty()) {
            STAGE_CAPTION = dialog_text(dialog_lines::MENU_TEXTS, 71) + "@10";
            digits_markup(STAGE_CAPTION, INT6 + 1);
            STAGE_CAPTION += "{" + localized_name("sprite=ziber_arena") + "}";
        }
        if (overlay_text_step(STAGE_CAPTION.c_str(), 3.0f, "black", true)) {
            if (l.arena != Arena::Host) show_commentator_booth(l.backdrop, l.portrait, 4);
            announce_player(0, true);
            if (l.arena == Arena::Host) show_commentator_booth(l.backdrop, l.portrait, 4);
            STAGE_POINT = BOOTH_HIGH;
            record.m_step = 1;
        }
        play_dialog_at(CAPTION_TAIL, Vec2(320, 240), 0, -1, 1, 0, 0, 0);
        break;
    }
    case 1: {
        const bool spoken = l.arena == Arena::Sun ? booth_play_dialog(INTRO, 0, 5)
                                                  : play_dialog_on(INTRO, place(0), 0, 5, true, 0, 0, 0);
        if (!spoken) break;
        Profile* profile = PM::instance() ? PM::instance()->get_profile(0) : nullptr;
        Node* parent = l.arena == Arena::Host ? LINK7.get() : LINK11.get();
        const Vec2 point = entry_point(l);
        Node* machine = profile && g_fighter_hooks.load_player
                            ? g_fighter_hooks.load_player(point, profile, parent, true, true, 1)
                            : nullptr;
        PlayerRow row;
        row.m_creature.set(machine);
        g_players.push_back(row);
        LIST6.push_back(row.m_creature);
        if (l.arena == Arena::Host)
            if (Floater* f = as_floater(machine); f && LINK7.get()) f->enter_host(as_body(LINK7.get()));
        if (profile) profile->start_stage();
        record.m_step = 2;
        break;
    }
    case 2: {
        if (l.arena != Arena::Sun) g_camera_watch[0].set(first_player());
        if (!booth_play_line(stage_dialog(), 0, -1)) break;
        Node* parent =
            l.arena == Arena::Host ? (in_host(first_player()) ? first_player() : LINK7.get()) : LINK11.get();
        opponent(l, entry_point(l), parent, l.arena == Arena::Host ? 0 : 7);
        record.m_step = 3;
        break;
    }
    case 3:
        if (l.arena != Arena::Sun && !LIST5.empty()) g_camera_watch[0] = LIST5[0];
        if (booth_play_dialog(INTRO, 5, -1)) record.m_step = 4;
        break;
    case 4:
        INT3 = booth_round_quota(INT2);
        STAGE_DEFEATED = 0;
        if (l.arena == Arena::Host) {
            for (const PlayerRow& row : g_players)
                if (in_host(row.m_creature.get())) return;
            release_players(true);
            STAGE_POINT = BOOTH_MIDDLE;
        } else {
            if (!LIST6.empty())
                if (Body* b = as_body(LIST6.back().get())) b->m_belongs = 3;
            STAGE_POINT = BOOTH_MIDDLE;
            release_players(true);
        }
        record.m_step = 5;
        break;
    case 5: {
        if (show_opponent_coins(INT3, dialog_text(dialog_lines::BOOTH_LEFT, 0), QUOTA_COLOUR)) {
            record.m_step = 6;
            break;
        }
        if (l.arena == Arena::Sun)
            for (Link& link : LIST5)
                if (Node* n = link.get(); n && link_position(link).y > VOID_Y) sg_kill(n);
        Link player;
        player.set(first_player());
        bool spawned = false;
        if (STAGE_DEFEATED < INT3 && !prune_wave(LIST5, player, true, 100, false)) {
            for (int i = booth_wave_size(INT2); i > 0; --i)
                opponent(l, wave_point(l), l.arena == Arena::Host ? LINK7.get() : nullptr,
                         l.arena == Arena::Host ? 0 : 7);
            spawned = true;
        }
        if (l.arena == Arena::Host || (l.arena == Arena::Garden && spawned)) return_strays(LIST5, LIST11, 1);
        break;
    }
    case 6: {
        const BoothStanding won = booth_round_won({INT1, INT2});
        INT1 = won.league;
        INT2 = won.round;
        record.m_step = 7;
        break;
    }
    case 7:
        if (booth_play_dialog(CLOSE, 0, -1)) {
            record_round();
            STAGE_POINT = BOOTH_AWAY;
            record.m_step = 8;
        }
        break;
    case 8:
        show_big_letters(dialog_text(dialog_lines::VICTORY_LETTERS, 0), Vec2(0, 0), 4.5f, true);
        if (victory_step() && score_it(nullptr, 5.0f)) CORE_LOAD_LEVEL = "MENUE.seria";
        break;
    default:
        break;
    }
}

void run(int scene, Script_ID& record) {
    const Layout& l = layout(scene);
    if (!LEVEL_INIT) build(scene);
    if (l.arena == Arena::Sun) {
        groups_pair_approach(LIST6, LIST8, 30, 5, nullptr);
        crowd_rhythm(g_excitement);
        sun_bloom(record.m_step >= 7, 0.06f);
        sun_over_sky();
        booth_follow(STAGE_POINT);
    } else {
        groups_pair_go_for(LIST6, LIST8, 50, 2);
        booth_follow(STAGE_POINT);
        crowd_rhythm(g_excitement);
    }
    step(l, record);
}

// ---- the free-for-all of several players (scenes 171, 173, 175) ----

constexpr int FFA_TARGET_WEIGHT = 5;
constexpr float FFA_HEALTH = 200;

// The number of players entered so far. A machine that failed to load leaves an empty row that the
// game task prunes, so the size of the players' list cannot tell which player comes next.
int& entered_players() {
    return INT1;
}

void build_free_for_all(int scene) {
    const Layout& l = layout(scene - 1);
    switch (l.arena) {
    case Arena::Host: {
        Node* figure = find_human_set_character(0x4207A9D1, 16);
        LIST9.emplace_back(figure);
        LIST9.emplace_back(figure);
        for (int64_t id : {int64_t(0xFFFFFFFFB3EC24A0), int64_t(0x76FEE9AB), int64_t(0x4D7814A9),
                           int64_t(0xFFFFFFFFF82982DB)})
            LIST9.emplace_back(sg_find(id));
        for (int64_t id : {int64_t(0xFFFFFFFFB3EC24A0), int64_t(0xFFFFFFFFAA02F69A),
                           int64_t(0xFFFFFFFFFDE522C2), int64_t(0xBDC9CFDB68B94254)})
            LIST8.emplace_back(sg_find(id));
        LINK11.set(sg_find(l.host));
        break;
    }
    case Arena::Garden:
        LIST9.emplace_back(find_human_set_character(int64_t(0xFFFFFFFFE8F2EEDD), 19));
        LIST9.emplace_back(find_human_set_character(int64_t(0xFFFFFFFFC74D05C7), 14));
        LIST9.emplace_back(sg_find(0x41F90009));
        for (int64_t id : {int64_t(0x8A42599C244AB972), int64_t(0xBFB8D28CB05FB4FB),
                           int64_t(0x0068CB994866EB8F), int64_t(0x49352B448A186D27)})
            LIST8.emplace_back(sg_find(id));
        LINK11.set(sg_find(l.parent));
        break;
    case Arena::Sun:
        LIST9.emplace_back(sg_find(0x0F56D106));
        for (int64_t id : l.targets) LIST8.emplace_back(sg_find(id));
        LINK7.set(sg_find(l.host));
        break;
    }
    LINK3.set(sg_find(l.camera));
    g_camera = link_position(LINK3);
    auto intro = std::make_unique<Dialog>();
    if (DM* dm = DM::instance())
        if (Dialog* lines = dm->get_dialog(INTRO))
            for (size_t i = 0; i < lines->m_lines.size() && i < 5; ++i)
                intro->m_lines.push_back(lines->m_lines[i]);
    STAGE_DIALOG = std::move(intro);
    show_dialog_panel(0.6f, false, 1.0f, "decor_strip_01", nullptr);
    if (l.arena == Arena::Sun) AMBIENT_COLOR_TOP = false;
    start_crowd(0);
    LEVEL_INIT = true;
}

// Player n enters: its machine, its announcement and its stage record.
void enter_player(const Layout& l) {
    const int n = entered_players();
    Vec2 point;
    Node* parent = LINK11.get();
    switch (l.arena) {
    case Arena::Host: {
        point = link_position(LIST9[size_t(booth_next_place(INT7))]);
        Node* last = g_players.empty() ? nullptr : g_players.back().m_creature.get();
        if (in_host(last)) parent = last;
        break;
    }
    case Arena::Garden:
        point = link_position(LIST9[2]) + Vec2(draw(-200, 200), 300);
        break;
    case Arena::Sun:
        point = link_position(LIST9[0]) + Vec2(draw(-100, 100), -100);
        break;
    }
    Profile* profile = PM::instance() ? PM::instance()->get_profile(n) : nullptr;
    Node* machine = profile && g_fighter_hooks.load_player
                        ? g_fighter_hooks.load_player(point, profile, parent, true, false, n + 1)
                        : nullptr;
    if (Body* b = as_body(machine)) b->set_max_health(FFA_HEALTH);
    if (l.arena == Arena::Sun)
        camera_watch(machine);
    else
        g_camera_watch[0].set(machine);
    PlayerRow row;
    row.m_creature.set(machine);
    g_players.push_back(row);
    LIST6.push_back(row.m_creature);
    if (l.arena == Arena::Host)
        if (Floater* f = as_floater(machine); f && LINK11.get()) f->enter_host(as_body(LINK11.get()));
    announce_player(n, true);
    if (profile) profile->start_stage();
    entered_players() = n + 1;
}

void step_free_for_all(const Layout& l, Script_ID& record) {
    switch (record.m_step) {
    case 0:
        if (overlay_text_step(dialog_text(dialog_lines::MENU_TEXTS, 71).c_str(), 3.0f, "black", true)) {
            show_commentator_booth(l.backdrop, l.portrait, 4);
            STAGE_POINT = BOOTH_HIGH;
            record.m_step = 1;
        }
        play_dialog_at(CAPTION_TAIL, Vec2(320, 240), 0, -1, 1, 0, 0, 0);
        break;
    case 1:
        if (!booth_play_line(stage_dialog(), 0, -1)) break;
        enter_player(l);
        record.m_step = entered_players() >= active_player_count() ? 2 : 1;
        break;
    case 2:
        if (booth_play_line(stage_dialog(), 0, -1) && booth_play_dialog(INTRO, 6, -1)) record.m_step = 3;
        break;
    case 3:
        if (l.arena == Arena::Host)
            for (const PlayerRow& row : g_players)
                if (in_host(row.m_creature.get())) return;
        STAGE_POINT = BOOTH_MIDDLE;
        release_players(true);
        record.m_step = 4;
        break;
    case 4:
        if (l.arena == Arena::Sun)
            for (Link& link : LIST6)
                if (Body* b = as_body(link.get()); b && link_position(link).y > VOID_Y) b->destroy();
        if (drop_defeated(LIST6, true, false)) break;
        clear_hud();
        show_dialog_panel(0.7f, false, 1.0f, "decor_strip_01", nullptr);
        if (!LIST6.empty()) {
            add_barometer(as_body(LIST6.back().get()), 1.0f);
            g_camera_watch[0] = LIST6.back();
        }
        STAGE_POINT = BOOTH_HIGH;
        record.m_step = 5;
        break;
    case 5:
        announce_fight(LIST6.empty() ? nullptr : LIST6.front().get(), false);
        record.m_step = 6;
        break;
    case 6:
        if (booth_play_dialog(CLOSE, 0, 1) && booth_play_line(stage_dialog(), 0, -1) &&
            booth_play_dialog(CLOSE, 1, -1)) {
            STAGE_POINT = BOOTH_AWAY;
            record.m_step = 7;
        }
        break;
    case 7:
        show_big_letters(dialog_text(dialog_lines::VICTORY_LETTERS, 0), Vec2(0, 0), 4.5f, true);
        if (victory_step() && overlay_fade_step(3.0f, "black")) CORE_LOAD_LEVEL = "MENUE.seria";
        break;
    default:
        break;
    }
}

void run_free_for_all(int scene, Script_ID& record) {
    const Layout& l = layout(scene - 1);
    if (!LEVEL_INIT) build_free_for_all(scene);
    if (l.arena == Arena::Sun) {
        groups_pair_approach(LIST6, LIST8, 30, 5, nullptr);
        crowd_rhythm(g_excitement);
        // The free-for-all closes in step 7 and glows a little faster.
        sun_bloom(record.m_step >= 7, 0.07f);
        sun_over_sky();
    } else {
        groups_pair_go_for(LIST6, LIST8, FFA_TARGET_WEIGHT, 2);
        crowd_rhythm(g_excitement);
    }
    booth_follow(STAGE_POINT);
    step_free_for_all(l, record);
}

} // namespace

void scene_booth_host_multy(Script_ID& record) {
    run_free_for_all(171, record);
}
void scene_booth_garden_multy(Script_ID& record) {
    run_free_for_all(173, record);
}
void scene_booth_sun_multy(Script_ID& record) {
    run_free_for_all(175, record);
}

void scene_booth_host(Script_ID& record) {
    run(170, record);
}
void scene_booth_garden(Script_ID& record) {
    run(172, record);
}
void scene_booth_sun(Script_ID& record) {
    run(174, record);
}
