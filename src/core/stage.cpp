/*
 * Binds the stage's global names to the fields of one StageState and provides its dump and its two
 * resets. Each name is a reference, so code using a name and code using g_stage see the same
 * value, and several names can share one field. STAGE::clear prepares for a level and leaves some
 * fields alone, while STAGE::renew restores the start values of them all. Both change the object
 * in place, which keeps the references valid.
 */
#include "core/stage.h"

#include "core/character.h"
#include "core/class_codes.h"
#include "core/hooks.h"
#include "core/level_state.h"
#include "core/log.h"
#include "core/node.h"
#include "core/serializable.h"

#include <utility>

bool& LEVEL_INIT = g_stage.level_init;
std::string& NEXT_LEVEL = g_stage.next_level;
int& STATE_SKIP = g_stage.state_skip;
int& STATE = g_stage.state;
int& STAKE = g_stage.stake;
bool& STAGE_FAILED = g_stage.stage_failed;
bool& PLAYER_DEATH = g_stage.player_death;
bool& INSTANT_DEATH = g_stage.instant_death;
bool& SUPPLY_STAGE = g_stage.supply_stage;
int& CROSSROAD_STEP = g_stage.crossroad_step;
int& HINT_STEP = g_stage.hint_step;
int& MODE_ROUND = g_stage.mode_round;
bool& PIT_FIRST_LOSS = g_stage.pit_first_loss;
int& g_mode_unlocks = g_stage.modes_unlocked;
int& g_stage_record = g_stage.stages_max;
Vec2& SAVED_CAMERA = g_stage.saved_camera;
Vec2& STAGE_POINT = g_stage.stage_point;
float& CAMERA_LIFT = g_stage.camera_lift;
std::string& STAGE_CAPTION = g_stage.stage_caption;
std::unique_ptr<ISerializable>& STAGE_DIALOG = g_stage.dialog;

// The names count from 1 and the arrays from 0, so INT5 is ints[4]; the FLOAT, LINK and LIST names
// follow the same rule.
int& INT1 = g_stage.ints[0];
int& INT2 = g_stage.ints[1];
int& INT3 = g_stage.ints[2];
int& INT4 = g_stage.ints[3];
int& INT5 = g_stage.ints[4];
int& INT6 = g_stage.ints[5];
int& INT7 = g_stage.ints[6];
int& INT8 = g_stage.ints[7];
int& INT9 = g_stage.ints[8];
int& INT10 = g_stage.ints[9];
float& FLOAT1 = g_stage.floats[0];
float& FLOAT2 = g_stage.floats[1];
float& FLOAT3 = g_stage.floats[2];
float& FLOAT4 = g_stage.floats[3];
float& FLOAT5 = g_stage.floats[4];
float& FLOAT6 = g_stage.floats[5];
float& FLOAT7 = g_stage.floats[6];
float& FLOAT8 = g_stage.floats[7];
float& FLOAT9 = g_stage.floats[8];
float& FLOAT10 = g_stage.floats[9];
float& TIMER = g_stage.timer;
// The same float as TIMER: writing one overwrites the other, so a scene cannot run both
// independently.
float& HINT_TIMER = g_stage.timer;
float& SCORE_TIMEOUT = g_stage.score_timeout;
float& EXTRA_VOLUME = g_stage.extra_volume;

