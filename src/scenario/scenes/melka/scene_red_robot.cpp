#include "scenario/scene_interface.h"
#include "scenario/campaign/melka.h"

// MELKA's siege, the red robot. The first visit (part 0): a title and the caption, the player flies to
// its approach point, the speaker (character 10) tells of the robot, and the robot walks from the side
// entry to its home by the wall. A later visit (part 1) starts with the caption, the player at the
// approach point and the robot at home. The fight is a cycle: the robot gathers itself for 15 seconds,
// then charges at the side entry while saw copters come in one after another, until its charge is spent
// (about ten seconds) and it walks home again. It falls when beaten or when either of its two boosters is
// destroyed; the player then gets a weapon noted, a reward item and ten points of stage score.
namespace {

using namespace siege_robot;

// The stage slots this scene keeps its memory in, named by what they hold.
// LIST9: the anchors A0 to A3 in their order; a missing one keeps its place, empty.
std::vector<Link>& anchors = LIST9;
// LIST5: the speaker.
std::vector<Link>& speakers = LIST5;
// LIST6: the robot.
std::vector<Link>& robots = LIST6;
// LIST4: the saw copters of the charges.
std::vector<Link>& saws = LIST4;
// LINK12: the robot; LINK9 and LINK5: its two boosters, which its builder keeps there.
Link& robot_link = LINK12;
Link& left_booster = LINK9;
Link& right_booster = LINK5;
// FLOAT10: the robot's charge in seconds: it gathers up to 20 and spends 1.5 a second charging.
float& charge = FLOAT10;
// FLOAT9: seconds to the next saw copter of a charge.
float& saw_timer = FLOAT9;

enum Anchor { A0, A1, A2, A3 };
constexpr int ARRIVAL = 0, FIGHT = 1;
constexpr int TALK = dialog_lines::SIEGE_ROBOT_TALK.dialog;
constexpr int CAPTION = 4; // 212's line of the siege captions
constexpr int TITLE = 1;   // 212's line of the siege titles
constexpr const char* NEXT = "MELKA_assault5_humid.seria";
// The charge gathered at most, and above which the robot charges.
constexpr float CHARGE_MAX = 20, CHARGE_READY = 15, CHARGE_SPENT_PER_SECOND = 1.5f;
constexpr float FIRST_SAW = 4.0f;
// The reward: the weapon noted in the profile and the bonus item.
constexpr int REWARD_WEAPON = 241, REWARD_BONUS = 30, REWARD_SCORE = 10;
constexpr int SCORED = 7;

Link anchor(Anchor a) {
    return siege_entry(anchors, a);
}
Node* speaker() {
    return siege_entry(speakers, 0).get();
}
Node* robot() {
    return robots.empty() ? nullptr : robots.back().get();
}

void build(const Script_ID& r) {
    anchors.clear();
    speakers.clear();
    for (int64_t id : ANCHORS) anchors.emplace_back(level_object(id));
    speakers.emplace_back(find_human_set_character(SPEAKER, SPEAKER_CHARACTER));
    g_camera = link_position(anchor(A0));
    // The panel at 400 of the 600 lines of the logical screen.
    show_dialog_panel(400.0f / 600.0f, false, 1.0f, "decor_strip_01", nullptr);
    if (r.m_state == ARRIVAL) siege_load_player(g_camera, nullptr);
    DAY_TIME = 19;
    start_crowd(0);
    siege_open_stage(12);
    NEXT_LEVEL = NEXT;
    LEVEL_INIT = true;
}

void make_robot(const Vec2& at) {
    Polypod* robot = make_red_robot(at, 3, 1.0f, 3.0f, 1.0f);
    robot_link.set(robot);
    if (robot) robot->m_layer |= 0x100;
    robots.emplace_back(robot);
}

bool both_boosters() {
    return !left_booster.is_null() && !right_booster.is_null();
}

// The robot gathers itself; true once it is beaten (the saw copters go and the machines stop).
void gathering(Script_ID& r) {
    if (charge < CHARGE_MAX) charge += g_game_dt;
    if (both_boosters() && charge > CHARGE_READY) {
        saw_timer = FIRST_SAW;
        r.m_step = 5;
    }
    if (!prune_wave(robots, siege_player(), true, 100, false)) {
        for (const Link& saw : saws)
            if (Body* b = as_body(saw.get())) b->destroy();
        freeze_players(0.75f, true);
        r.m_step = 6;
    }
}

// The robot charges at the side entry while saw copters come in, then walks home.
void charging(Script_ID& r) {
    std::erase_if(robots, [](const Link& l) { return l.is_null(); });
    if (robots.empty()) {
        r.m_step = 6;
        return;
    }
    // Bodies thrown far out of the widened arena are swept away.
    kill_outside_box(Vec2(g_arena_bounds[0], g_arena_bounds[1]), Vec2(g_arena_bounds[2], g_arena_bounds[3]),
                     30);
    if (charge >= 0) charge -= CHARGE_SPENT_PER_SECOND * g_game_dt;
    if (charge >= 0) {
        group_approach(robots, anchor(A2), 30, 1000, nullptr);
        // The arena does not hold it back while it charges.
        if (Creature* c = as_creature(robot())) c->arena_flag = false;
    } else {
        group_approach(robots, anchor(A3), 30, 100, nullptr);
        if (creature_distance(siege_player().get(), robot()) < 200 ||
            creature_distance(robot(), anchor(A3).get()) < 200) {
            r.m_step = 4;
            return;
        }
    }
    if (!both_boosters()) {
        if (Body* b = as_body(robot())) b->destroy();
        r.m_step = 6;
        return;
    }
    if (saw_timer < 0) {
        const Vec2 at = link_position(anchor(A0)) + Vec2(random_float(-250, 250), 100);
        if (Polypod* saw = make_copter_saw(at, 3, 0.7f, 1.2f, 0.4f, 1.0f, nullptr)) {
            // It comes in already moving down at 10 a step.
            saw->old_position() += Vec2(0, 10);
            saws.emplace_back(saw);
        }
        saw_timer = random_float(2.5f, 5.0f);
    } else {
        saw_timer -= g_game_dt;
    }
    prune_wave(saws, siege_player(), true, 100, false);
}

void reward() {
    if (Bonus* weapon = create_item(Vec2(0, 0), REWARD_WEAPON, nullptr, 1.0f)) {
        if (Profile* p = first_profile()) p->note_weapon(weapon);
        sg_kill(weapon);
    }
    give_bonus(REWARD_BONUS, first_profile());
    STAGE_SCORE += REWARD_SCORE;
}

void arrival(Script_ID& r) {
    switch (r.m_step) {
    case 0:
        if (siege_title(TITLE)) r.m_step = 1;
        break;
    case 1:
        if (siege_veil(CAPTION)) r.m_step = 2;
        break;
    case 2:
        order_approach(siege_player(), anchor(A1), 10, 5, nullptr);
        if (creature_distance(siege_player().get(), anchor(A1).get()) < 30 &&
            play_dialog_on(TALK, speaker(), 0, 7, true, 0, 0, 0)) {
            make_robot(link_position(anchor(A2)));
            r.m_step = 3;
        }
        break;
    case 3:
        confine_fighter(siege_player().get(), true);
        order_approach(siege_player(), anchor(A1), 10, 5, nullptr);
        group_approach(robots, anchor(A3), 30, 100, nullptr);
        // At home, the fight's talk follows at once; a robot that never came counts as home.
        if (creature_distance(siege_entry(robots, 0).get(), anchor(A3).get()) < 70 || robots.empty())
            r.m_state = FIGHT;
        break;
    default:
        break;
    }
}

void fight(Script_ID& r) {
    switch (r.m_step) {
    case 0:
        if (siege_veil(CAPTION)) {
            siege_load_player(link_position(anchor(A1)), nullptr);
            make_robot(link_position(anchor(A3)) + Vec2(0, 100));
            r.m_step = 3;
        }
        break;
    case 3:
        confine_fighter(siege_player().get(), true);
        order_approach(siege_player(), anchor(A1), 10, 5, nullptr);
        if (play_dialog_on(TALK, speaker(), 8, 11, false, 0, 0, 0)) {
            release_players(true);
            r.m_step = 4;
        } else {
            g_camera_watch[0].set(anchor(A3).get());
            group_approach(robots, anchor(A3), 30, 100, nullptr);
        }
        break;
    case 4:
        gathering(r);
        break;
    case 5:
        charging(r);
        break;
    case 6:
        calm_crowd(false);
        CROWD_STARTED = 0;
        order_approach(siege_player(), Link(speaker()), 50, 50, nullptr);
        show_big_letters(dialog_text(dialog_lines::VICTORY_LETTERS, 0), Vec2(0, 0), 4.5f, true);
        if (victory_step() && play_dialog_on(TALK, siege_player().get(), 12, -1, true, 0, 0, 0)) {
            reward();
            r.m_step = SCORED;
        }
        break;
    case SCORED:
        score_it(NEXT, 8.0f);
        break;
    default:
        break;
    }
}

} // namespace

void scene_red_robot(Script_ID& record) {
    if (!LEVEL_INIT) build(record);
    Node* player = siege_player().get();
    if (creature_distance(player, anchor(A1).get()) > 100) g_camera_watch[0].set(player);
    if (record.m_state == ARRIVAL)
        arrival(record);
    else if (record.m_state == FIGHT)
        fight(record);
    crowd_rhythm(g_excitement);
}
