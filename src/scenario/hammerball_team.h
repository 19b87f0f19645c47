// The hammer-ball team match's pieces, shared by the mode's match and the campaign's series on the same
// field: the ball kinds and their builders, the goals by x, the teams' bookkeeping and the round's pay.
#pragma once

#include "core/link.h"
#include "core/maths.h"

#include <vector>

class Body;
class Node;

// The ball kinds, by their worth.
enum class BallKind { stone = 1, hotpot = 2, glitch = 3, gold = 10 };

// The match's ball for a draw r of random(0, m): above 0.92 the gold ball, above 0.78 the glitch, above
// 0.5 the hot pot, else the stone.
BallKind team_ball_kind(float r);
// The top m of the draw for the goals scored: 0.2 x the total, within 0.6 .. 1.0.
float team_ball_range(int total_goals);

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

// The coins a won round of the one-player series pays: 5 x round² + 5.
int round_pay(int round);
// Pays the round: that many 'L' coins to the stage's coins, 20 each to its gold and its first purse tier.
void pay_round(int round);

// Removes the entries whose object is gone or has no health left.
void prune_team(std::vector<Link>& team);

// The goal lines: a ball whose origin passes x 560 scores for team B, one below -622 for team A.
constexpr float GOAL_B_X = 560;
constexpr float GOAL_A_X = -622;
