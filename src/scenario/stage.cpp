#include "scenario/stage.h"

#include "core/character.h"
#include "core/log.h"
#include "scenario/scenario_script.h"

Link RALLY_TARGET;

Node* rally_target() {
    return RALLY_TARGET.get();
}

Link HOVER_TARGET;
std::vector<Link> FighterList;

Node* hover_target() {
    return HOVER_TARGET.get();
}

const std::vector<Link>* enemy_fighters() {
    return &FighterList;
}

int STAGE_RESULT = -1;
int STATE = 0;
bool STAGE_COMMIT = false;
bool PLAYER_DEATH = false;
std::string NEXT_LEVEL;
int STAGE_STATS[11] = {};
int STAGE_GOLD = 0;
float STAGE_START_ARMOR = 0;
std::vector<Biography*> STAGE_NEW_ENTRIES;
int STAGE_KILLS[3] = {};
std::string STAGE_COINS;
Link LINK11;

float g_script_value = 12.0f;
float g_hit_factor = 1.0f;
float g_crowd_excitement = 0;
float g_score_factor = 1.0f;
bool g_scenario_flag = false;
float g_victory_time = -1.0f;
float g_victory_step = 0;

void STAGE::dump() {
    Log::write(0, 3, "STAGE dump:");
}

void STAGE::clear() {
    STAGE_RESULT = 0;
    LEVEL_INIT = false;
    STATE = 0;
    STAGE_COMMIT = false;
    PLAYER_DEATH = false;
    NEXT_LEVEL.clear();
    for (int& v : STAGE_STATS) v = 0;
    STAGE_GOLD = 0;
    STAGE_START_ARMOR = 0;
    for (Biography* b : STAGE_NEW_ENTRIES) delete b;
    STAGE_NEW_ENTRIES.clear();
    for (int& v : STAGE_KILLS) v = 0;
    STAGE_COINS.clear();
    LINK11.set(nullptr);
    RALLY_TARGET.set(nullptr);
    HOVER_TARGET.set(nullptr);
    FighterList.clear();
}

int stage_kills() {
    return STAGE_KILLS[0] + STAGE_KILLS[1] + STAGE_KILLS[2];
}

float purse_value(const std::string& coins) {
    float sum = 0;
    for (char ch : coins) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c < 'A' || (c >= 'A' && c <= 'L'))
            sum += 1.0f;
        else if (c >= 'M' && c <= 'V')
            sum += 0.25f;
        else
            sum += 0.125f;
    }
    return sum;
}

void scenario_level_reset() {
    g_script_value = 12.0f;
    g_hit_factor = 1.0f;
    g_crowd_excitement = 0;
    g_score_factor = 1.0f;
    g_scenario_flag = false;
    g_victory_time = -1.0f;
    g_victory_step = 0;
}
