// The hammer-ball team match's pieces, shared by the mode's match and the campaign's series on the same
// field: the ball kinds and their builders, the goals by x, the teams' bookkeeping and the round's pay.
#pragma once

#include "core/link.h"
#include "core/maths.h"

#include <vector>

class Body;
class Node;
class Script_ID;

// The ball kinds, by their worth.
enum class BallKind { stone = 1, hotpot = 2, glitch = 3, gold = 10 };

// The match's ball for a draw r of random(0, m): above 0.92 the gold ball, above 0.78 the glitch, above
// 0.5 the hot pot, else the stone.
BallKind team_ball_kind(float r);
// The top m of the draw for the goals scored: 0.2 x the total, within 0.6 .. 1.0.
float team_ball_range(int total_goals);

// The campaign series' ball for a draw r of random(0, m): no gold ball there; above 0.78 the glitch, above
// 0.5 the hot pot, else the stone.
BallKind series_ball_kind(float r);
// The series' top m of the draw: the total of the goals / 6, within 0.5 .. 1.0.
float series_ball_range(int total_goals);

// The builders: each ball is a plain body (the glitch a creature) worth its kind's points, important,
// loaded and put before the layer mark. The gold ball rides on a vorgal robot, which `carrier` receives.
// Null when it could not be placed.
Body* make_stone_ball(const Vec2& at, Node* mark);
Body* make_hotpot_ball(const Vec2& at, Node* mark);
Body* make_glitch_ball(const Vec2& at, Node* mark);
Body* make_gold_ball(const Vec2& at, Node* mark, float robot_health, Link& carrier);

// The team a player of the active list plays for: with one player it is team A; with several, the first
// half (truncated) is team A and the rest team B, as they were lined up; a player made again rejoins it.
// 0 team A, 1 team B.
int team_of_player(int index, int players);

// The coins a won round of the mode's one-player series pays: 5 x round² + 5.
int round_pay(int round);
// The coins a won match of the campaign's series pays: 2 x (match + 1)² + 2, so 4, 10 and 20.
int series_pay(int match);
// Pays n 'L' coins to the stage's coins, 20 each to its gold and its first purse tier.
void pay_coins(int n);
// Pays the mode's round.
void pay_round(int round);

// Removes the entries whose object is gone or has no health left.
void prune_team(std::vector<Link>& team);

// The goal lines: a ball whose origin passes x 560 scores for team B, one below -622 for team A.
constexpr float GOAL_B_X = 560;
constexpr float GOAL_A_X = -622;

// The match on the team field, shared by the mode's match and the campaign's series. The stage slots:
// INT1/INT2 the teams' scores, INT4 the gold ball in play (the mode's only), FLOAT1 the match time, LIST9
// the field's anchors, LIST5/LIST4 the teams' digit places, LIST12/LIST1 teams A and B, LIST6 every
// fighter and LIST3 their start markers, LINK3 the centre, LINK7 the golden hammer, LINK12 the gold
// ball's robot, RALLY_TARGET the ball in play.

// Finds the field's anchors and digit places and dresses the announcer (character 16).
void team_field_find();
// Hangs the golden hammer over the field from its two hangers; LINK7 holds it.
void team_field_hang_hammer();
// The announcer, who speaks every line of the match.
Node* team_announcer();
// The upkeep of every frame before the step: the teams heal at `regen_rate` (not in the fight to the
// end, step 8), the crowd, the fighters kept in the field and drawn to their markers, the score digits.
void team_match_upkeep(const Script_ID& record, float regen_rate);
// What the two forms of the match do their own way.
struct TeamMatchRules {
    // Step 3's ball: makes it and sets RALLY_TARGET.
    void (*put_ball)();
    // The step a team left without fighters during the play goes to.
    int wiped_out_step;
};
// The match's shared steps: 1 freeze, 2 the opening, 3 a ball and release, 4 the play, 5 the players made
// again, 6 the talk after a goal, 8 the fight to the end, 10 the match's end. False for a step the scene
// runs itself (0, 7, 9, 11 and on).
bool team_match_step(Script_ID& record, const TeamMatchRules& rules);
