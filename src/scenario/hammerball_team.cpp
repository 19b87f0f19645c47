/*
 * Builds the balls of a two-team match and runs the match as a step machine whose memory is the
 * shared stage slots. Steps 1 to 3 bring in a ball, step 4 plays it until it is lost, crosses a
 * goal line, the time ends or a team is wiped out, and steps 5 and 6 remake fallen players and
 * lead back to 1 or on to 10, where the result is settled. A draw between several players goes to
 * the fight of step 8. The field's anchors must be found before the hammer is hung or the
 * announcer speaks, since both look them up by index.
 */
#include "scenario/hammerball_team.h"

#include "scenario/campaign/modes.h"
#include "scenario/scene_interface.h"

#include "actors/polypod.h"
#include "content/bosses.h"
#include "physics/body.h"
#include "physics/body_random.h"
#include "physics/scene_access.h"
#include "scenario/stage.h"
#include "scene/fx.h"
#include "scene/sound_levels.h"
#include "scene/sx.h"

#include <algorithm>
#include <string>

namespace {

// Owns the ball until the insert succeeds; on failure the ball is deleted, so the caller must drop
// its own pointer when this returns null. The points stored in m_scores are what goal() later adds
// to a team's score.
Body* place(Body* ball, Node* mark, int scores) {
    ball->m_importent = true;
    ball->m_scores = scores;
    ball->load();
    if (!sg_insert(ball, mark, false)) {
        delete ball;
        return nullptr;
    }
    return ball;
}

// A small link of the hot pot's burning fuse, added at the end of the world.
Body* fuse_link(const Vec2& at) {
    Body* link = new Body();
    link->set_shape(at.x, at.y, 3, 3, 30, 30, 3);
    link->m_ambient = 0.3f;
    link->m_layer = 0;
    if (!sg_add(link, 0)) {
        delete link;
        return nullptr;
    }
    return link;
}

// Shifts only the previous angle, by up to 0.3 either way, and leaves the current one alone, so
// the ball starts out with a small turn.
void spin(Body* ball) {
    ball->old_angle() -= random_float(-0.3f, 0.3f);
}

} // namespace

// Tested from the top down, so each kind needs only its lower bound. An even draw up to 0.6 gives
// a hot pot about one time in six and otherwise a stone; up to 1.0 it gives gold about 8 times in
// 100.
BallKind team_ball_kind(float r) {
    if (r > 0.92f) return BallKind::gold;
    if (r > 0.78f) return BallKind::glitch;
    if (r > 0.5f) return BallKind::hotpot;
    return BallKind::stone;
}

// Up to 3 goals the top stays at 0.6; 4 goals give 0.8, which lets the glitch in, and 5 or more
// give 1.0, which lets in the gold ball.
float team_ball_range(int total_goals) {
    return std::clamp(0.2f * float(total_goals), 0.6f, 1.0f);
}

Body* make_stone_ball(const Vec2& p, Node* mark) {
    Body* ball = new Body();
    ball->set_shape(p.x, p.y, 36, 36, 35, 35, 12);
    ball->m_layer = 3;
    ball->m_spritename = "ball_stone_large";
    ball->m_sharpness = 4.0f;
    ball->m_fxwidth = 14;
    ball->m_fxwidth_opacity = 0.5f;
    spin(ball);
    return place(ball, mark, int(BallKind::stone));
}

