#include "scenario/scene_interface.h"
#include "scenario/campaign/modes.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The stage slots this scene keeps its memory in, named by what they hold.
// INT1: scene 112: the spawn spot next in turn.
int& next_spawn_spot = INT1;
// INT3: the fighters of the line-up: the active players when more than one, else 3.
int& line_up_size = INT3;
// INT4: scene 112: the round, 1 to 3; scene 114: 1 when the second fighter speaks after the victory.
int& round_or_speaker = INT4;
// INT5: the hunt day: the largest of the active profiles' hunt days.
int& hunt_day = INT5;
// FLOAT2: scene 112: the delay before the next creature.
float& creature_delay = FLOAT2;
// FLOAT3: scene 112: the round's quota of crowd reward; scene 114: seconds of the victory display.
float& quota_or_display = FLOAT3;
// LIST6: the fighters (players and allies) in line-up order.
std::vector<Link>& fighters = LIST6;
// LIST13: their home markers, in the same order.
std::vector<Link>& home_markers = LIST13;
// LIST5: the creatures (scene 112) or the boss (scene 114).
std::vector<Link>& prey = LIST5;
// LIST9: the anchors: the start ring, the home markers' centre and (scene 112) the way to the keep.
std::vector<Link>& anchors = LIST9;
// LIST8: scene 112: the six spawn spots; scene 114: the boss spot.
std::vector<Link>& spawn_spots = LIST8;
// LINK11: the parent the fighters are made under (none: the stage clears it).
Link& fighters_parent = LINK11;

constexpr int64_t GROUND_ANCHORS[] = {hunting_ground::START_RING, hunting_ground::HOME_MARKERS,
                                      hunting_ground::WAY_TO_KEEP};
constexpr int64_t KEEP_ANCHORS[] = {hunt_keep::START_RING, hunt_keep::HOME_MARKERS};
constexpr int MAX_CREATURES = 5;
// Strays this far beyond the arena are taken out of the hunt.
constexpr float STRAY_MARGIN = 800.0f;

Node* anchor(size_t i) {
    return i < anchors.size() ? anchors[i].get() : nullptr;
}

// The place of fighter i of the ring around the point: 100 away, the ring split evenly.
Vec2 ring_place(const Vec2& centre, int i) {
    Vec2 d(100, 0);
    d.rotate(2.0f * float(M_PI) * float(i) / float(std::max(line_up_size, 1)));
    return centre + d;
}

void add_ally(int i) {
    NPC* ally = spawn_arena_opponent(ring_place(link_position(anchors[0]), i), 1, fighters_parent.get(), 2);
    if (!ally) return;
    fighters.emplace_back(ally);
    // The allies fight on the players' side: they take the players' faction, so that the factions'
    // relations make them friends of the players (no friendly fire, no pay for felling one) and foes of the
    // creatures.
    ally->m_belongs = PLAYERS_FACTION;
}

