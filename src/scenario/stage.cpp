/*
 * Holds the scenario's per-level state in one global object, which the level reset replaces with
 * default values. Scene files are read into it after that reset, since the reset also empties the
 * kept texts.
 */
#include "scenario/stage.h"

#include "core/factory.h"
#include "scene/level_keys.h"
#include "scenario/scene_table.h"

ScenarioLevel g_scenario_level;

// These names are bound to members of the global object, so a reset must assign into that object
// for them to see the new values.
float& g_script_value = g_scenario_level.script_value;
float& g_hit_factor = g_scenario_level.hit_factor;
float& g_score_factor = g_scenario_level.score_factor;
bool& g_scenario_flag = g_scenario_level.scenario_flag;
float& g_victory_time = g_scenario_level.victory_time;
float& g_victory_step = g_scenario_level.victory_step;
float& g_excitement_rise = g_scenario_level.excitement_rise;

float purse_value(const std::string& coins) {
    float sum = 0;
    for (char ch : coins) {
        // Unsigned, so bytes above 127 fall in the last class and not below 'A'. For example,
        // "AMZ" gives 1 + 0.25 + 0.125 = 1.375.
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

void add_scenario_level_part() {
    g_level.add(
        LevelPart{LevelFolder::scenario, [](LevelReset) { g_scenario_level = ScenarioLevel{}; }, nullptr});
}

void keep_scene_files() {
    const SceneEntry* scene = find_scene(LEVEL_ID);
    if (!scene) return;
    for (const char* file : scene->files) {
        std::string text;
        if (read_file_text(file, text)) g_scenario_level.kept_files.insert_or_assign(file, std::move(text));
    }
}

const std::string* kept_scene_file(std::string_view path) {
    // The pointer returned from here lasts only until the level state is reset.
    auto it = g_scenario_level.kept_files.find(path);
    return it == g_scenario_level.kept_files.end() ? nullptr : &it->second;
}
