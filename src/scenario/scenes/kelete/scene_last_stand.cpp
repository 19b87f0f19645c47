#include "scenario/scene_interface.h"
#include "scenario/campaign/kelete.h"

// The last stand: two minutes on a slowly turning world while vorgal vehicles and saw copters close in
// from every side, heavier ones as the clock runs out, and the picture blurs more and more. When the
// clock runs out the sound fades, a vortex opens at the world's centre and the score screen sends the
// player on to the finale. The stand names no level for a continue.
namespace {

// The stage slots this scene keeps its memory in, named by what they hold.
// LIST9: [0] the player's post, [1] the companion's (where every enemy makes for), [2..4] the turning
// bodies A, B and C.
std::vector<Link>& places = LIST9;
// LIST6: the player, then the companion.
std::vector<Link>& side = LIST6;
// LIST10: the vorgal vehicles; LIST5: the saw copters.
std::vector<Link>& vehicles = LIST10;
std::vector<Link>& copters = LIST5;
// LINK12: the companion; LINK11: every newcomer's draw-order neighbour.
Link& companion = LINK12;
Link& neighbour = LINK11;
// INT4: 1 on the companion's road.
int& with_companion = INT4;
// FLOAT1: the vehicle timer, then the end timers; FLOAT2: the copter timer; FLOAT4: the blur.
float& vehicle_timer = FLOAT1;
float& copter_timer = FLOAT2;
float& blur = FLOAT4;
// EXTRA_VOLUME: the wind's level.
float& wind = EXTRA_VOLUME;

constexpr int SENEHIRIM_SCENE = 280, COMPANION_CHARACTER = 21;
constexpr int CAPTION_TAIL = 46, TOGETHER = 170, ALONE = 171;
constexpr float STAND_SECONDS = 120, SPAWN_RADIUS = 830, FALLEN = 850, STRAYED = 700;
constexpr uint32_t CLOCK_COLOUR = 0xFF74CD24;
constexpr const char* NEXT = "KELETE_finitae.seria";

Link entry(const std::vector<Link>& list, size_t i) {
    return i < list.size() ? list[i] : Link();
}
Node* scene_root_first() {
    Node* root = g_sg ? g_sg->root() : nullptr;
    return root && !root->m_children.empty() ? root->m_children.front() : nullptr;
}

void build() {
    for (std::vector<Link>* list : {&places, &side, &vehicles, &copters}) list->clear();
    for (int64_t id :
         {kelete_last_stand::PLAYER_POST, kelete_last_stand::COMPANION_POST, kelete_last_stand::TURNING[0],
          kelete_last_stand::TURNING[1], kelete_last_stand::TURNING[2]})
        places.emplace_back(level_object(id));
    neighbour.set(level_object(kelete_last_stand::NEIGHBOUR));
    g_camera = link_position(entry(places, 3));
    show_dialog_panel(0.6f, false, 1.0f, "decor_strip_01", nullptr);
    if (Node* machine =
            g_fighter_hooks.load_player
                ? g_fighter_hooks.load_player(g_camera, first_profile(), neighbour.get(), true, true, 1)
                : nullptr) {
        g_players.push_back(PlayerRow{Link(machine)});
        side.push_back(g_players.front().m_creature);
    }
    Profile* profile = first_profile();
    if (const Script_ID* senehirim = profile ? profile->find_script(SENEHIRIM_SCENE) : nullptr)
        with_companion = senehirim->m_state != 0 ? 1 : 0;
    if (with_companion == 1) {
        PM* pm = PM::instance();
        if (NPC* friend_ = spawn_character(link_position(entry(places, 1)),
                                           pm ? pm->find_character(COMPANION_CHARACTER) : nullptr, true,
                                           neighbour.get(), true)) {
            friend_->set_max_health(350);
            companion.set(friend_);
            side.emplace_back(friend_);
        }
    }
    DAY_TIME = 0;
    NEXT_LEVEL = "";
    if (profile) profile->start_stage();
    LEVEL_INIT = true;
}

// A point on the circle of radius 830 about the world's origin.
Vec2 spawn_point() {
    Vec2 p(0, SPAWN_RADIUS);
    p.rotate(random_float(-float(M_PI), float(M_PI)));
    return p;
}

void spawn_vehicle() {
    const float r = random_float(0, 1);
    const Vec2 p = spawn_point();
    Node* made = nullptr;
    if (r > 0.8f && TIMER < 40) {
        made = make_vorgal_robot(p, 1, neighbour.get(), 1.0f, 1.5f, true, false);
        vehicle_timer = 30;
    } else if (r > 0.65f && TIMER < 100) {
        made = make_vorgal_machine(p, 1, neighbour.get(), 1.0f, 1.0f, float(random_int(1, 3)), true);
        vehicle_timer = 12;
    } else {
        made = spawn_vorgal(p, 1, neighbour.get());
        vehicle_timer = 10;
    }
    vehicles.emplace_back(made);
}

void keep_in(std::vector<Link>& group) {
    prune_group(group);
    confine_fighters(group, true);
    group_approach(group, entry(places, 1), 80, 5, nullptr);
}

// The stand; true in the frame the clock runs out.
bool stand() {
    g_excitement = 100;
    approach_up(wind, 1, 1.0f / STAND_SECONDS, g_game_dt);
    if (show_clock(STAND_SECONDS, dialog_text(dialog_lines::LAST_STAND_CLOCK, 0), int(CLOCK_COLOUR)))
        return true;
    const size_t cap = size_t(last_stand_cap(DAY_TIME));
    if (vehicles.size() < cap) {
        if (vehicle_timer > 0)
            vehicle_timer -= g_game_dt;
        else if (room_for_enemy())
            spawn_vehicle();
    }
    if (copters.size() < cap) {
        if (copter_timer > 0) {
            copter_timer -= g_game_dt;
        } else if (room_for_enemy()) {
            copters.emplace_back(make_copter_saw(spawn_point(), 1, 0.75f, 2.0f, 0, 1.0f, neighbour.get()));
            copter_timer = 8;
        }
    }
    keep_in(vehicles);
    keep_in(copters);
    for (const Link& l : vehicles)
        if (Body* b = as_body(l.get()); b && b->position().y > FALLEN) sg_kill(b);
    return false;
}

// The sound fades and the crowd calms.
void fade_out() {
    approach_down(wind, 0, 0.25f, g_game_dt);
    approach_down(g_effect_volume, 0, 0.25f, g_game_dt);
    approach_down(g_music_volume, 0, 0.25f, g_game_dt);
    calm_crowd(true);
}

// The world turns, and the picture blurs more and more; both stand still while a menu is up.
void turn_the_world() {
    if (g_menu_mode) return;
    const float turns[3] = {-0.0016f, 0.00002f, -0.000016f};
    for (size_t i = 0; i < 3; ++i)
        if (Body* b = as_body(entry(places, 2 + i).get())) b->old_angle() += turns[i] * g_game_dt;
    blur = blur < 1 ? blur + 0.009f * g_game_dt : 1;
    g_blur_level = blur;
}

} // namespace