Link& LINK1 = g_stage.links[0];
Link& LINK2 = g_stage.links[1];
Link& LINK3 = g_stage.links[2];
Link& LINK4 = g_stage.links[3];
Link& LINK5 = g_stage.links[4];
Link& LINK6 = g_stage.links[5];
Link& LINK7 = g_stage.links[6];
Link& LINK8 = g_stage.links[7];
Link& LINK9 = g_stage.links[8];
Link& LINK10 = g_stage.links[9];
Link& LINK11 = g_stage.links[10];
Link& LINK12 = g_stage.links[11];
Link& STAGE_OBJECT_C = g_stage.object_c;
Link& STAGE_DRAW_ANCHOR = g_stage.links[10];
Link& STAND_OBJECT = g_stage.links[7];
std::vector<Link>& LIST1 = g_stage.lists[0];
std::vector<Link>& LIST2 = g_stage.lists[1];
std::vector<Link>& LIST3 = g_stage.lists[2];
std::vector<Link>& LIST4 = g_stage.lists[3];
std::vector<Link>& LIST5 = g_stage.lists[4];
std::vector<Link>& LIST6 = g_stage.lists[5];
std::vector<Link>& LIST7 = g_stage.lists[6];
std::vector<Link>& LIST8 = g_stage.lists[7];
std::vector<Link>& LIST9 = g_stage.lists[8];
std::vector<Link>& LIST10 = g_stage.lists[9];
std::vector<Link>& LIST11 = g_stage.lists[10];
std::vector<Link>& LIST12 = g_stage.lists[11];
std::vector<Link>& LIST13 = g_stage.lists[12];
std::vector<Link>& LIST14 = g_stage.lists[13];
std::vector<Link>& LIST15 = g_stage.lists[14];
std::vector<Link>& LIST16 = g_stage.lists[15];
// Role names are second names for numbered lists, not separate storage: using LIST5 as scratch
// space changes the cast.
std::vector<Link>& STAGE_CAST = g_stage.lists[4];
std::vector<Link>& STAGE_FIGHTERS = g_stage.lists[5];
std::vector<Link>& STAGE_TEAM_A = g_stage.lists[11];
std::vector<Link>& STAGE_TEAM_B = g_stage.lists[0];
std::vector<Link>& STAGE_SPOTS = g_stage.lists[2];
std::vector<Link>& STAGE_OBJECTS = g_stage.lists[7];
Link& RALLY_TARGET = g_stage.rally_target;
Link& HOVER_TARGET = g_stage.hover_target;
Link& DEMO_MACHINE = g_stage.demo_machine;
Link& SIGN_LINK = g_stage.sign_link;
std::vector<Link>& FighterList = g_stage.fighters;
std::list<Link>& g_burn_list = g_stage.burn_list;
int& BURN = g_stage.burn;

bool& KEEP_STAGE_SCORE = g_stage.keep_stage_score;
int& STAGE_SCORE = g_stage.stage_score;
// Holds coin values by tier, not kills. A reference to an array keeps its length, so range loops
// work on it as on the field.
int (&STAGE_KILLS)[3] = g_stage.purse;
int& STAGE_GOLD = g_stage.gold;
int (&STAGE_STATS)[STAGE_COUNTERS] = g_stage.counters;
int& STAGE_RESULT = g_stage.result;
float& STAGE_START_ARMOR = g_stage.armor;
uint64_t& STAGE_WEAPON_BITS = g_stage.weapon_bits;
std::string& STAGE_COINS = g_stage.coins;
std::vector<Biography*>& STAGE_NEW_ENTRIES = g_stage.biography;
bool& STAGE_COMMIT = g_stage.open;
int& STAGE_DEFEATED = g_stage.defeated;
float& STAGE_REWARD = g_stage.reward;

int& CROWD_STARTED = g_stage.crowd_started;
float& CROWD_BEAT = g_stage.crowd_beat;
float& CROWD_PHASE = g_stage.crowd_phase;
float& CROWD_LAST_PHASE = g_stage.crowd_last_phase;
float& CROWD_VOLUME = g_stage.crowd_volume;
int& CROWD_BAR = g_stage.crowd_bar;
int& CROWD_MOOD = g_stage.crowd_mood;
float& REMARK_FACTOR = g_stage.remark_factor;
float& APPLAUSE = g_stage.applause;

namespace {
// A list emptied with its storage given back.
void free_list(std::vector<Link>& list) {
    // clear() would keep the capacity. The swap hands the storage to a temporary, which frees it
    // at the end of the statement.
    std::vector<Link>().swap(list);
}

// The list owns its entries through raw pointers, so emptying it without these deletes would leak
// them.
void delete_biography(StageState& s) {
    while (!s.biography.empty()) {
        delete s.biography.back();
        s.biography.pop_back();
    }
    s.biography.shrink_to_fit();
}
} // namespace

