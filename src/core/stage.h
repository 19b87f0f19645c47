// The stage: the state of the level now being played, which the scenes, the game task, the score
// screen, the shop, the menus and the fight reactions read and write, and which the actors feed (coins,
// burning bodies, the player rows). It lives in the level state; STAGE::clear puts it back when a level
// loads, keeping the few values that outlive a level. Nothing of it is saved.
#pragma once

#include "core/link.h"
#include "core/maths.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

class Biography;
class ISerializable;
class Node;

constexpr int STAGE_INTS = 10;
constexpr int STAGE_FLOATS = 10;
constexpr int STAGE_LINKS = 12;
constexpr int STAGE_LISTS = 16;
// The eleven event and kill counters, in the order of the profile's statistics FUNS .. DEFEATED.
constexpr int STAGE_COUNTERS = 11;

// Every stage variable. The global names below refer into the level state's one instance; the start
// values are those of a run before any level was loaded.
struct StageState {
    // ---- scene flow ----
    bool level_init = false;
    std::string next_level;
    int state_skip = 0;
    int state = 0;
    int stake = 0;
    bool stage_failed = false;
    bool player_death = false;
    bool instant_death = false;
    bool supply_stage = false;
    int crossroad_step = 0;
    int hint_step = 0;
    int mode_round = 0; // kept across level loads
    // The pit's host has not yet consoled a lost bout in this run of the program (kept across loads).
    bool pit_first_loss = true;
    int modes_unlocked = 0;
    int stages_max = 0;
    Vec2 saved_camera; // kept across level loads
    Vec2 stage_point;
    float camera_lift = 0;
    std::string stage_caption;
    // The stage's own dialog built in code (a ui Dialog); whoever builds a new one replaces the old.
    std::unique_ptr<ISerializable> dialog;

    // ---- timers and scratch values of the scenes ----
    int ints[STAGE_INTS] = {};
    float floats[STAGE_FLOATS] = {};
    float timer = 0;
    float score_timeout = 0;
    float extra_volume = 0;

    // ---- objects and fighter groups ----
    Link links[STAGE_LINKS];              // LINK4 is kept across level loads
    std::vector<Link> lists[STAGE_LISTS]; // LIST1, LIST3, LIST12, LIST15 and LIST16 are kept
    Link object_c;                        // the gun arm of the level's first red robot
    Link rally_target;
    Link hover_target;
    Link demo_machine; // the booster stand's demo pilot while it plays
    Link sign_link;    // the question sign over the stand's speaker
    std::vector<Link> fighters;
    std::list<Link> burn_list;
    int burn = 0;

    // ---- the score block (kept by one load when keep_stage_score is set) ----
    bool keep_stage_score = false;
    int stage_score = 0;
    int purse[3] = {};
    int gold = 0;
    int counters[STAGE_COUNTERS] = {};
    int result = -1;
    float armor = 0;
    uint64_t weapon_bits = 0;
    std::string coins;
    std::vector<Biography*> biography; // owned
    bool open = false;
    int defeated = 0;
    float reward = 0;

    // ---- the crowd ----
    float crowd_beat = 1;
    float crowd_volume = 0;
    float crowd_phase = 0;
    float crowd_last_phase = 0;
    int crowd_bar = 1;
    float remark_factor = 1;
    int crowd_mood = 0;
    float applause = 0;
    int crowd_started = 0;
};

// The stage's names as the rest of the game also knows them (the name in the code first):
//   STAGE_KILLS        the stage purse (gold, silver and copper value), summed by stage_purse
//   STAGE_COINS        the stage's coin letters, also called the stage purse by the score screen
//   STAGE_START_ARMOR  STAGE_ARMOR          STAGE_NEW_ENTRIES  g_stage_biography
//   STAGE_COMMIT       STAGE_OPEN           Profile::start_stage  open_stage
//   g_mode_unlocks     MODES_UNLOCKED       g_stage_record     STAGES_MAX
//   STAGE_WEAPON_BITS  STAGE_WEAPON_LOCK    SUPPLY_STAGE       SUPPLY_ALLOWED
//   STAGE_DRAW_ANCHOR  LINK11               STAND_OBJECT       LINK8
//   STAGE_CAST         LIST5                STAGE_FIGHTERS     LIST6
//   STAGE_TEAM_A       LIST12               STAGE_TEAM_B       LIST1
//   STAGE_SPOTS        LIST3                STAGE_OBJECTS      LIST8
//   MOVABLE            g_awake_count (kept by the physics world)
class STAGE {
  public:
    // Writes the scene flow, the first four scratch ints and floats, the volume, the death flags, the
    // burn index, the moving bodies and the timer, one line each at level 0 to both logs (a crash report).
    static void dump();
    // Resets the stage for a new level; the stage marker becomes 0. What a stage keeps across level
    // loads stays, and with KEEP_STAGE_SCORE set the score block stays once.
    static void clear();
    // Every stage variable back to its value before any level was loaded, the kept ones included.
    static void renew();
};