void scene_last_stand(Script_ID& record) {
    if (!LEVEL_INIT) build();
    confine_fighters(side, true);
    groups_pair_approach(side, places, 30, 5, nullptr);
    if (Node* c = companion.get(); c && creature_distance(c, entry(places, 1).get()) > STRAYED)
        order_approach(companion, entry(places, 1), 100, 100000, nullptr);
    crowd_rhythm(g_excitement);
    turn_the_world();
    if (record.m_state != 0) return;
    switch (record.m_step) {
    case 0:
        play_dialog_at(CAPTION_TAIL, Vec2(320, 240), 0, -1, 1, 0, 0, 0);
        if (overlay_text_step(dialog_text(dialog_lines::LAST_STAND_CAPTION, 0).c_str(), 3.0f, "black",
                              true)) {
            if (SX* sx = SX::instance())
                sx->play_at(17, kelete_last_stand::SOUNDS[0], scene_root_first(), 100, 1.0f, &wind, nullptr,
                            &g_effect_volume, true, false);
            record.m_step = 1;
        }
        break;
    case 1: {
        const bool said = with_companion == 1
                              ? play_dialog_on(TOGETHER, companion.get(), 0, -1, true, 0, 0, 0)
                              : play_dialog_at(ALONE, Vec2(0, -200), 0, -1, 0, 10, 4, 0);
        if (said) {
            release_players(true);
            start_crowd(0);
            record.m_step = 2;
        }
        break;
    }
    case 2:
        if (stand()) {
            CROWD_STARTED = 0;
            freeze_players(0.0f, false);
            camera_clear_watch();
            camera_watch(entry(places, 3).get());
            vehicle_timer = 5;
            record.m_step = 3;
        }
        break;
    case 3:
        fade_out();
        vehicle_timer -= g_game_dt;
        if (vehicle_timer <= 0) {
            g_screen_effects.emplace_back(Vec2(0, 0), 5, 0.0f, 4.0f, 0.0f, 0.0f);
            // Asked for at 200 where 100 is full: the sound layer plays it at full.
            if (SX* sx = SX::instance())
                sx->play_at(1, kelete_last_stand::SOUNDS[1], scene_root_first(), 200, 1.0f, nullptr, nullptr,
                            &g_effect_volume2, false, false);
            vehicle_timer = 5;
            record.m_step = 4;
        }
        break;
    case 4:
        fade_out();
        if (vehicle_timer > 0) vehicle_timer -= g_real_dt;
        if (vehicle_timer <= 0) score_it(NEXT, 5.0f);
        break;
    default:
        break;
    }
}
