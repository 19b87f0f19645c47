#include "scenario/scene_interface.h"
#include "scenario/campaign/kadish.h"

#include <algorithm>

// KADISH's hammer-ball series: three matches on the team field against ever more vorgal machines, one a
// load, the record's part being the match. A won match pays coins; the third opens the hammer-ball mode,
// shows the victory and leads on to the white hall. The match itself is the team field's
// (scenario/hammerball_team.h), shared with the mode's match.
namespace {

// The stage slots this scene keeps its memory in, named by what they hold; the match's own are named
// in scenario/hammerball_team.h (INT1/INT2 the scores, FLOAT1 the match time, LIST9 the anchors ...).
// INT1: team A's score.
int& score_a = INT1;
// INT2: team B's score.
int& score_b = INT2;
// FLOAT1: the match time the clock is given.
float& match_time = FLOAT1;
// LIST9: the field's anchors; entry 0 the line-up's centre, 1 the ball's spot, 4 the layer mark.
std::vector<Link>& anchors = LIST9;

constexpr int HAMMERBALL_MODE_BIT = 0x20;
// The step after the next match has been asked for, which does nothing (a step is not saved).
constexpr int LEFT = 14;

Node* anchor(size_t i) {
    return i < anchors.size() ? anchors[i].get() : nullptr;
}
bool one_player() {
    return active_player_count() < 2;
}

void build(const Script_ID& r) {
    team_field_find();
    Body* centre = as_body(anchor(0));
    if (one_player()) {
        // The vorgal machines of each match: (count, level).
        struct Match {
            int count, level;
        };
        constexpr Match MATCHES[] = {{1, 1}, {2, 1}, {2, 3}};
        if (r.m_state >= 0 && r.m_state < 3) {
            const Match& m = MATCHES[r.m_state];
            line_up_fighters(centre, 200, nullptr, false, true, m.count, m.level, 1, 7, 0, 0, 0,
                             "copter_grunt", false);
            match_time = 60;
        }
    } else {
        line_up_fighters(centre, 200, nullptr, false, true, 0, 1, 0, 7, 0, 0, 0, "copter_grunt", false);
        match_time = 180;
    }
    team_field_hang_hammer();
    score_a = 0;
    score_b = 0;
    SUPPLY_STAGE = true;
    start_crowd(0);
    LEVEL_INIT = true;
}

void put_ball_into_play() {
    const float r = random_float(0, series_ball_range(score_a + score_b));
    const Vec2 p = link_position(anchors.size() > 1 ? anchors[1] : Link());
    Node* mark = anchor(4);
    Body* ball = nullptr;
    switch (series_ball_kind(r)) {
    case BallKind::glitch:
        ball = make_glitch_ball(p, mark);
        break;
    case BallKind::hotpot:
        ball = make_hotpot_ball(p, mark);
        break;
    default:
        ball = make_stone_ball(p, mark);
        break;
    }
    RALLY_TARGET.set(ball);
}

// A team left without fighters during the play ends the first two matches at once: no closing lines,
// no pay, the next match. The third would then be asked for a fourth time, which has no line-up, and the
// series could never end: there the match's end is played instead, which leads to the victory.
TeamMatchRules rules_of(const Script_ID& r) {
    return {.put_ball = put_ball_into_play, .wiped_out_step = r.m_state < 2 ? 13 : 10};
}

void reward(Script_ID& r) {
    if (!g_players.empty() && g_players.front().m_creature.get()) pay_coins(series_pay(r.m_state));
    if (r.m_state < 2) {
        r.m_step = 13;
        return;
    }
    if (Profile* p = first_profile(); p && !(p->m_mode_lock & HAMMERBALL_MODE_BIT)) {
        p->m_mode_lock |= HAMMERBALL_MODE_BIT;
        const DialogLines& lines = dialog_lines::SERIES_MODE_BIOGRAPHY;
        p->add_biography(7, 4, dialog_text(lines, 84 - lines.first), dialog_text(lines, 80 - lines.first));
    }
    kill_dialog_panel();
    show_dialog_panel(0.76f, true, 0, "decor_strip_01", nullptr);
    r.m_step = 12;
}

void step(Script_ID& r) {
    if (team_match_step(r, rules_of(r))) return;
    switch (r.m_step) {
    case 0: {
        const int match = std::clamp(r.m_state, 0, 2);
        if (overlay_text_step(dialog_text(dialog_lines::HAMMER_ROUNDS, match).c_str(), 3.0f, "black", true))
            r.m_step = 1;
        play_dialog_at(46, Vec2(320, 240), 0, -1, 1, 0, 0, 0);
        break;
    }
    case 11:
        reward(r);
        break;
    case 12:
        show_big_letters(dialog_text(dialog_lines::VICTORY_LETTERS, 0), Vec2(0, 0), 4.5f, true);
        if (victory_step() && play_dialog_on(174, team_announcer(), 0, -1, true, 0, 0, 0))
            score_it("KADISH_whitehall.seria", 5.0f);
        break;
    case 13:
        if (score_it("KADISH_hammerball.seria", 5.0f)) {
            r.m_state += 1;
            r.m_step = LEFT;
        }
        break;
    default:
        break;
    }
}

} // namespace

void scene_hammerball_series(Script_ID& record) {
    if (!LEVEL_INIT) build(record);
    team_match_upkeep(record, 10.0f);
    step(record);
}