// ---- scene flow ----
// Set once the level's scene has built the level.
extern bool& LEVEL_INIT;
// The level that follows (the retry target); a level's script or the crossroad sets it.
extern std::string& NEXT_LEVEL;
extern int& STATE_SKIP;
// The scenario's state word; the quit key sets 999 when the game is frozen with no quit menu up.
extern int& STATE;
extern int& STAKE;
extern bool& STAGE_FAILED;
// Set when the only player's machine dies: the death sequence runs once no player is left.
extern bool& PLAYER_DEATH;
extern bool& INSTANT_DEATH;
extern bool& SUPPLY_STAGE;
extern int& CROSSROAD_STEP;
extern int& HINT_STEP;
extern int& MODE_ROUND;
// True until the pit's host has consoled the first lost bout of this run of the program; no level load
// resets it and no profile keeps it.
extern bool& PIT_FIRST_LOSS;
// The mode unlocks of every profile (MODES_UNLOCKED) and the most stages a profile played
// (STAGES_MAX): cleared with the stage, recomputed by the profile load that follows.
extern int& g_mode_unlocks;
extern int& g_stage_record;
extern Vec2& SAVED_CAMERA;
extern Vec2& STAGE_POINT;
extern float& CAMERA_LIFT;
extern std::string& STAGE_CAPTION;
// The stage's own dialog (a Dialog of the dialog store) or null; deleted by STAGE::clear.
extern std::unique_ptr<ISerializable>& STAGE_DIALOG;

// ---- timers and scratch values ----
extern int &INT1, &INT2, &INT3, &INT4, &INT5, &INT6, &INT7, &INT8, &INT9, &INT10;
extern float &FLOAT1, &FLOAT2, &FLOAT3, &FLOAT4, &FLOAT5, &FLOAT6, &FLOAT7, &FLOAT8, &FLOAT9, &FLOAT10;
extern float& TIMER;
extern float& SCORE_TIMEOUT;
extern float& EXTRA_VOLUME;

// ---- objects and fighter groups ----
extern Link &LINK1, &LINK2, &LINK3, &LINK4, &LINK5, &LINK6, &LINK7, &LINK8, &LINK9, &LINK10, &LINK11, &LINK12;
extern std::vector<Link>&LIST1, &LIST2, &LIST3, &LIST4, &LIST5, &LIST6, &LIST7, &LIST8, &LIST9, &LIST10,
    &LIST11, &LIST12, &LIST13, &LIST14, &LIST15, &LIST16;
// The stage links and lists the actors read by their role: the body a machine leaving its host is drawn
// beside (LINK11), the stand a scene shows (LINK8), the scene's cast (LIST5), its fighters (LIST6), the
// two teams (LIST12, LIST1), the spots fighters are placed at (LIST3) and the objects a scene lays out
// for its fighters to go to (LIST8).
extern Link &STAGE_DRAW_ANCHOR, &STAND_OBJECT;
extern std::vector<Link>&STAGE_CAST, &STAGE_FIGHTERS, &STAGE_TEAM_A, &STAGE_TEAM_B, &STAGE_SPOTS,
    &STAGE_OBJECTS;
// A body the level's builders point for the script beside the numbered links (the first red robot's gun
// arm); cleared with the stage.
extern Link& STAGE_OBJECT_C;
// The body that rally orders head for while it is set; the level script points it.
extern Link& RALLY_TARGET;
// The body that hovering creatures float at while it is set; the level script points it.
extern Link& HOVER_TARGET;
// The booster stand: the pilot of the recording it plays, and the sign its speaker shows; its pause
// timer is the scenes' TIMER.
extern Link& DEMO_MACHINE;
extern Link& SIGN_LINK;
extern float& HINT_TIMER;
// The enemy fighters spawned for the level, whose weapons hovering creatures dodge.
extern std::vector<Link>& FighterList;
// The burning bodies that count against GFX_MAXBURN (a body may be listed twice), and the entry the game
// task feeds next.
extern std::list<Link>& g_burn_list;
extern int& BURN;
// A body that catches fire joins the burn list: true for a body (even one listed already), false and
// nothing listed for anything else.
bool add_burning(Node* body);

// ---- the score block ----
extern bool& KEEP_STAGE_SCORE;
extern int& STAGE_SCORE;
// The value of the gold, silver and copper coins the pilots picked up in the stage less what hits
// knocked out again (the stage purse, tiers 1 to 3), and their sum.
extern int (&STAGE_KILLS)[3];
// Gold + silver + copper value of the stage purse; the player panel shows it.
int stage_purse();
inline int stage_kills() {
    return stage_purse();
}
extern int& STAGE_GOLD;
// The stage's counters of the statistics FUNS .. DEFEATED, in that order.
extern int (&STAGE_STATS)[STAGE_COUNTERS];
// The stage marker: -1 at start, 1 a stage begun and not scored, 2 scored, 0 after STAGE::clear.
extern int& STAGE_RESULT;
// The armour plates of the player's machine when the stage opened.
extern float& STAGE_START_ARMOR;
extern uint64_t& STAGE_WEAPON_BITS;
// The coins picked up in the stage, one letter per coin; the score screen adds it to the profile's purse.
extern std::string& STAGE_COINS;
// The history entries made during the stage; owned.
extern std::vector<Biography*>& STAGE_NEW_ENTRIES;
// Set when a stage opens; lets the profile's commit add the stage's counters once.
extern bool& STAGE_COMMIT;
extern int& STAGE_DEFEATED;
extern float& STAGE_REWARD;

// ---- the crowd ----
extern int& CROWD_STARTED;
extern float& CROWD_BEAT;  // seconds per beat
extern float& CROWD_PHASE; // 0..10 within the beat
extern float& CROWD_LAST_PHASE;
extern float& CROWD_VOLUME; // level slot of the crowd loop
extern int& CROWD_BAR;      // 1..4
extern int& CROWD_MOOD;     // 0..2
extern float& REMARK_FACTOR;
extern float& APPLAUSE;