// The home markers and the fighters on their rings: the players first, then allies up to line_up_size.
void line_up() {
    const int players = active_player_count();
    line_up_size = players > 1 ? players : 3;
    PM* pm = PM::instance();
    const Vec2 homes = link_position(anchors[1]);
    for (int i = 0; i < line_up_size; ++i) {
        Body* marker = new Body();
        const Vec2 h = ring_place(homes, i);
        marker->set_shape(h.x, h.y, 10, 10, 0, 0, -1);
        marker->m_layer = 0;
        if (sg_add(marker, 0))
            home_markers.emplace_back(marker);
        else
            delete marker;

        const Vec2 p = ring_place(link_position(anchors[0]), i);
        if (i < players) {
            Profile* profile = pm ? pm->get_profile(i) : nullptr;
            Node* made = g_fighter_hooks.load_player
                             ? g_fighter_hooks.load_player(p, profile, fighters_parent.get(), true, false,
                                                           int(g_players.size()) + 1)
                             : nullptr;
            // A profile without a saved machine flies a fresh one.
            if (!made && profile)
                made = Create_player(p, profile, 200, 0, 0, fighters_parent.get(), 1, 0,
                                     int(g_players.size()) + 1);
            if (!made) continue;
            fighters.emplace_back(made);
            if (is_a(made, PC_CODE))
                g_players.push_back(PlayerRow{Link(made)});
            else if (Body* b = as_body(made))
                b->m_belongs = PLAYERS_FACTION;
        } else {
            add_ally(i);
        }
    }
    hunt_day = 0;
    for (int i = 0; i < players; ++i)
        if (Profile* profile = pm ? pm->get_profile(i) : nullptr)
            hunt_day = std::max(hunt_day, profile->m_huntday);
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
    for (int64_t id : GROUND_ANCHORS) anchors.emplace_back(level_object(id));
    for (int64_t id : hunting_ground::SPAWN_SPOTS) spawn_spots.emplace_back(level_object(id));
    g_camera = link_position(anchors[0]);
    line_up();
}

