#include "scenario/scene_interface.h"
#include "scenario/campaign/gaiar.h"

#include <cmath>

// The caravan defence: five wooden worms of the caravan crawl for their goal while six armoured worms
// follow them and copter saws drop in on the player, who rides above the caravan's tail. Every armoured
// worm destroyed, with the caravan and its leading rider alive, wins the stage.
namespace {

// The stage slots this scene keeps its memory in, named by what they hold.
// LIST9: places 0..3 (the caravan's start, its goal, two places along the road).
std::vector<Link>& places = LIST9;
// LIST10: the caravan, head first.
std::vector<Link>& caravan = LIST10;
// LIST14: the armoured worms that follow it.
std::vector<Link>& pursuers = LIST14;
// LIST5: the copter saws (one at a time).
std::vector<Link>& saws = LIST5;
// LINK12: the caravan's tail worm the arena was last set around.
Link& arena_tail = LINK12;
// INT1: 1 while the arena follows the caravan's tail.
int& arena_follows = INT1;
// INT2: the camera has reached the caravan's head.
int& camera_at_head = INT2;
// INT6: the number of armoured worms made.
int& pursuers_made = INT6;
// FLOAT1: seconds to the next saw.
float& saw_timer = FLOAT1;

constexpr int PURSUER_FACTION = 1, SAW_FACTION = 1;
constexpr int CARAVAN_DIALOG = 183, TITLE_TAIL_DIALOG = 177, CAPTION_TAIL_DIALOG = 46;
constexpr uint32_t COUNTER_COLOUR = 0xFF74CD24;
const Vec2 SCREEN_CENTRE_POINT(320, 240);
const char* const VEIL = "black";

enum Step { TITLE, SUBTITLE, TALK, BATTLE, LOST, ENDING };

Link first_player() {
    return g_players.empty() ? Link() : g_players.front().m_creature;
}

Link head() {
    return caravan.empty() ? Link() : caravan.front();
}
Link tail() {
    return caravan.empty() ? Link() : caravan.back();
}

// A worm's rider is the pilot it answers to; a worm without one is broken.
Link rider(const Link& worm) {
    Node* w = worm.get();
    return w ? w->m_owner : Link();
}
bool has_rider(const Link& worm) {
    return worm.get() && rider(worm).get();
}

void build() {
    for (int64_t id :
         {caravan_road::START, caravan_road::GOAL, caravan_road::ROAD_PLACE_2, caravan_road::ROAD_PLACE_3})
        places.emplace_back(level_object(id));
    const Vec2 start = link_position(places[0]);
    // The caravan forms a zigzag line to the left of its start.
    for (int i = 0; i < 5; ++i) {
        const Vec2 at = start + Vec2(-150.0f * float(i + 1), i % 2 == 0 ? -300.0f : 0.0f);
        Human* leader = nullptr;
        if (i == 0) {
            leader = make_human_figure(at + Vec2(0, 75), 0, 2);
            if (leader) {
                leader->m_arm = 111;
                leader->m_priority = 30;
                leader->set_max_health(50);
                leader->m_humantype = 2;
                leader->m_portray = 25;
                // The leading rider rides with the caravan, whatever clan its dress is of.
                leader->m_belongs = PLAYERS_FACTION;
            }
        }
        if (Polypod* worm =
                make_wooden_worm_boss(at, PLAYERS_FACTION, 1.0f, leader, nullptr, 111, 111, 0, 0, 0, 5, 1))
            caravan.emplace_back(worm);
    }
    // The armoured worms, far behind it.
    const Vec2 behind = start - Vec2(3200, 0);
    pursuers_made = 6;
    for (int k = 0; k < pursuers_made; ++k)
        if (Polypod* worm =
                make_armored_worm_boss(behind + Vec2(-400.0f * float(k + 1), k % 2 == 0 ? -400.0f : 0.0f),
                                       PURSUER_FACTION, 1.65f, nullptr, nullptr, 103, 111, 152, 0, 177, 5, 1))
            pursuers.emplace_back(worm);
    Profile* profile = first_profile();
    Node* player = g_fighter_hooks.load_player
                       ? g_fighter_hooks.load_player(link_position(tail()) + Vec2(0, -300), profile, nullptr,
                                                     true, true, 1)
                       : nullptr;
    if (player) g_players.push_back(PlayerRow{Link(player)});
    // The saws' blasts hurt the player's machine by half.
    if (Body* machine = as_body(first_player().get())) machine->m_blast_factor = 0.5f;
    g_camera = link_position(head()) + Vec2(800, 500);
    // The camera glides from beyond the caravan's head onto it, and the riders speak once it is there:
    // without a body to follow it would stand still and the talk never come. The talk's end gives the
    // camera to the players.
    g_camera_watch[0] = head();
    g_offscreen_markers = false;
    DAY_TIME = 18;
    show_dialog_panel(0.6f, false, 1.0f, "decor_strip_01", nullptr);
    if (profile && profile->m_stage_count < 4) profile->m_stage_count = 4;
    spawn_clouds();
    NEXT_LEVEL = "GAIAR_sophit.seria";
    LEVEL_INIT = true;
}

// The arena follows the caravan's tail once the player has been inside it; a new tail frees the player
// until it has entered the new arena once.
void keep_arena() {
    if (!arena_follows) {
        reset_arena_bounds();
        return;
    }
    Creature* player = as_creature(first_player().get());
    Body* last = as_body(tail().get());
    if (!player || !last || last->health <= 0) return;
    if (player->arena_flag) set_arena_square(last, 1300);
    if (arena_tail.get() != last) {
        player->arena_flag = false;
        arena_tail.set(last);
    }
    confine_fighter(player, true);
}

// Each worm follows the one ahead, alternately below and above it; a worm without its rider is skipped.
void keep_lines() {
    order_go_for(head(), places[1], 1000, 1);
    int t = 0;
    for (size_t k = 1; k < caravan.size(); ++k) {
        if (!has_rider(caravan[k - 1]) || !has_rider(caravan[k])) continue;
        t = 1 - t;
        const Vec2 offset(0, float(2 * t - 1) * 100);
        order_approach(caravan[k], caravan[k - 1], 100, 10000, &offset);
    }
    prune_group(pursuers);
    if (pursuers.empty()) return;
    if (!caravan.empty()) {
        const Vec2 above(0, -600);
        order_approach(pursuers[0], tail(), 300, 1000, &above);
    } else {
        order_go_for(pursuers[0], places[1], 1000, 1);
    }
    float d = 400;
    t = 0;
    for (size_t k = 1; k < pursuers.size(); ++k) {
        if (!has_rider(pursuers[k - 1]) || !has_rider(pursuers[k])) continue;
        d -= 20;
        t = 1 - t;
        const Vec2 offset(0, float(2 * t - 1) * d);
        order_approach(pursuers[k], pursuers[k - 1], 100, 10000, &offset);
    }
}

void follow_tail() {
    const Vec2 above(0, -300);
    order_approach(first_player(), tail(), 100, 20, &above);
}

void rewind(int dialog) {
    DM* dm = DM::instance();
    if (Dialog* d = dm ? dm->get_dialog(dialog) : nullptr) d->m_line = 0;
}

void battle(Script_ID& r) {
    if (saw_timer > 0) {
        saw_timer -= g_game_dt;
    } else if (saws.empty()) {
        arena_follows = 1;
        Vec2 drop(0, -900);
        drop.rotate(random_float(-1.57f, 0));
        if (Polypod* saw = make_copter_saw(g_camera + drop, SAW_FACTION, 0.7f, 2.0f, 0.2f, 0.3f, nullptr))
            saws.emplace_back(saw);
        saw_timer = random_float(6, 10);
    }
    show_counter(int(pursuers.size()), "{sprite=pic_melka_sprite}", "", int(COUNTER_COLOUR));
    if (caravan.empty()) {
        r.m_step = LOST;
        return;
    }
    if (pursuers.empty()) {
        freeze_players(0.6f, true);
        CROWD_STARTED = 0;
        r.m_step = ENDING;
        return;
    }
    if (!saws.empty()) prune_wave(saws, first_player(), false, 100, false);
}

void ending(Script_ID& r) {
    arena_follows = 0;
    group_approach(saws, first_player(), -3000, 1000, nullptr);
    const Vec2 above(0, -200);
    order_approach(first_player(), head(), 50, 100, &above);
    if (caravan.empty() || !has_rider(head())) {
        r.m_step = LOST;
        return;
    }
    if (!play_dialog_on(CARAVAN_DIALOG, rider(tail()).get(), 2, 3, true)) return;
    if (creature_distance(first_player().get(), rider(head()).get()) > 500) return;
    if (!play_dialog_on(CARAVAN_DIALOG, rider(head()).get(), 3, 5, true)) return;
    show_big_letters(dialog_text(dialog_lines::VICTORY_LETTERS, 0), Vec2(0, 0), 4.5f, true);
    if (victory_step()) score_it("GAIAR_sophit.seria", 2.0f);
}

void play(Script_ID& r) {
    switch (r.m_step) {
    case TITLE:
        play_dialog_at(TITLE_TAIL_DIALOG, SCREEN_CENTRE_POINT, 0, -1, 1, 0, 0, 0);
        if (overlay_text_step(dialog_text(dialog_lines::CARAVAN_TITLE, 0).c_str(), 3.0f, VEIL, false)) {
            rewind(TITLE_TAIL_DIALOG);
            r.m_step = SUBTITLE;
        }
        break;
    case SUBTITLE: {
        const bool shown =
            overlay_text_step(dialog_text(dialog_lines::CARAVAN_SUBTITLE, 0).c_str(), 3.0f, VEIL, true);
        play_dialog_at(CAPTION_TAIL_DIALOG, SCREEN_CENTRE_POINT, 0, -1, 1, 0, 0, 0);
        follow_tail();
        if (shown) {
            g_bloom_opacity = 0.45f;
            r.m_step = TALK;
        }
        break;
    }
    case TALK:
        follow_tail();
        if (!caravan.empty() && std::abs(g_camera.x - link_position(head()).x) <= 50) camera_at_head = 1;
        if (!camera_at_head) break;
        if (!play_dialog_on(CARAVAN_DIALOG, rider(tail()).get(), 0, 1, true)) break;
        if (!play_dialog_on(CARAVAN_DIALOG, rider(head()).get(), 1, 2, true)) break;
        arena_follows = 0;
        camera_at_head = 0;
        release_players(true);
        saw_timer = 1.5f;
        start_crowd(0);
        g_offscreen_markers = true;
        r.m_step = BATTLE;
        break;
    case BATTLE:
        battle(r);
        break;
    case LOST:
        arena_follows = 0;
        STAGE_FAILED = true;
        break;
    case ENDING:
        ending(r);
        break;
    default:
        break;
    }
}

} // namespace

void scene_caravan_defence(Script_ID& record) {
    if (!LEVEL_INIT) build();
    crowd_rhythm(g_excitement);
    prune_group(caravan);
    keep_arena();
    keep_lines();
    if (record.m_state == 0) play(record);
}
