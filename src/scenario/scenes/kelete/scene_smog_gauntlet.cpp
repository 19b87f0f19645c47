#include "scenario/scene_interface.h"
#include "scenario/campaign/kelete.h"

// KELETE's smog climb: a gauntlet of three sections with the companion. Each section closes the bounds
// around itself and sends saw copters from its two spawn points in turn, a counter showing those not yet
// destroyed; once all are down the bounds open, an arrow points the way (left out of the first section,
// up out of the second), and the next section begins when the player crosses the old bound. After the
// third, the victory and the score screen for the factory.
namespace {

// The stage slots this scene keeps its memory in, named by what they hold.
// LIST9: the player's start, the companion's start, then each section's two spawn points.
std::vector<Link>& places = LIST9;
// LIST8: the copters' target in each section; the third is the companion's goal.
std::vector<Link>& targets = LIST8;
// LIST6: the player, then the companion.
std::vector<Link>& side = LIST6;
// LIST10: the copters of the section.
std::vector<Link>& copters = LIST10;
// LINK11: the object the player, the companion and the copters are put next to.
Link& neighbour = LINK11;
// LINK12: the companion.
Link& companion = LINK12;
// INT1: the section, 0 to 2.
int& section = INT1;
// INT2: the section's copters still to come.
int& to_spawn = INT2;
// INT3: the spawn point that comes next (0: A, 1: B).
int& turn = INT3;
// INT6: the section's copters not yet destroyed.
int& left = INT6;
// FLOAT1: seconds to the next copter; not reset between sections.
float& spawn_timer = FLOAT1;
// FLOAT3: the old bound the player crosses to leave the section.
float& old_bound = FLOAT3;
// FLOAT4, FLOAT5: the smallest x and y the bounds open to once the section is cleared.
float& open_low_x = FLOAT4;
float& open_low_y = FLOAT5;
// FLOAT6: the section's spawn interval.
float& interval = FLOAT6;

constexpr int COMPANION = 21;
constexpr int GAUNTLET_TALK = 168;
constexpr const char* NEXT_FILE = "KELETE_firewall.seria";
constexpr int STAGE = 18;
constexpr int COUNTER_COLOUR = int(0xFF74CD24u);
// Copters below this height have fallen out of the level.
constexpr float LOWEST = 4000;
// The first entry of the places that is a spawn point.
constexpr int FIRST_SPAWN_POINT = 2;
// After the last section the bounds stay open up to here while the player walks on.
constexpr float END_LOW_X = -371, END_LOW_Y = 370;

struct Section {
    GauntletBounds bounds;
    int copters;
    float interval;
    float open_low_x, open_low_y;
    // The arrow's way out (1 up, 2 left); 0 for the last section.
    int way;
};
constexpr Section SECTIONS[3] = {
    {{1768, 3234, 876, 1798}, 2, 3, -410, 1488, 2},
    {{876, 2405, -410, 1488}, 8, 3, -371, 370, 1},
    {{695, 1488, -371, 179}, 12, 2, -371, 370, 0},
};

Link first_player() {
    return g_players.empty() ? Link() : g_players.front().m_creature;
}
Link entry(const std::vector<Link>& list, size_t i) {
    return i < list.size() ? list[i] : Link();
}
const Section& current() {
    return SECTIONS[std::clamp(section, 0, 2)];
}

// The smog source: a warm light with smoke and sparks rising from it.
void light_smog(Body* source) {
    if (!source) return;
    source->m_brightness = 30000;
    source->m_lighttype = 1;
    source->m_lightcolor = Color4::from_argb(0xFFFF8636u);
    source->add_fx({.path = "Media/Particles/smoke_smog.psi",
                    .sprite = "smoke",
                    .count = 1000,
                    .lifetime = 9999,
                    .anchor = source,
                    .anchor_scale = 15,
                    .life_max = 15});
    source->add_fx({.path = "Media/Particles/sparcles_smog.psi",
                    .sprite = "sparcle",
                    .count = 50,
                    .lifetime = 9999,
                    .anchor = source,
                    .anchor_scale = 12});
}

void build() {
    places.clear();
    targets.clear();
    for (int64_t id : {kelete_tunnel::PLAYER_START, kelete_tunnel::COMPANION_START})
        places.emplace_back(level_object(id));
    for (const auto& pair : kelete_tunnel::SPAWN_POINTS)
        for (int64_t id : pair) places.emplace_back(level_object(id));
    for (int64_t id : kelete_tunnel::TARGETS) targets.emplace_back(level_object(id));
    neighbour.set(level_object(kelete_tunnel::NEIGHBOUR));
    g_camera = link_position(places[0]);
    if (g_fighter_hooks.load_player)
        if (Node* player =
                g_fighter_hooks.load_player(g_camera, first_profile(), neighbour.get(), true, true, 1)) {
            g_players.push_back(PlayerRow{Link(player)});
            side.push_back(g_players.front().m_creature);
        }
    PM* pm = PM::instance();
    if (NPC* c = spawn_character(link_position(places[1]), pm ? pm->find_character(COMPANION) : nullptr, true,
                                 neighbour.get(), true)) {
        stand_with_players(c);
        c->set_max_health(10000);
        side.emplace_back(c);
        companion.set(c);
    }
    light_smog(as_body(places[5].get()));
    DAY_TIME = 0;
    NEXT_LEVEL = NEXT_FILE;
    if (Profile* p = first_profile()) {
        p->m_stage_count = std::max(p->m_stage_count, STAGE);
        p->start_stage();
    }
    LEVEL_INIT = true;
}

void set_up_section() {
    turn = 0;
    const Section& s = current();
    gauntlet_set_bounds(s.bounds);
    to_spawn = left = s.copters;
    interval = s.interval;
    open_low_x = s.open_low_x;
    open_low_y = s.open_low_y;
}

// One frame of the section's fight; true once it is cleared.
bool section_fight() {
    spawn_timer -= g_game_dt;
    if (to_spawn > 0 && spawn_timer < 0) {
        const Link point = gauntlet_spawn_point(places, section, turn, FIRST_SPAWN_POINT);
        if (Polypod* copter = make_copter_saw(link_position(point), 1, 0.7f, 1.2f, 0, 1.0f, neighbour.get()))
            copters.emplace_back(copter);
        spawn_timer = interval;
        to_spawn -= 1;
    }
    const size_t before = copters.size();
    prune_group(copters);
    left -= int(before - copters.size());
    confine_fighters(copters, true);
    group_approach(copters, entry(targets, size_t(section)), 60, 2, nullptr);
    show_counter_small(STAGE_SCORE + left, "", COUNTER_COLOUR);
    gauntlet_drop_fallen(copters, LOWEST);
    if (gauntlet_cleared(to_spawn, copters)) return true;
    g_excitement = 100;
    return false;
}

void gauntlet(Script_ID& r) {
    switch (r.m_step) {
    case 0:
        play_dialog_at(GAUNTLET_TALK, Vec2(0, -50), 0, 2, 0, COMPANION, 1, 0);
        if (overlay_text_step(dialog_text(dialog_lines::KELETE_SMOG_CAPTION, 0).c_str(), 3.0f, "black", true))
            r.m_step = 1;
        break;
    case 1:
        release_players(true);
        play_dialog_on(GAUNTLET_TALK, entry(side, 1).get(), 2, 3, false);
        r.m_step = 2;
        break;
    case 2:
        set_up_section();
        r.m_step = 3;
        break;
    case 3:
        if (section_fight()) {
            old_bound = section == 0 ? g_arena_bounds[2] : g_arena_bounds[3];
            g_arena_bounds[2] = open_low_x;
            g_arena_bounds[3] = open_low_y;
            g_camera_watch[0].set(first_player().get());
            g_excitement = 0;
            r.m_step = 4;
        }
        break;
    case 4:
        if (current().way == 0) {
            g_arena_bounds[2] = END_LOW_X;
            g_arena_bounds[3] = END_LOW_Y;
            freeze_players(0.6f, true);
            r.m_step = 5;
        } else if (gauntlet_way_on(current().way, old_bound, first_player().get())) {
            section += 1;
            if (section == 2) start_crowd(0);
            remove_transarrow();
            r.m_step = 2;
        }
        break;
    case 5:
        order_approach(first_player(), entry(places, 6), 50, 30, nullptr);
        show_big_letters(dialog_text(dialog_lines::VICTORY_LETTERS, 0), Vec2(0, 0), 4.5f, true);
        if (victory_step()) score_it(NEXT_FILE, 5.0f);
        break;
    default:
        break;
    }
}

} // namespace

void scene_smog_gauntlet(Script_ID& record) {
    if (!LEVEL_INIT) build();
    crowd_rhythm(g_excitement);
    confine_fighter(first_player().get(), true);
    order_go_for(companion, entry(targets, 2), 5, 2);
    if (record.m_state == 0) gauntlet(record);
}