void spawn_creature() {
    if (next_spawn_spot >= int(spawn_spots.size())) next_spawn_spot = 0;
    if (spawn_spots.empty()) return;
    const Vec2 spot = link_position(spawn_spots[size_t(next_spawn_spot)]);
    next_spawn_spot += 1;
    const HuntCreature kind = hunt_creature_of(random_float(0, hunt_draw_top(round_or_speaker)));
    Node* made = nullptr;
    switch (kind) {
    case HuntCreature::big_sophit:
        // The biggest always comes from the first spot, the one with room for it.
        made = make_sophit(link_position(spawn_spots[0]), random_float(0.65f, 0.75f), 2.0f, 1.0f, 1.0f, 1.0f);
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
    if (made) prey.emplace_back(made);
    creature_delay = hunt_creature_delay(kind);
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
    for (size_t i = 0; i < fighters.size(); ++i) {
        Body* fighter = as_body(fighters[i].get());
        if (!fighter || i >= home_markers.size()) continue;
        Vec2 p(0, 0);
        fighter->local_to_world(p);
        float d = g_arena_bounds[1] - p.y;
        if (d == 0) d = 1;
        const float v = std::clamp(40000.0f / d, 0.0f, 1000.0f);
        if (v > 10) order_approach(fighters[i], home_markers[i], 30, v, nullptr);
    }
    if (show_meter(quota_or_display, "monometer_grim")) r.m_step += 1;
    if (creature_delay > 0) {
        creature_delay -= hunt_spawn_pace(hunt_day, round_or_speaker) * g_game_dt;
    } else if (prey.size() < size_t(MAX_CREATURES)) {
        spawn_creature();
    }
    for (std::vector<Link>* list : {&prey, &fighters})
        for (Link& l : *list)
            if (stray(l.get())) sg_kill(l.get());
    prune_wave_all(prey, fighters, false, 100, false);
    if (g_players.empty()) r.m_step = 8;
}

void question(Script_ID& r) {
    group_approach(prey, g_players.empty() ? Link() : g_players.front().m_creature, -600, 10000, nullptr);
    groups_pair_approach(fighters, home_markers, 50, 100, nullptr);
    if (fighters.empty()) return;
    Body* s = as_body(fighters.back().get());
    if (!s) return;
    if (s->is_critically_shocked()) s = as_body(player_creature());
    if (!s || !is_in_arena(s, false)) return;
    const int a = ask_dialog_on(151, s, 1, 2, true);
    if (a == 2) {
        if (round_or_speaker >= 3) {
            r.m_step += 1;
        } else {
            release();
            round_or_speaker += 1;
            quota_or_display = hunt_quota(round_or_speaker, hunt_day);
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
            digits_markup(STAGE_CAPTION, hunt_day);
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
        groups_pair_approach(fighters, home_markers, 50, 5, nullptr);
        if (g_camera.y > 420) {
            g_arena_bounds[0] = 1750;
            g_arena_bounds[1] = 1637;
            g_arena_bounds[2] = 60;
            g_arena_bounds[3] = 320;
            for (std::vector<Link>* list : {&fighters, &prey})
                for (Link& l : *list)
                    if (Creature* c = as_creature(l.get())) c->arena_flag = false;
            round_or_speaker = 1;
            quota_or_display = hunt_quota(1, hunt_day);
            r.m_step = 3;
        }
        break;
    case 3:
        round_frame(r);
        break;
    case 4:
        for (int n = int(fighters.size()); n < line_up_size; ++n) add_ally(n);
        freeze(0.85f);
        r.m_step = 5;
        break;
    case 5:
        question(r);
        break;
    case 6:
        group_approach(fighters, anchors[2], 50, 1000, nullptr);
        if (overlay_fade_step(3.0f, "black")) {
            MODE_ROUND = 1;
            KEEP_STAGE_SCORE = true;
            set_level_to_load("GRIM_keep.seria");
        }
        break;
    case 7:
        group_approach(fighters, anchors[0], 50, 1000, nullptr);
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
    for (int64_t id : KEEP_ANCHORS) anchors.emplace_back(level_object(id));
    g_camera = link_position(anchors[0]);
    line_up();
    return true;
}

void wake_boss() {
    spawn_spots.emplace_back(level_object(hunt_keep::BOSS_SPOT));
    if (Node* boss =
            make_polyp_boss(as_body(spawn_spots[0].get()), 1, nullptr, 2.0f + 0.15f * float(hunt_day), 1.0f))
        prey.emplace_back(boss);
    release();
    start_crowd(0);
    if (SX* sx = SX::instance())
        sx->play_at(1, hunting_ground::WORM_CRY, g_sg ? g_sg->world() : nullptr, 100, 0.4f, nullptr, nullptr,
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
        groups_pair_approach(fighters, home_markers, 50, 5, nullptr);
        if (creature_distance(player_creature(), anchor(0)) > 700) {
            wake_boss();
            r.m_step = 2;
        }
        break;
    case 2:
        groups_pair_approach(fighters, home_markers, 50, 5, nullptr);
        if (!prune_wave_all(prey, fighters, false, 100, false)) {
            quota_or_display = 15;
            Body* second = fighters.size() > 1 ? as_body(fighters[1].get()) : nullptr;
            round_or_speaker = second && second->m_shock == 0 ? 1 : 0;
            CROWD_STARTED = 0;
            r.m_step = 3;
        }
        break;
    case 3:
        show_big_letters(dialog_text(dialog_lines::VICTORY_LETTERS, 0), Vec2(0, 0), 4.5f, true);
        victory_step();
        groups_pair_approach(fighters, home_markers, 50, 5, nullptr);
        if (quota_or_display > 0) {
            quota_or_display -= g_game_dt;
            break;
        }
        freeze(0.6f);
        if (round_or_speaker == 0 ||
            play_dialog_on(152, fighters.size() > 1 ? fighters[1].get() : nullptr, 0, -1, true, 0, 0, 0))
            r.m_step = 4;
        break;
    case 4:
        hunt_day = hunt_day_won(hunt_day);
        r.m_step = 5;
        break;
    case 5: {
        group_approach(fighters, anchors[0], 50, 100000, nullptr);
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
    confine_fighters(fighters, true);
    crowd_rhythm(g_excitement);
    if (record.m_state == 0) ground_step(record);
}

void scene_hunt_keep(Script_ID& record) {
    if (!LEVEL_INIT && !build_keep()) {
        // Only the hunting ground's way in leads here; any other load goes back to the menu.
        set_level_to_load("MENUE.seria");
        return;
    }
    confine_fighters(fighters, true);
    crowd_rhythm(g_excitement);
    if (record.m_state == 0) keep_step(record);
}