Body* make_hotpot_ball(const Vec2& p, Node* mark) {
    Body* pot = new Body();
    pot->set_shape(p.x, p.y, 37, 37, 27, 27, 12);
    pot->m_layer = 3;
    pot->m_spritename = "ball_hotpot";
    pot->m_sharpness = 4.0f;
    pot->m_fxwidth = 14;
    pot->m_fxwidth_opacity = 0.5f;
    pot->m_explosive = 3000;
    pot->m_explosive_timer = 9999;
    spin(pot);
    pot = place(pot, mark, int(BallKind::hotpot));
    if (!pot) return nullptr;
    // The fuse hangs under the pot, its burning tip lowest.
    Body* previous = fuse_link(p + Vec2(0, 50));
    // The pot is already in the world, so a link that fails here or in the loop does not cost the
    // ball: the pot is returned with the fuse missing or not tied to it.
    if (!previous) return pot;
    previous->m_meta = 0x4000;
    previous->set_max_health(30);
    previous->m_energy += 10000;
    // Works upward from the tip in steps of 10, joining each new link to the one below, so that
    // previous ends as the top link, which the pot is then tied to.
    for (float dy : {40.0f, 30.0f, 20.0f, 10.0f, 0.0f}) {
        Body* link = fuse_link(p + Vec2(0, dy));
        if (!link) return pot;
        link->m_meta = 8;
        link->set_max_health(40);
        link->create_joint(previous, link, 0x101, 10.0f, 0, 1.0f, 0, 0, 0, 0, 0, 0, 0.75f, 1, true, 1000000,
                           false, "", false);
        previous = link;
    }
    pot->create_joint(previous, pot, 0x101, 5.0f, 0, 1.0f, 0, 0, 0, 0, 0, 0, 1.0f, 1, true, 1000000, false,
                      "", false);
    return pot;
}

Body* make_glitch_ball(const Vec2& p, Node* mark) {
    Polypod* glitch = new Polypod();
    glitch->set_shape(p.x, p.y, 25, 25, 30, 30, 8);
    glitch->m_meta = 0x44;
    glitch->m_type = 0x120;
    glitch->m_spasmtype = 10;
    glitch->m_tactics = 0x4400;
    glitch->m_belongs = 7;
    glitch->m_spasm_vitality = 0.9f;
    glitch->m_spasm_dump = 6.0f;
    glitch->m_spasm_shock = 1.5f;
    glitch->set_max_health(20000);
    glitch->m_layer = 3;
    glitch->m_sharpness = 6.0f;
    glitch->m_animationname = "ball_glitch";
    glitch->m_animation_speed = 30;
    glitch->m_fxwidth = 14;
    glitch->m_fxwidth_opacity = 0.5f;
    glitch->m_voice = "vorgal";
    glitch->m_tembr = 1.5f;
    glitch->m_glow = 50;
    glitch->m_glow_max = 75;
    glitch->m_glow_min = 25;
    glitch->m_glowdensity = 15;
    glitch->m_glowcolor = int(0xFF2E8D00u);
    glitch->m_glowcounter = 99;
    // Only the null test matters, as place() returns the pointer it was given; on null the glitch
    // has already been deleted.
    if (!place(glitch, mark, int(BallKind::glitch))) return nullptr;
    if (SX* sx = SX::instance())
        glitch->m_sound_level = sx->play_at(15, "zzz_01", glitch, 100, 1.0f, &glitch->m_sound_level,
                                            &glitch->m_sound_level, &g_effect_volume, true, false);
    // Its saw blade spins beside it.
    Body* blade = new Body();
    blade->set_shape(p.x, p.y, 24, 24, 30, 0, 6);
    blade->m_spasmtype = 16;
    // From here on the glitch belongs to the world, so a blade that cannot be inserted is dropped
    // alone and the ball is played without it.
    if (!sg_insert(blade, glitch, false)) {
        delete blade;
        return glitch;
    }
    blade->set_active(2);
    blade->m_owner.set(glitch);
    blade->m_sharpness = 2.0f;
    blade->m_spritename = "copter_saw_blade";
    blade->m_spritename_glare = "copter_saw_blade_gl";
    blade->m_collisions = 10;
    blade->load();
    blade->m_scale_x = blade->m_scale_y = 0.8f;
    glitch->create_joint(glitch, blade, 0, 0.5f, 0, 1.0f, 0, 0, 0, 0, 0, 0, 0, 5, true, 1000000, false, "",
                         false);
    return glitch;
}

