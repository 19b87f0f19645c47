#include "scenario/scene_interface.h"
#include "scenario/campaign/kelete.h"

// KELETE's rift: a shaft of three sections, each above the one before, climbed alone. In each of the first
// two sections vorgal machines and fire-can copters come from its two spawn points in turn while one of
// them bursts in a vortex blast every ten seconds; the third holds a vorgal robot. A cleared section opens
// upward, an arrow points the way, and the next begins once the player has crossed the old bound. After
// the third the victory and the score screen lead on to the mill over the rift.
namespace {

// The stage slots this scene keeps its memory in, named by what they hold.
// LIST9: the player's start, the four spawn points (two per section), the robot's start.
std::vector<Link>& places = LIST9;
// LIST8: an anchor looked up only, the vortex-blast objects of sections 0 and 1, the walk target at the end.
std::vector<Link>& anchors = LIST8;
// LIST13: what the machines of sections 0 and 1 go for; the third entry is looked up only.
std::vector<Link>& targets = LIST13;
// LIST6: the player.
std::vector<Link>& side = LIST6;
// LIST10: the section's enemies, then the robot.
std::vector<Link>& enemies = LIST10;
// LINK11: the object the player's machine and the robot are put before.
Link& neighbour = LINK11;
// INT1: the section, 0 to 2.
int& section = INT1;
// INT2: the section's enemies still to come.
int& to_come = INT2;
// INT3: which of the section's two spawn points comes next.
int& turn = INT3;
// FLOAT1: seconds to the next enemy; FLOAT2: seconds to the next vortex blast.
float& spawn_timer = FLOAT1;
float& blast_timer = FLOAT2;
// FLOAT3: the old bound the player crosses to leave the section.
float& old_bound = FLOAT3;

constexpr int CAPTION_TAIL = 46, VOICE = 76;
constexpr int SECTIONS = 3;
// The section's upper bound, and its lower bound once the player has climbed past it.
constexpr float SECTION_TOPS[SECTIONS] = {20, -620, -1404};
constexpr int SECTION_ENEMIES[SECTIONS] = {6, 3, 0};
constexpr float SPAWN_PAUSE = 3, FIRST_BLAST = 7, BLAST_PAUSE = 10;
// An enemy this far below the section's lower bound has fallen out of it.
constexpr float FALLEN = 600;

Link entry(const std::vector<Link>& list, size_t i) {
    return i < list.size() ? list[i] : Link();
}
Link first_player() {
    return g_players.empty() ? Link() : g_players.front().m_creature;
}
Node* scene_root_first() {
    Node* root = g_sg ? g_sg->root() : nullptr;
    return root && !root->m_children.empty() ? root->m_children.front() : nullptr;
}
float& low_y() {
    return g_arena_bounds[3];
}
float& hight_y() {
    return g_arena_bounds[1];
}

void build() {
    for (int64_t id :
         {kelete_rift::PLAYER_START, kelete_rift::SPAWN_POINTS[0][0], kelete_rift::SPAWN_POINTS[0][1],
          kelete_rift::SPAWN_POINTS[1][0], kelete_rift::SPAWN_POINTS[1][1], kelete_rift::ROBOT_START})
        places.emplace_back(level_object(id));
    for (int64_t id : {kelete_rift::KEPT, kelete_rift::BLAST_OBJECTS[0], kelete_rift::BLAST_OBJECTS[1],
                       kelete_rift::WALK_TARGET})
        anchors.emplace_back(level_object(id));
    for (int64_t id :
         {kelete_rift::MACHINE_TARGETS[0], kelete_rift::MACHINE_TARGETS[1], kelete_rift::ROBOT_START})
        targets.emplace_back(level_object(id));
    neighbour.set(level_object(kelete_rift::NEIGHBOUR));
    g_camera = link_position(entry(places, 0));
    Node* player = g_fighter_hooks.load_player ? g_fighter_hooks.load_player(g_camera, first_profile(),
                                                                             neighbour.get(), true, true, 1)
                                               : nullptr;
    if (player) {
        g_players.push_back(PlayerRow{Link(player)});
        side.emplace_back(first_player());
    }
    if (SX* sx = SX::instance())
        sx->play_at(17, kelete_rift::SOUNDS[0], scene_root_first(), 60, 1.0f, nullptr, nullptr,
                    &g_effect_volume, true, false);
    if (Profile* p = first_profile()) {
        p->start_stage();
        p->m_stage_count = std::max(p->m_stage_count, 18);
        p->m_episode = dialog_text(dialog_lines::KELETE_EPISODE, 0);
    }
    NEXT_LEVEL = "KELETE_rift2.seria";
    LEVEL_INIT = true;
}

// The section's bounds and its enemies: the machines to come, or in the last the robot alone.
void set_up_section() {
    turn = 0;
    spawn_timer = 0;
    blast_timer = FIRST_BLAST;
    const int s = std::clamp(section, 0, SECTIONS - 1);
    low_y() = SECTION_TOPS[s];
    if (s > 0) hight_y() = SECTION_TOPS[s - 1];
    to_come = SECTION_ENEMIES[s];
    if (s == SECTIONS - 1) {
        enemies.clear();
        if (Polypod* robot = make_vorgal_robot(link_position(entry(places, 5)), 1, neighbour.get(), 0.5f,
                                               1.0f, true, true))
            enemies.emplace_back(robot);
    }
}

// The vortex blast of the section's object: every other live body is pushed away from it.
void vortex_blast() {
    if (Body* source = as_body(entry(anchors, size_t(section) + 1).get())) {
        source->blast(200, false);
        g_screen_effects.emplace_back(source->position(), 4, 0.0f, 1.0f, 0.0f, 16.0f);
        if (SX* sx = SX::instance())
            sx->play_at(1, kelete_rift::SOUNDS[1], scene_root_first(), 150, 1.0f, nullptr, nullptr,
                        &g_effect_volume, false, false);
    }
    blast_timer = BLAST_PAUSE;
}

void spawn_enemy() {
    const Vec2 at = link_position(gauntlet_spawn_point(places, section, turn, 1));
    Node* enemy = nullptr;
    if (random_int(0, 2) < 2)
        enemy = spawn_vorgal_machine(at, random_int(1, 3), 1, nullptr, 0.4f);
    else
        enemy = spawn_vorgal_firecan(at, random_int(1, 3), nullptr);
    if (enemy) enemies.emplace_back(enemy);
    to_come -= 1;
    spawn_timer = SPAWN_PAUSE;
}

// One frame of the section's fight; true once it is cleared.
bool section_fight() {
    const bool last = section >= SECTIONS - 1;
    confine_fighter(first_player().get(), true);
    if (last) confine_fighters(enemies, true);
    if (spawn_timer > 0) spawn_timer -= g_game_dt;
    if (blast_timer > 0) blast_timer -= g_game_dt;
    if (!last && blast_timer <= 0) vortex_blast();
    if (to_come > 0 && spawn_timer <= 0) spawn_enemy();
    if (!last) group_go_for(enemies, entry(targets, size_t(section)), 10, 2);
    prune_group(enemies);
    for (const Link& l : enemies)
        if (Body* b = as_body(l.get()); b && b->position().y > hight_y() + FALLEN) sg_kill(b);
    if (gauntlet_cleared(to_come, enemies)) return true;
    g_excitement = 100;
    return false;
}

void gauntlet(Script_ID& r) {
    switch (r.m_step) {
    case 0: {
        play_dialog_at(CAPTION_TAIL, Vec2(320, 240), 0, -1, 1, 0, 0, 0);
        const std::string caption = dialog_text(dialog_lines::RIFT_CAPTION, 0);
        if (overlay_text_step(caption.c_str(), 3.0f, "black", true)) {
            release_players(true);
            r.m_step = 1;
        }
        break;
    }
    case 1:
        if (play_dialog_at(VOICE, Vec2(0, -200), 0, 2, 1, 10, 4, 0)) {
            start_crowd(0);
            r.m_step = 2;
        }
        break;
    case 2:
        set_up_section();
        r.m_step = 3;
        break;
    case 3:
        if (section_fight()) {
            old_bound = low_y();
            low_y() = SECTION_TOPS[SECTIONS - 1];
            g_camera_watch[0] = first_player();
            r.m_step = 4;
        }
        break;
    case 4:
        if (section < SECTIONS - 1) {
            if (gauntlet_way_on(1, old_bound, first_player().get())) {
                section += 1;
                remove_transarrow();
                r.m_step = 2;
            }
        } else {
            low_y() = SECTION_TOPS[SECTIONS - 1];
            freeze_players(0.6f, true);
            r.m_step = 5;
        }
        break;
    case 5:
        order_approach(first_player(), entry(anchors, 3), 50, 1000, nullptr);
        show_big_letters(dialog_text(dialog_lines::VICTORY_LETTERS, 0), Vec2(0, 0), 4.5f, true);
        if (victory_step()) score_it("KELETE_rift2.seria", 5.0f);
        break;
    default:
        break;
    }
}

} // namespace

void scene_rift(Script_ID& record) {
    if (!LEVEL_INIT) build();
    crowd_rhythm(g_excitement);
    // Only the first part plays: a continue that raised it finds the shaft built and nothing more.
    if (record.m_state == 0) gauntlet(record);
}
