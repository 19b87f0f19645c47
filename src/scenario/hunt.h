// The hunt mode: scene 112 on the hunting ground, where the players (with two allies when one plays
// alone) hold a ring of home places against creatures from six spawn spots for three rounds, each ended
// by the crowd's reward reaching its quota; and scene 114 in the keep, where the same fighters face the
// polyp boss. Beating the boss raises the hunt day of the profiles, which sets the first quota, the
// spawn pace, the caption and the rewards of days 5, 10 and 15.
#pragma once

class Profile;
class Script_ID;

// Scene 112: the hunting ground of "GRIM.seria".
void scene_hunt(Script_ID& record);
// Scene 114: the keep of "GRIM_keep.seria" and its polyp boss.
void scene_hunt_keep(Script_ID& record);

// The crowd reward a round asks for: 5 x day + 10 in round 1, 15 in the later rounds.
float hunt_quota(int round, int day);
// How fast the delay before the next creature runs down, in units per second of game time: faster on
// later days (up to 2.5 times from day 8 on) and in later rounds.
float hunt_spawn_pace(int day, int round);
// The top of the draw that picks a creature: 0.25 in round 1, 0.488 in round 2, 0.732 in round 3.
float hunt_draw_top(int round);

// The creatures of the hunting ground, by the draw's band, and the delay each leaves before the next.
enum class HuntCreature { worm, fury2, fury, fury3, small_sophit, mid_sophit, armored_worm, big_sophit };
HuntCreature hunt_creature_of(float draw);
float hunt_creature_delay(HuntCreature kind);

// The boss is beaten: the hunt day goes to day + 1 and every active profile below it is raised to it.
// With one player its profile's days 5, 10 and 15 give the reward weapon (once) and open the hall mode
// (once), each with its biography entry. Returns the new day.
int hunt_day_won(int day);