// The robot is made first because it decides how the ball enters the world: as the robot's child,
// or straight before the mark when there is no robot. The carrier link is set only in the first
// case and otherwise keeps what it held.
Body* make_gold_ball(const Vec2& p, Node* mark, float robot_health, Link& carrier) {
    Polypod* robot = make_vorgal_robot(p, 1, mark, robot_health, 1.0f, true, true);
    Body* ball = new Body();
    ball->set_shape(p.x, p.y, 20, 20, 70, 70, 8);
    ball->m_meta = 4;
    ball->m_layer = 3;
    ball->m_sharpness = 4.0f;
    ball->m_spritename = ball->m_spritename_glare = "ball_gold";
    ball->m_fxwidth = 18;
    ball->m_fxwidth_opacity = 0.5f;
    ball->m_glow = 150;
    ball->m_glow_max = 210;
    ball->m_glow_min = 90;
    ball->m_glowdensity = 5;
    ball->m_glowcolor = int(0x94FFE557u);
    ball->m_glowcounter = 99;
    // These settings are made here and not through place(), because place() would also insert the
    // ball before the mark, and a carried ball goes into the robot.
    ball->m_importent = true;
    ball->m_scores = int(BallKind::gold);
    spin(ball);
    ball->load();
    if (!robot) {
        // No robot to carry it: the ball lies in the field alone.
        if (!sg_insert(ball, mark, false)) {
            delete ball;
            return nullptr;
        }
    } else {
        robot->add(ball, 0);
        ball->take_active();
        carrier.set(robot);
    }
    if (FX* fx = FX::instance()) fx->fire(ball, 41, 0, 0, 50, 9999.0f, nullptr, nullptr, 1.0f);
    return ball;
}

// Of 5 players, 5 / 2 = 2 puts players 0 and 1 in team A and players 2 to 4 in team B.
int team_of_player(int index, int players) {
    if (players < 2) return 0;
    return index < players / 2 ? 0 : 1;
}

// Round 1 pays 10, round 2 pays 25 and round 3 pays 50.
int round_pay(int round) {
    return 5 * round * round + 5;
}

void pay_round(int round) {
    pay_coins(round_pay(round));
}

// Those left keep their order and close up, so the halves into which play() splits team B shift as
// its fighters fall.
void prune_team(std::vector<Link>& team) {
    std::erase_if(team, [](const Link& l) {
        Body* body = as_body(l.get());
        return !body || body->health == 0;
    });
}

BallKind series_ball_kind(float r) {
    if (r > 0.78f) return BallKind::glitch;
    if (r > 0.5f) return BallKind::hotpot;
    return BallKind::stone;
}

// Up to 3 goals give 0.5, which is not above the hot pot's bound, so only stones come; 4 give
// about 0.67 and let the hot pot in, 5 give about 0.83 and let the glitch in.
float series_ball_range(int total_goals) {
    return std::clamp(float(total_goals) / 6.0f, 0.5f, 1.0f);
}

// The match counts from 0: match 2 gives 2 x 9 + 2 = 20.
int series_pay(int match) {
    return 2 * (match + 1) * (match + 1) + 2;
}

// ---- The match on the team field.

