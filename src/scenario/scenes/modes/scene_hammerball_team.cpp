#include "scenario/scene_interface.h"
#include "scenario/campaign/modes.h"

#include <algorithm>
#include <string>

namespace {

// The stage slots this scene keeps its memory in, named by what they hold; the match's own
// (scenario/hammerball_team.h) are named there.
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
// LIST12: team A's fighters.
std::vector<Link>& team_a = LIST12;
// LIST1: team B's fighters.
std::vector<Link>& team_b = LIST1;
// LINK7: the golden hammer.
Link& golden_hammer = LINK7;
// LINK12: the robot that carries the gold ball.
Link& ball_robot = LINK12;

constexpr uint32_t CLOCK_COLOUR = 0xFF74CD24;

Node* anchor(size_t i) {
    return i < anchors.size() ? anchors[i].get() : nullptr;
}
bool say(int dialog, int first, int last, int camera) {
    return play_dialog_on(dialog, team_announcer(), first, last, camera, 0, 0, 0);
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
    team_field_find();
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
    team_field_hang_hammer();
    score_a = 0;
    score_b = 0;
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
    if (kind == BallKind::gold)
        show_gong_text(dialog_text(dialog_lines::HAMMER_GOLD_BALL, 0), int(CLOCK_COLOUR), 6.0f);
}

// A team left without fighters ends the match in the fight to the end, which names the survivors.
constexpr TeamMatchRules RULES{.put_ball = put_ball_into_play, .wiped_out_step = 8};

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
    if (team_match_step(r, RULES)) return;
    switch (r.m_step) {
    case 0:
        if (overlay_text_step(dialog_text(dialog_lines::HAMMER_ROUNDS, MODE_ROUND).c_str(), 3.0f, "black",
                              true))
            r.m_step = 1;
        play_dialog_at(46, Vec2(320, 240), 0, -1, 1, 0, 0, 0);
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
    team_match_upkeep(record, gold_ball_played ? 0.0f : 20.0f);
    step(record);
}
