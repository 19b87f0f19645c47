// The level-state variables of the running stage.
#pragma once

#include "core/link.h"
#include "scene/sg.h"

#include <string>
#include <vector>

class Biography;
class Node;

// The arena bounds g_arena_bounds live with the level scene graph that copies them from the level.

// The body that rally orders head for while it is set; the level script points it.
extern Link RALLY_TARGET;
// Its target, or null (what the creatures' thinking asks for).
Node* rally_target();
// The body that hovering creatures float at while it is set; the level script points it.
extern Link HOVER_TARGET;
Node* hover_target();
// The enemy fighters spawned for the level, whose weapons hovering creatures dodge.
extern std::vector<Link> FighterList;
const std::vector<Link>* enemy_fighters();

class STAGE {
  public:
    // Writes the stage variables at level 0, mask 3 (into a crash report).
    static void dump();
    // Resets every stage variable; the stage marker becomes 0.
    static void clear();
};

// The stage marker: -1 at start, 1 a stage begun and not scored, 2 scored, 0 after STAGE::clear.
extern int STAGE_RESULT;
// The scenario's state word; the quit key sets 999 when the game is frozen with no quit menu up.
extern int STATE;
// Set when the only player's machine dies: the death sequence runs once no player is left.
extern bool PLAYER_DEATH;
// The level that follows (the retry target); a level's script or the crossroad sets it.
extern std::string NEXT_LEVEL;
// Set when a stage starts, cleared by the profile's commit.
extern bool STAGE_COMMIT;
// The stage's counters of the statistics FUNS .. DEFEATED, in that order.
extern int STAGE_STATS[11];
extern int STAGE_GOLD;
extern float STAGE_START_ARMOR;
// The history entries made during the stage; owned.
extern std::vector<Biography*> STAGE_NEW_ENTRIES;
// The value of the gold, silver and copper coins the pilots picked up in the stage (tiers 1 to 3 of the
// coins a hit knocks out again), and their sum.
extern int STAGE_KILLS[3];
int stage_kills();
// The coins picked up in the stage, one letter per coin; the score screen adds it to the profile's purse.
extern std::string STAGE_COINS;
// The draw anchor: a body in the world layer that the level script points at; a machine leaving its
// host body is put beside it.
extern Link LINK11;

// The money value of a coin purse: 'A'..'L' and anything below 'A' count 1.0, 'M'..'V' 0.25, the rest
// 0.125.
float purse_value(const std::string& coins);

// Values of the scenario that hold for one level; a level change puts them back.
extern float g_script_value;     // read only by the scenario script (12.0)
extern float g_hit_factor;       // hits scale by it (1.0)
extern float g_crowd_excitement; // (0)
extern float g_score_factor;     // (1.0)
extern bool g_scenario_flag;     // (false)
extern float g_victory_time;     // victory sequence (-1.0)
extern float g_victory_step;     // (0)
void scenario_level_reset();