void STAGE::dump() {
    const StageState& s = g_stage;
    Log::write(0, 3, "\tSTAGE:");
    Log::write(0, 3, "\t\tLEVEL_INIT: %i", int(s.level_init));
    Log::write(0, 3, "\t\tNEXT_LEVEL: %s", s.next_level.c_str());
    Log::write(0, 3, "\t\tSTATE: %i", s.state);
    Log::write(0, 3, "\t\tSTAKE: %i", s.stake);
    Log::write(0, 3, "\t\tSCORE_TIMEOUT: %3.2f", double(s.score_timeout));
    for (int i = 0; i < 4; ++i) Log::write(0, 3, "\t\tINT%i: %i", i + 1, s.ints[i]);
    for (int i = 0; i < 4; ++i) Log::write(0, 3, "\t\tFLOAT%i: %4.2f", i + 1, double(s.floats[i]));
    Log::write(0, 3, "\t\tEXTRA_VOLUME: %4.2f", double(s.extra_volume));
    Log::write(0, 3, "\t\tPLAYER_DEATH: %i", int(s.player_death));
    Log::write(0, 3, "\t\tINSTANT_DEATH: %i", int(s.instant_death));
    Log::write(0, 3, "\t\tBURN: %i", s.burn);
    // The count lives outside the stage, behind a hook; with no hook set, or one that returns
    // null, 0 is printed.
    const int* movable = g_body_hooks.movable ? g_body_hooks.movable() : nullptr;
    Log::write(0, 3, "\t\tMOVABLE: %i", movable ? *movable : 0);
    Log::write(0, 3, "\t\tTIMER: %3.2f", double(s.timer));
    Log::write(0, 3, "\tSTAGE::dump finished.");
}

// Resets field by field, and mode_round, pit_first_loss and saved_camera are left out. A new field
// that should start afresh with each level must be added here; its default in StageState serves
// renew only.
void STAGE::clear() {
    StageState& s = g_stage;
    s.open = false;
    s.level_init = false;
    s.next_level.clear();
    s.state_skip = 0;
    s.state = 0;
    s.hint_step = 0;
    s.crossroad_step = 0;
    s.stake = 0;
    s.score_timeout = 0;
    for (int& v : s.ints) v = 0;
    for (float& v : s.floats) v = 0;
    s.stage_caption.clear();

    s.extra_volume = 0;
    s.dialog.reset();

    s.player_death = s.stage_failed = s.instant_death = s.supply_stage = false;
    if (int* movable = g_body_hooks.movable ? g_body_hooks.movable() : nullptr) *movable = 0;
    s.timer = 0;
    s.modes_unlocked = s.stages_max = s.defeated = 0;
    s.reward = 0;
    // The index and the list are reset together: an old index would point past the end of the
    // emptied list.
    s.burn = 0;
    s.burn_list.clear();

    // Lists 1, 3, 12, 15 and 16 are absent, so their contents carry over, among them both teams
    // and the spots. Link 4 is likewise absent from the next loop.
    for (int list : {9, 8, 5, 4, 7, 2, 6, 10, 14, 13, 11}) free_list(s.lists[list - 1]);
    for (int link : {2, 3, 11, 12, 7, 6, 10, 9, 5, 1, 8}) s.links[link - 1].set(nullptr);
    s.object_c.set(nullptr);
    s.rally_target.set(nullptr);
    s.hover_target.set(nullptr);
    s.demo_machine.set(nullptr);
    s.sign_link.set(nullptr);
    free_list(s.fighters);

    s.stage_point = Vec2();

    // Works once: with the flag set this block survives, then the flag is dropped below and the
    // next clear wipes it. open, defeated and reward were reset above whatever the flag says.
    if (!s.keep_stage_score) {
        s.stage_score = 0;
        s.coins.clear();
        for (int& v : s.purse) v = 0;
        s.gold = 0;
        for (int& v : s.counters) v = 0;
        s.result = 0;
        s.armor = 0;
        s.weapon_bits = 0;
        delete_biography(s);
    }

    s.keep_stage_score = false;
    s.camera_lift = 0;
    // Volume 1 and phases 0.1 and 9.1 differ from StageState's defaults, which are 0 for all
    // three, so clear and renew do not leave the same crowd state.
    s.crowd_beat = 1;
    s.crowd_volume = 1;
    s.crowd_phase = 0.1f;
    s.crowd_last_phase = 9.1f;
    s.crowd_mood = 0;
    s.crowd_bar = 1;
    s.applause = 0;
    s.crowd_started = 0;
    s.remark_factor = 1;
    Log::write(1, 2, "STAGE::clear successful.");
}

void STAGE::renew() {
    // Must come first: the assignment below replaces the pointer list without deleting what it
    // points to.
    delete_biography(g_stage);
    // Assigns into the existing object, so the global references stay bound. The movable count
    // behind the hook is not part of StageState and keeps its value.
    g_stage = StageState{};
}

bool add_burning(Node* body) {
    if (!is_a(body, BODY_CODE)) return false;
    g_burn_list.emplace_back(body);
    return true;
}

// Adds values, not numbers of coins: tiers worth 300, 40 and 5 give 345.
int stage_purse() {
    return STAGE_KILLS[0] + STAGE_KILLS[1] + STAGE_KILLS[2];
}
