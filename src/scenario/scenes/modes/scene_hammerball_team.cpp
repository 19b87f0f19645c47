#include "scenario/scene_interface.h"
#include "scenario/campaign/modes.h"

#include <algorithm>
#include <string>

namespace {

// The stage slots this scene keeps its memory in, named by what they hold.
// INT1: team A's score.
int& score_a = INT1;
// INT2: team B's score.
int& score_b = INT2;
// INT4: 1 once the gold ball is in play, for the rest of the level.
int& gold_ball_played = INT4;
// INT5: 1 once the round's reward of a single player is handed out.
int& reward_given = INT5;
// FLOAT1: the match time the clock is given.
float& match_time = FLOAT1;
// LIST9: the field's anchors in the order of ANCHORS.
std::vector<Link>& anchors = LIST9;
// LIST5: team A's score digit places.
std::vector<Link>& digits_a = LIST5;
// LIST4: team B's score digit places.
std::vector<Link>& digits_b = LIST4;
// LIST12: team A's fighters.
std::vector<Link>& team_a = LIST12;
// LIST1: team B's fighters.
std::vector<Link>& team_b = LIST1;
// LIST6: every fighter, in line-up order.
std::vector<Link>& fighters = LIST6;
// LIST3: the start markers, one per fighter, in line-up order.
std::vector<Link>& start_markers = LIST3;
// LINK3: the centre anchor of the line-up.
Link& centre_anchor = LINK3;
// LINK7: the golden hammer.
Link& golden_hammer = LINK7;
// LINK12: the robot that carries the gold ball.
Link& ball_robot = LINK12;

// The field's anchors, in the order the scene keeps them.
constexpr int64_t ANCHORS[] = {
    hammerball_field::LINE_UP_CIRCLE, hammerball_field::BALL_SPOT,   hammerball_field::ANNOUNCER,
    hammerball_field::HAMMER_PLACE,   hammerball_field::LAYER_MARK,  hammerball_field::LEFT_HANGER,
    hammerball_field::RIGHT_HANGER,   hammerball_field::UNUSED_MARK, hammerball_field::RALLY_TARGET};
constexpr int ANNOUNCER_CHARACTER = 16;
constexpr uint32_t CLOCK_COLOUR = 0xFF74CD24;
constexpr int GOLDEN_HAMMER = 206;

void rewind(int dialog) {
    DM* dm = DM::instance();
    if (Dialog* d = dm ? dm->get_dialog(dialog) : nullptr) d->m_play_state = 0;
}

Node* anchor(size_t i) {
    return i < anchors.size() ? anchors[i].get() : nullptr;
}
Body* announcer() {
    return as_body(anchor(2));
}
bool say(int dialog, int first, int last, int camera) {
    return play_dialog_on(dialog, announcer(), first, last, camera, 0, 0, 0);
}
void freeze() {
    freeze_players(0.6f, true);
}
void release() {
    release_players(true);
}
void sound_at(const char* name, Node* source, float volume) {
    if (SX* sx = SX::instance())
        sx->play_at(8, name, source, volume, 1.0f, nullptr, nullptr, &g_effect_volume, false, false);
}

bool one_player() {
    return active_player_count() < 2;
}

void build() {
    for (int64_t id : ANCHORS) anchors.emplace_back(level_object(id));
    for (int64_t id : hammerball_field::TEAM_A_DIGITS) digits_a.emplace_back(level_object(id));
    for (int64_t id : hammerball_field::TEAM_B_DIGITS) digits_b.emplace_back(level_object(id));
    find_human_set_character(ANCHORS[2], ANNOUNCER_CHARACTER);

    Body* centre = as_body(anchor(0));
    if (one_player()) {
        // The series: one more vorgal machine a round, and the last of them stronger.
        struct Round {
            int count, level;
            float time;
        };
        constexpr Round ROUNDS[] = {{1, 1, 60}, {2, 1, 120}, {3, 2, 120}};
        if (MODE_ROUND >= 0 && MODE_ROUND < 3) {
            const Round& r = ROUNDS[MODE_ROUND];
            line_up_fighters(centre, 200, nullptr, false, true, r.count, r.level, 1, 7, 0, 0, 0,
                             "copter_grunt", false);
            match_time = r.time;
        }
    } else {
        line_up_fighters(centre, 200, nullptr, false, true, 0, 1, 0, 7, 0, 0, 0, "copter_grunt", false);
        match_time = 120;
    }
    if (one_player())
        if (PM* pm = PM::instance(); pm && pm->get_profile(0)) pm->get_profile(0)->start_stage();

    // The golden hammer hangs over the field from its two hangers.
    if (Bonus* hammer = create_item(link_position(anchors[3]), GOLDEN_HAMMER, anchor(4), 1.0f)) {
        attach_to_object(hammer, ANCHORS[3], -2.0f, 10.0f);
        hammer->m_layer = 0;
        golden_hammer.set(hammer);
        hammer->create_joint(hammer, anchor(5), 1, 5.0f, 0, 1.0f, -15, 0, 0, 0, 0, 0, 0, 1, true, 1000000,
                             false, "", false);
        hammer->create_joint(hammer, anchor(6), 1, 5.0f, 0, 1.0f, 15, 0, 0, 0, 0, 0, 0, 1, true, 1000000,
                             false, "", false);
    }
    score_a = 0;
    score_b = 0;
    centre_anchor = anchors[0];
    start_crowd(0);
    LEVEL_INIT = true;
}

void put_ball_into_play() {
    const float r = random_float(0, team_ball_range(score_a + score_b));
    const Vec2 p = link_position(anchors[1]);
    Node* mark = anchor(4);
    Body* ball = nullptr;
    const BallKind kind = team_ball_kind(r);
    switch (kind) {
    case BallKind::gold: {
        const float health = std::clamp(0.25f * float(team_b.size() + team_a.size()), 0.6f, 1.6f);
        ball = make_gold_ball(p, mark, health, ball_robot);
        gold_ball_played = 1;
        break;
    }
    case BallKind::glitch:
        ball = make_glitch_ball(p, mark);
        break;
    case BallKind::hotpot:
        ball = make_hotpot_ball(p, mark);
        break;
    case BallKind::stone:
        ball = make_stone_ball(p, mark);
        break;
    }
    RALLY_TARGET.set(ball);
    rewind(142);
    say(142, 0, -1, 1);
    if (kind == BallKind::gold)
        show_gong_text(dialog_text(dialog_lines::HAMMER_GOLD_BALL, 0), int(CLOCK_COLOUR), 6.0f);
}

// Removes the ball; the gold ball goes with the robot that carries it.
void remove_ball(Body* ball) {
    Node* holder = ball->holder();
    if (Body* carrier = as_body(holder); carrier && holder != (g_sg ? g_sg->world() : nullptr)) {
        sg_kill(carrier);
        return;
    }
    sg_kill(ball);
}

bool listed(const std::vector<Link>& list, int64_t id) {
    for (const Link& l : list)
        if (l.id() == id) return true;
    return false;
}

void goal(Body* ball, std::vector<Link>& scorers, std::vector<Link>& digits, float extra, uint32_t colour,
          int& score) {
    if (Node* attacker = ball->m_attacker.get(); attacker && listed(scorers, attacker->m_iId))
        react('s', attacker, ball, float(ball->m_scores), extra);
    for (Link& l : digits)
        if (Body* digit = as_body(l.get())) {
            digit->m_brightness = 3000;
            digit->m_brightshift = 500;
            digit->m_lightcolor = Color4::from_argb(colour);
        }
    score += ball->m_scores;
    if (gold_ball_played) TIMER = 0;
    remove_ball(ball);
}

void play(Script_ID& r) {
    if (gold_ball_played && !ball_robot.is_null()) {
        prune_wave(team_b, ball_robot, true, 100, false);
    } else {
        for (size_t i = 0; i < team_b.size(); ++i) {
            if (i < team_b.size() / 2)
                fighter_rally_step(team_b[i], anchors[8], true, 100, false);
            else
                for (Link& opponent : team_a) duel_step(team_b[i], opponent, true, 75, false);
        }
    }
    prune_team(team_a);
    prune_team(team_b);
    if (ball_robot.is_null() && (team_a.empty() || team_b.empty())) {
        r.m_step = 8;
        return;
    }
    // The end of the time holds the frame in step 10, even when a goal falls in the same frame.
    bool time_up = false;
    if (!gold_ball_played &&
        show_clock(match_time, dialog_text(dialog_lines::HAMMER_CLOCK, 0), int(CLOCK_COLOUR))) {
        r.m_step = 10;
        time_up = true;
    }
    Body* ball = as_body(RALLY_TARGET.get());
    if (!ball) {
        if (!time_up) r.m_step = 5;
        return;
    }
    g_camera_watch[0].set(ball);
    Vec2 origin(0, 0);
    ball->local_to_world(origin);
    if (origin.x > GOAL_B_X) {
        goal(ball, team_b, digits_b, 2.0f, LAMP_SECOND_SIDE, score_b);
    } else if (origin.x < GOAL_A_X) {
        goal(ball, team_a, digits_a, 1.0f, LAMP_FIRST_SIDE, score_a);
    } else {
        return;
    }
    if (!time_up) r.m_step = 5;
}

// The lamp of a player made again, in its team's colour, hung over its machine.
void add_lamp(Body* machine, const Vec2& at, int team) {
    Body* lamp = create_bonus(at, 177);
    if (!lamp) return;
    const uint32_t colour = team == 0 ? LAMP_FIRST_SIDE : LAMP_SECOND_SIDE;
    lamp->m_glowcolor = int(colour);
    lamp->m_lightcolor = Color4::from_argb(colour);
    lamp->m_layer = 0;
    lamp->m_brightness = 1000;
    if (!sg_add(lamp, 0)) {
        delete lamp;
        return;
    }
    lamp->m_owner.set(machine);
    machine->create_joint(machine, lamp, 5, 5.0f, 1.0f, 1.0f, 0, 18, 0, -14, 0, 0, 0.5f, 1, true, 1000000,
                          false, "", false);
}

void remake_players() {
    PM* pm = PM::instance();
    if (!pm) return;
    const int players = active_player_count();
    for (int i = 0; i < players; ++i) {
        Profile* profile = pm->get_profile(i);
        if (!profile || profile->m_pilot.get()) continue;
        const Vec2 p =
            size_t(i) < start_markers.size() ? link_position(start_markers[size_t(i)]) : Vec2(0, 0);
        PC* machine = Create_player(p, profile, 200, 0, 0, nullptr, 1, 0, 1);
        if (!machine) continue;
        const int team = team_of_player(i, players);
        add_lamp(machine, p, team);
        g_players.push_back(PlayerRow{Link(machine)});
        (team == 0 ? team_a : team_b).emplace_back(machine);
        if (size_t(i) < fighters.size())
            fighters[size_t(i)].set(machine);
        else
            fighters.emplace_back(machine);
    }
}

void match_over(Script_ID& r) {
    if (Body* ball = as_body(RALLY_TARGET.get())) remove_ball(ball);
    const int w = score_a == score_b ? 0 : score_a > score_b ? 1 : 2;
    freeze();
    if (!say(145, 0, 2, 1) || !say(145, w + 1, w + 2, 1)) return;
    if (team_a.empty() || team_b.empty()) {
        r.m_step = 11;
        return;
    }
    const Vec2 box(0, -90);
    if (w == 0) {
        if (one_player()) {
            g_camera_watch[0] = team_a.front();
            if (!play_dialog_at(145, box, 4, 5, 0, 11, STD_BACKGROUND, 0)) return;
            for (PlayerRow& row : g_players)
                if (Body* machine = as_body(row.m_creature.get())) machine->destroy();
            g_players.clear();
            r.m_step = 11;
        } else {
            if (!say(145, 5, 9, 1)) return;
            release();
            r.m_step = 8;
        }
        return;
    }
    std::vector<Link>& losers = w == 1 ? team_b : team_a;
    g_camera_watch[0] = losers.front();
    if (!play_dialog_at(145, box, 4, 5, 0, 11, STD_BACKGROUND, 0)) return;
    for (Link& l : losers) sg_kill(l.get());
    r.m_step = 11;
}

void drop_hammer(Script_ID& r) {
    Bonus* hammer = dynamic_cast<Bonus*>(golden_hammer.get());
    if (!hammer) {
        r.m_step = 13;
        return;
    }
    if (!say(143, 0, -1, 1)) return;
    if (FX* fx = FX::instance())
        for (size_t i : {3, 5, 6})
            if (Graphics* object = dynamic_cast<Graphics*>(anchor(i)))
                fx->fire(object, 9, 0, 0, 250, 0.1f, nullptr, nullptr, 1.0f);
    sound_at("metall_03", hammer, 100);
    sound_at("gold_01", hammer, 100);
    if (g_sg) g_sg->remove_joints(0, hammer->m_iId);
    sg_kill(anchor(5));
    sg_kill(anchor(6));
    hammer->m_owner.set(nullptr);
    hammer->m_layer = 11;
    camera_clear_watch();
    g_camera_watch[0].set(hammer);
    r.m_step = 12;
}

void reward(Script_ID& r) {
    if (!reward_given) {
        if (!one_player()) {
            r.m_step = 14;
            return;
        }
        reward_given = 1;
        if (!player_creature()) {
            r.m_step = 14;
            return;
        }
        pay_round(MODE_ROUND);
        MODE_ROUND += 1;
        if (MODE_ROUND < 3) {
            r.m_step = 13;
            return;
        }
    }
    drop_hammer(r);
}

void step(Script_ID& r) {
    switch (r.m_step) {
    case 0:
        if (overlay_text_step(dialog_text(dialog_lines::HAMMER_ROUNDS, MODE_ROUND).c_str(), 3.0f, "black",
                              true))
            r.m_step = 1;
        play_dialog_at(46, Vec2(320, 240), 0, -1, 1, 0, 0, 0);
        break;
    case 1:
        freeze();
        r.m_step = 2;
        break;
    case 2:
        if (say(140, 0, 2, 1)) r.m_step = 3;
        break;
    case 3:
        put_ball_into_play();
        release();
        camera_clear_watch();
        g_camera_watch[0] = RALLY_TARGET;
        r.m_step = 4;
        break;
    case 4:
        play(r);
        break;
    case 5:
        groups_pair_approach(fighters, start_markers, 50, 1000, nullptr);
        if (TIMER != 0) remake_players();
        r.m_step = 6;
        break;
    case 6:
        if (TIMER == 0 || score_a >= 10 || score_b >= 10) {
            r.m_step = 10;
            break;
        }
        if (!say(141, 0, 1, 0)) break;
        freeze();
        if (!say(141, 1, 2, 1)) break;
        rewind(141);
        r.m_step = 1;
        break;
    case 8:
        if (prune_wave_all(team_a, team_b, true, 100, false)) break;
        freeze();
        score_a = int(team_a.size());
        score_b = int(team_b.size());
        {
            const int w = score_a <= score_b ? 2 : 1;
            if (say(146, w + 1, w + 2, 1)) r.m_step = 11;
        }
        break;
    case 10:
        match_over(r);
        break;
    case 11:
        reward(r);
        break;
    case 12: {
        Bonus* hammer = dynamic_cast<Bonus*>(golden_hammer.get());
        if (!hammer) {
            r.m_step = 13;
            break;
        }
        if (!play_dialog_at(144, Vec2(0, -90), 0, -1, 0, 11, STD_BACKGROUND, 0)) break;
        release();
        if (!hammer->m_owner.is_null()) {
            if (SX* sx = SX::instance())
                sx->play_at(8, "crowd_arena_win_01", g_sg ? g_sg->world() : nullptr, 200, 1.0f, nullptr,
                            nullptr, &g_effect_volume, false, false);
            r.m_step = 13;
        }
        break;
    }
    case 13:
        if (score_it(nullptr, 5.0f))
            set_level_to_load(MODE_ROUND < 3 ? "HAMMERBALL_MULTY.seria" : "MENUE.seria");
        break;
    case 14:
        if (overlay_fade_step(3.0f, "black")) set_level_to_load("MENUE.seria");
        break;
    default:
        break;
    }
}

} // namespace

void scene_hammerball_team(Script_ID& record) {
    if (!LEVEL_INIT) build();
    if (record.m_step != 8) {
        const float rate = gold_ball_played ? 0.0f : 20.0f;
        regen_fighters(team_a, rate);
        regen_fighters(team_b, rate);
    }
    crowd_rhythm(g_excitement);
    confine_fighters(fighters, true);
    groups_pair_approach(fighters, start_markers, 50, 40, nullptr);
    digit_roll(score_a, digits_a, true);
    digit_roll(score_b, digits_b, true);
    step(record);
}
