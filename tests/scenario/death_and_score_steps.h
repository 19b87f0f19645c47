// What the player does at the end of a scene's fight, for the scene tests that run the game task frame by
// frame: the score screen moved on, and the death sequence answered by the paid continue or the free
// retry. `step` plays one frame of the test's game; each returns the level the game then asks for.
#pragma once

#include "core/config.h"
#include "core/input_task.h"
#include "core/profile.h"
#include "core/stage.h"
#include "scenario/game_task.h"

#include <string>

namespace scene_steps {

// The score screen moved on by the player's click, within `frames` frames.
template <class Step> std::string score_screen_continued(Step&& step, int frames) {
    for (int i = 0; i < frames && CORE_LOAD_LEVEL.empty(); ++i) {
        step();
        if (STATE >= 1 && STATE <= 9) STATE = 99; // the player moves it on
    }
    return CORE_LOAD_LEVEL;
}

// The purse and the deaths that decide what the death sequence offers: the paid continue after two
// deaths with more than ten coins, otherwise the free retry only.
inline void set_up_death(Profile& profile, bool paid) {
    g_death_count = paid ? 2 : 0;
    profile.m_coins = std::string(paid ? 11 : 0, 'A');
}

// The death sequence answered within `frames` steps: Enter held at the paid continue's question, or the
// death text clicked (the free retry).
template <class Step> std::string death_answered(bool paid, Step&& step, int frames) {
    for (int i = 0; i < frames && CORE_LOAD_LEVEL.empty(); ++i) {
        if (paid && STATE == 2) g_key_enter = true; // Enter: continue
        if (!paid && STATE == 1) STATE = 99;        // the click on the text
        step();
    }
    g_key_enter = false;
    return CORE_LOAD_LEVEL;
}

} // namespace scene_steps
