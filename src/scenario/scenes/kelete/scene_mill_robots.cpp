#include "scenario/scene_interface.h"
#include "scenario/campaign/kelete.h"

// KELETE's mill on the companion's road. Part 0: three cyclon robots stop the player and the companion
// and talk; part 1: they fight, the second and third holding their posts while the player stays low,
// and cannon creatures roll down the two ramps. The victory goes to the score screen for the mill. A
// later load in part 1 shows only the caption before the fight.
namespace {

// The stage slots this scene keeps its memory in, named by what they hold.
// LIST9: the player's start, the three robots' starts, the third robot's post and the two objects the
// cannons and their wheels are put before.
std::vector<Link>& places = LIST9;
// LIST8: the two ramp tops and the spot the camera shows during the talk.
std::vector<Link>& ramps = LIST8;
// LIST6: the player, then the companion.
std::vector<Link>& side = LIST6;
// LIST5: the three robots.
std::vector<Link>& robots = LIST5;
// LIST4: the cannon creatures.
std::vector<Link>& cannons = LIST4;
// LINK12: the second robot (the companion only while the level is built).
Link& second_robot = LINK12;
// LINK7: the third robot.
Link& third_robot = LINK7;
// FLOAT1: seconds to the next cannon creature.
float& cannon_timer = FLOAT1;
// INT2: cannon creatures made so far.
int& cannons_made = INT2;
// INT3: the ramp the next cannon creature rolls from (0: A, 1: B).
int& ramp = INT3;

constexpr int COMPANION = 21;
constexpr int CAPTION_TAIL = 46, ROBOT_TALK = 77;
constexpr const char* NEXT_FILE = "KELETE_mill.seria";
constexpr int STAGE = 19;
// The robots hold their posts while the player stays below this height.
constexpr float HIGH_GROUND = -570;
constexpr float ROBOT_SCALES[3] = {0.7f, 1.0f, 1.3f};

Link first_player() {
    return g_players.empty() ? Link() : g_players.front().m_creature;
}
Link entry(const std::vector<Link>& list, size_t i) {
    return i < list.size() ? list[i] : Link();
}
Node* scene_root_first() {
    Node* root = g_sg ? g_sg->root() : nullptr;
    return root && !root->m_children.empty() ? root->m_children.front() : nullptr;
}

void build() {
    places.clear();
    ramps.clear();
    for (int64_t id : kelete_fabrica::PLACES) places.emplace_back(level_object(id));
    for (int64_t id :
         {kelete_fabrica::RAMP_TOPS[0], kelete_fabrica::RAMP_TOPS[1], kelete_fabrica::CAMERA_SPOT})
        ramps.emplace_back(level_object(id));
    const Vec2 start = link_position(places[0]);
    if (g_fighter_hooks.load_player)
        if (Node* player = g_fighter_hooks.load_player(start, first_profile(), nullptr, true, true, 1)) {
            g_players.push_back(PlayerRow{Link(player)});
            side.push_back(g_players.front().m_creature);
        }
    PM* pm = PM::instance();
    if (NPC* c = spawn_character(start + Vec2(-100, 40), pm ? pm->find_character(COMPANION) : nullptr, true,
                                 nullptr, true)) {
        c->set_max_health(350);
        stand_with_players(c);
        second_robot.set(c);
        side.emplace_back(c);
    }
    for (size_t k = 0; k < 3; ++k) {
        Polypod* robot = make_cyclon_robot(link_position(places[k + 1]), 2, ROBOT_SCALES[k], 1.0f);
        robots.emplace_back(robot);
        if (k == 1) second_robot.set(robot);
        if (k == 2) third_robot.set(robot);
    }
    cannons_made = 0;
    if (SX* sx = SX::instance())
        sx->play_at(17, "dungeon", scene_root_first(), 60, 1.0f, nullptr, nullptr, &g_effect_volume, true,
                    false);
    NEXT_LEVEL = NEXT_FILE;
    if (Profile* p = first_profile()) {
        p->m_stage_count = std::max(p->m_stage_count, STAGE);
        p->start_stage();
    }
    LEVEL_INIT = true;
}

// The robots turn on the player; a robot already gone is passed over.
void start_fight(Script_ID& r) {
    cannon_timer = 5;
    start_crowd(0);
    for (const Link& robot : robots)
        if (Body* b = as_body(robot.get())) b->m_belongs = 1;
    release_players(true);
    r.m_step = 2;
}

bool caption() {
    play_dialog_at(CAPTION_TAIL, Vec2(320, 240), 0, -1, 0, 0, 0, 0);
    return overlay_text_step(dialog_text(dialog_lines::KELETE_FABRICA_CAPTION, 0).c_str(), 3.0f, "black",
                             true);
}

void talk(Script_ID& r) {
    switch (r.m_step) {
    case 0:
        if (caption()) r.m_step = 1;
        break;
    case 1: {
        g_camera_watch[0].set(ramps[2].get());
        const Link player = first_player();
        order_approach(player, places[0], 10, 5, nullptr);
        group_approach(side, player, 60, 5, nullptr);
        for (size_t k = 0; k < 3; ++k) order_approach(entry(robots, k), places[k + 1], 10, 30, nullptr);
        Node* speaker = entry(robots, 2).get();
        if (play_dialog_on(ROBOT_TALK, speaker, 0, 2, true) &&
            play_dialog_on(ROBOT_TALK, player.get(), 2, 3, true) &&
            play_dialog_on(ROBOT_TALK, speaker, 3, 6, true) &&
            play_dialog_on(ROBOT_TALK, player.get(), 6, 7, true) &&
            play_dialog_on(ROBOT_TALK, speaker, 7, -1, true)) {
            start_fight(r);
            r.m_state = 1;
        }
        break;
    }
    default:
        break;
    }
}

void fight(Script_ID& r) {
    switch (r.m_step) {
    case 0:
        if (caption()) start_fight(r);
        break;
    case 2: {
        g_excitement = 100;
        Body* player = as_body(first_player().get());
        if (!(player && player->position().y <= HIGH_GROUND)) {
            if (robots.size() > 2) order_approach(second_robot, places[2], 10, 150, nullptr);
            if (robots.size() > 1) order_approach(third_robot, places[4], 10, 150, nullptr);
        }
        ramp_cannon_step(cannons, ramps, cannons_made, ramp, cannon_timer, places[5].get(), places[6].get());
        const bool fighting = prune_wave_all(robots, side, true, 100, false);
        cannon_timer -= g_game_dt;
        if (!fighting) {
            for (const Link& c : cannons)
                if (Body* b = as_body(c.get())) b->destroy();
            freeze_players(0.6f, true);
            r.m_step = 3;
        }
        break;
    }
    case 3:
        order_approach(first_player(), places[1], 30, 5, nullptr);
        order_approach(second_robot, first_player(), 60, 5, nullptr);
        show_big_letters(dialog_text(dialog_lines::VICTORY_LETTERS, 0), Vec2(0, 0), 4.5f, true);
        if (victory_step()) score_it(NEXT_FILE, 5.0f);
        break;
    default:
        break;
    }
}

} // namespace

void scene_mill_robots(Script_ID& record) {
    if (!LEVEL_INIT) build();
    confine_fighter(first_player().get(), true);
    crowd_rhythm(g_excitement);
    if (record.m_state == 0)
        talk(record);
    else if (record.m_state == 1)
        fight(record);
}