namespace {

// The stage slots the match keeps its memory in, named by what they hold.
// INT1: team A's score.
int& score_a = INT1;
// INT2: team B's score.
int& score_b = INT2;
// INT3: the end at which the last goal fell: 1 left, 2 right, 0 after a lost ball or a new one.
int& last_goal_end = INT3;
// INT4: 1 once the mode's gold ball is in play, for the rest of the level.
int& gold_ball_played = INT4;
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

// An entry's position here is its index in the anchors list, and the code asks by bare number: 2
// the announcer, 3 the hammer's place, 4 the layer mark, 5 and 6 the hangers, 8 the rally target.
// Reordering the entries would break those lookups without a compile error.
constexpr int64_t ANCHORS[] = {
    hammerball_field::LINE_UP_CIRCLE, hammerball_field::BALL_SPOT,   hammerball_field::ANNOUNCER,
    hammerball_field::HAMMER_PLACE,   hammerball_field::LAYER_MARK,  hammerball_field::LEFT_HANGER,
    hammerball_field::RIGHT_HANGER,   hammerball_field::UNUSED_MARK, hammerball_field::RALLY_TARGET};
constexpr int ANNOUNCER_CHARACTER = 16;
constexpr uint32_t CLOCK_COLOUR = 0xFF74CD24;
constexpr int GOLDEN_HAMMER = 206;

// Null for an index past the list, as before team_field_find() has run, so callers may get no
// node.
Node* anchor(size_t i) {
    return i < anchors.size() ? anchors[i].get() : nullptr;
}
// Puts the dialog back to its start state, for the talks that come again with every new ball or
// goal.
void rewind(int dialog) {
    DM* dm = DM::instance();
    if (Dialog* d = dm ? dm->get_dialog(dialog) : nullptr) d->m_play_state = 0;
}
// Steps that wait for a line call this every frame, stay where they are while it is false and move
// on at the first true.
bool say(int dialog, int first, int last, int camera) {
    return play_dialog_on(dialog, team_announcer(), first, last, camera, 0, 0, 0);
}
void freeze() {
    freeze_players(0.6f, true);
}
bool one_player() {
    return active_player_count() < 2;
}

// Removes the ball; the gold ball goes with the robot that carries it.
void remove_ball(Body* ball) {
    Node* holder = ball->holder();
    // The world is ruled out as a carrier, so a ball lying free in it is removed alone and the
    // world node is never the one killed.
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
    // The last attacker gets a reaction only when it belongs to the scoring team. A ball knocked
    // into the wrong end still gives the other team its points, but its striker gets nothing for
    // it.
    if (Node* attacker = ball->m_attacker.get(); attacker && listed(scorers, attacker->m_iId))
        react('s', attacker, ball, float(ball->m_scores), extra);
    for (Link& l : digits)
        if (Body* digit = as_body(l.get())) {
            digit->m_brightness = 3000;
            digit->m_brightshift = 500;
            digit->m_lightcolor = Color4::from_argb(colour);
        }
    // Adds the ball's worth, not 1: a glitch ball brings 3 points. It is read before the ball is
    // removed below.
    score += ball->m_scores;
    // A goal with the gold ball in play also ends the match: step 5 then remakes nobody and step
    // 6, finding TIMER at 0, goes to step 10.
    if (gold_ball_played) TIMER = 0;
    remove_ball(ball);
}

void play(Script_ID& r, const TeamMatchRules& rules) {
    // While the gold ball's robot is there, team B as a whole is given the robot as its opponent
    // in place of the split below.
    if (gold_ball_played && !ball_robot.is_null()) {
        prune_wave(team_b, ball_robot, true, 100, false);
    } else {
        for (size_t i = 0; i < team_b.size(); ++i) {
            // The first half of team B gets the rally target and the rest a duel with each fighter
            // of team A; of 5 fighters, 2 rally and 3 duel.
            if (i < team_b.size() / 2)
                fighter_rally_step(team_b[i], anchors.size() > 8 ? anchors[8] : Link(), true, 100, false);
            else
                for (Link& opponent : team_a) duel_step(team_b[i], opponent, true, 75, false);
        }
    }
    prune_team(team_a);
    prune_team(team_b);
    // While the robot is there, an emptied team does not end the play. When this does end it, the
    // return skips the clock and the ball for this frame.
    if (ball_robot.is_null() && (team_a.empty() || team_b.empty())) {
        r.m_step = rules.wiped_out_step;
        return;
    }
    // The end of the time holds the frame in step 10, even when a goal falls in the same frame: the
    // match's end then plays its closing lines.
    bool time_up = false;
    // Once the gold ball is in play the clock is no longer called, so the time cannot end the play
    // from here.
    if (!gold_ball_played &&
        show_clock(match_time, dialog_text(dialog_lines::HAMMER_CLOCK, 0), int(CLOCK_COLOUR))) {
        r.m_step = 10;
        time_up = true;
    }
    Body* ball = as_body(RALLY_TARGET.get());
    if (!ball) {
        // A ball lost without crossing a line scores for nobody, and the match goes on as after a
        // goal.
        last_goal_end = 0;
        if (!time_up) r.m_step = 5;
        return;
    }
    g_camera_watch[0].set(ball);
    // The goal lines are in world coordinates, while a carried ball hangs under its robot, so the
    // ball's origin is converted before the comparison.
    Vec2 origin(0, 0);
    ball->local_to_world(origin);
    if (origin.x > GOAL_B_X) {
        goal(ball, team_b, digits_b, 2.0f, LAMP_SECOND_SIDE, score_b);
        last_goal_end = 2;
    } else if (origin.x < GOAL_A_X) {
        goal(ball, team_a, digits_a, 1.0f, LAMP_FIRST_SIDE, score_a);
        last_goal_end = 1;
    } else {
        // Between the lines, or exactly on one, the ball stays in play and the step is left as it
        // is.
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

// The players without a machine get a new one at their start marker, in the team they were lined up in.
void remake_players() {
    PM* pm = PM::instance();
    if (!pm) return;
    const int players = active_player_count();
    for (int i = 0; i < players; ++i) {
        Profile* profile = pm->get_profile(i);
        // A player whose machine is still there is passed over, so calling this after each ball
        // only fills the gaps.
        if (!profile || profile->m_pilot.get()) continue;
        const Vec2 p =
            size_t(i) < start_markers.size() ? link_position(start_markers[size_t(i)]) : Vec2(0, 0);
        PC* machine = Create_player(p, profile, 200, 0, 0, nullptr, 1, 0, 1);
        if (!machine) continue;
        const int team = team_of_player(i, players);
        add_lamp(machine, p, team);
        g_players.push_back(PlayerRow{Link(machine)});
        (team == 0 ? team_a : team_b).emplace_back(machine);
        // The new machine takes over slot i where the list reaches that far, because fighters and
        // start_markers share the line-up order; appending it would break the pairing.
        if (size_t(i) < fighters.size())
            fighters[size_t(i)].set(machine);
        else
            fighters.emplace_back(machine);
    }
}

void match_over(Script_ID& r) {
    // This function runs every frame of step 10 until its dialogs are done, so whatever stands
    // before a return must bear being repeated.
    if (Body* ball = as_body(RALLY_TARGET.get())) remove_ball(ball);
    const int w = score_a == score_b ? 0 : score_a > score_b ? 1 : 2;
    freeze();
    // The second call picks the line by result: a draw asks for 1 to 2, a win of team A for 2 to 3
    // and a win of team B for 3 to 4.
    if (!say(145, 0, 2, 1) || !say(145, w + 1, w + 2, 1)) return;
    // Must stay ahead of the front() calls below, which are undefined on an empty list.
    if (team_a.empty() || team_b.empty()) {
        r.m_step = 11;
        return;
    }
    const Vec2 box(0, -90);
    if (w == 0) {
        // A draw costs a lone player the match: its machine is destroyed and the player list
        // cleared. With two or more players everyone is released and step 8 decides.
        if (one_player()) {
            g_camera_watch[0] = team_a.front();
            if (!play_dialog_at(145, box, 4, 5, 0, 11, STD_BACKGROUND, 0)) return;
            for (PlayerRow& row : g_players)
                if (Body* machine = as_body(row.m_creature.get())) machine->destroy();
            g_players.clear();
            r.m_step = 11;
        } else {
            if (!say(145, 5, 9, 1)) return;
            release_players(true);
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

} // namespace

// Three coins append "LLL" and add 60 to both sums. n must not be negative, since the cast to
// size_t would turn it into a huge count.
void pay_coins(int n) {
    STAGE_COINS.append(size_t(n), 'L');
    STAGE_GOLD += 20 * n;
    STAGE_KILLS[0] += 20 * n;
}

Node* team_announcer() {
    return anchor(2);
}

// Appends without clearing, so the three lists must be empty beforehand; a second call would leave
// the old entries in front and double the rest.
void team_field_find() {
    for (int64_t id : ANCHORS) anchors.emplace_back(level_object(id));
    for (int64_t id : hammerball_field::TEAM_A_DIGITS) digits_a.emplace_back(level_object(id));
    for (int64_t id : hammerball_field::TEAM_B_DIGITS) digits_b.emplace_back(level_object(id));
    find_human_set_character(ANCHORS[2], ANNOUNCER_CHARACTER);
    centre_anchor = anchors[0];
}

void team_field_hang_hammer() {
    // Reads entry 3 without a bounds check, so team_field_find() must have run first.
    Bonus* hammer = create_item(link_position(anchors[3]), GOLDEN_HAMMER, anchor(4), 1.0f);
    if (!hammer) return;
    attach_to_object(hammer, ANCHORS[3], -2.0f, 10.0f);
    hammer->m_layer = 0;
    golden_hammer.set(hammer);
    hammer->create_joint(hammer, anchor(5), 1, 5.0f, 0, 1.0f, -15, 0, 0, 0, 0, 0, 0, 1, true, 1000000, false,
                         "", false);
    hammer->create_joint(hammer, anchor(6), 1, 5.0f, 0, 1.0f, 15, 0, 0, 0, 0, 0, 0, 1, true, 1000000, false,
                         "", false);
}

void team_match_upkeep(const Script_ID& record, float regen_rate) {
    if (record.m_step != 8) {
        regen_fighters(team_a, regen_rate);
        regen_fighters(team_b, regen_rate);
    }
    crowd_rhythm(g_excitement);
    confine_fighters(fighters, true);
    groups_pair_approach(fighters, start_markers, 50, 40, nullptr);
    digit_roll(score_a, digits_a, true);
    digit_roll(score_b, digits_b, true);
}

bool team_match_step(Script_ID& r, const TeamMatchRules& rules) {
    // Every case returns, so one call runs at most one step, and a changed m_step takes effect on
    // the next call.
    switch (r.m_step) {
    case 1:
        freeze();
        r.m_step = 2;
        return true;
    case 2:
        if (say(140, 0, 2, 1)) r.m_step = 3;
        return true;
    case 3:
        // The ball must exist before the lines below, because the camera is pointed at
        // RALLY_TARGET.
        rules.put_ball();
        rewind(142);
        // The result is ignored, so the play begins without waiting for this line to end.
        say(142, 0, -1, 1);
        release_players(true);
        camera_clear_watch();
        g_camera_watch[0] = RALLY_TARGET;
        r.m_step = 4;
        return true;
    case 4:
        play(r, rules);
        return true;
    case 5:
        // The same pairing as in the upkeep, but with a weight of 1000 in place of 40, now that
        // the ball is over.
        groups_pair_approach(fighters, start_markers, 50, 1000, nullptr);
        // At 0 the next step ends the match, so no player is made again for it.
        if (TIMER != 0) remake_players();
        r.m_step = 6;
        return true;
    case 6:
        // The gold ball's 10 points reach this limit on their own, whatever the score was before.
        if (TIMER == 0 || score_a >= 10 || score_b >= 10) {
            r.m_step = 10;
            return true;
        }
        // The players are frozen only once the first part of the talk is over. The rewind after
        // the second part lets the same talk play after the next goal.
        if (!say(141, 0, 1, 0)) return true;
        freeze();
        if (!say(141, 1, 2, 1)) return true;
        rewind(141);
        last_goal_end = 0;
        r.m_step = 1;
        return true;
    case 8:
        if (prune_wave_all(team_a, team_b, true, 100, false)) return true;
        freeze();
        // The goals give way to the number of fighters left, which the score digits then show
        // through the upkeep. At least one side is 0 here.
        score_a = int(team_a.size());
        score_b = int(team_b.size());
        {
            // Equal counts can only mean that both teams are gone, and they go to team B; with 2
            // left in team A and none in team B, w is 1.
            const int w = score_a <= score_b ? 2 : 1;
            if (say(146, w + 1, w + 2, 1)) r.m_step = 11;
        }
        return true;
    case 10:
        match_over(r);
        return true;
    default:
        return false;
    }
}
