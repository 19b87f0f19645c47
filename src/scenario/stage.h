// The stage as the scenario sees it: the stage variables themselves live in the level state
// (core/stage.h), where the actors feed them; here are the scenario's own per-level values and what it
// does with the stage.
#pragma once

#include "core/level_state.h"
#include "core/stage.h"
#include "scenario/score_screen_state.h"
#include "scene/sg.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>

// The arena bounds g_arena_bounds live with the level scene graph that copies them from the level.

// The money value of a coin purse: 'A'..'L' and anything below 'A' count 1.0, 'M'..'V' 0.25, the rest
// 0.125.
float purse_value(const std::string& coins);

// The scenario's per-level values beside the stage; a level load puts them back.
struct ScenarioLevel {
    float script_value = 12.0f; // read only by the scenario script
    float hit_factor = 1.0f;    // hits scale by it
    float score_factor = 1.0f;
    bool scenario_flag = false;
    float victory_time = -1.0f; // the victory sequence
    float victory_step = 0;
    // The time scale at which the slow motion's return ramp started; 0 while none runs.
    float slowmo_from = 0;
    // The death sequence's continue has raised the first record's part (once per continue).
    bool continue_done = false;
    // The round arena (scenario/arena.h).
    Link round_arena;
    Vec2 round_arena_centre;
    // The message, prompt and hint boxes and the screen-transition overlay (scenario/scenario_input.h).
    Link message_box, prompt_box, hint_box, screen_overlay;
    // The fighters the fight-list steps have dropped from their lists (STAGE_DROPPED).
    int dropped = 0;
    // The script dialogs: the dialog indexes a scene asked for in vain (reported once each) and the
    // seconds the question sign stays hidden after its lines were played (g_sign_fade).
    std::set<int> bad_dialogs;
    float sign_fade = 0;
    // The object ids a scene looked up in vain in this level, each told once (scenario/level_objects.h).
    std::set<int64_t> missing_objects;
    // The crossroad screen (scenario/crossroad.h): title, two buttons, two captions, and the hover flags
    // of the buttons and captions (set while the pointer is away, so a note plays on arrival).
    Link crossroad[5];
    bool crossroad_hover[4] = {true, true, true, true};
    // The score screen (scenario/score_screen.h).
    ScoreScreen score;
    // The victory jingle (scenario/cutscenes.h): its step 0..3 and the harp's end slot (-1 once over).
    int victory_state = 0;
    float victory_slot = 0;
    // The teleport ring (scenario/sequences.h): busy while the rings move (speech bubbles wait), and the
    // delays an overlay's builder may set before the rings come in and go out.
    bool ring_busy = false;
    float ring_in_delay = 0;
    float ring_out_delay = 0;
    // The shop screen's four offers (scenario/shop.h).
    int shop_offers[4] = {0, 0, 0, 0};
    // The excitement's impulse: the crowd's rewards and cheers add to it, the game task turns it into
    // the excitement (g_excitement, core) and lets it fade. A new level's crowd starts calm: the load
    // clears it with the excitement.
    float excitement_rise = 0;
    // The seconds the hammer-ball altitude game waits between its steps (BALL_TIMER): a new visit starts
    // without the last one's wait.
    float ball_timer = 0;
    // The text of each file the level's scene loads objects from in play, by its path, read while the
    // level loaded (keep_scene_files).
    std::map<std::string, std::string, std::less<>> kept_files;
};
extern ScenarioLevel g_scenario_level;

extern float& g_script_value;
extern float& g_hit_factor;
extern float& g_score_factor;
extern bool& g_scenario_flag;
extern float& g_victory_time;
extern float& g_victory_step;
extern float& g_excitement_rise;

// Adds the scenario's part of the level state.
void add_scenario_level_part();

// Reads the files the running level's scene loads objects from in play into the level state; a file
// that cannot be read is left to be opened when it is used, as before.
void keep_scene_files();
// The text kept for the file at the path, or null when the level kept none.
const std::string* kept_scene_file(std::string_view path);
