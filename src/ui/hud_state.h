// The HUD's part of the interface's level state: the HUD objects, the counter line, the highlight text,
// the gauge pieces, the meter's level, the clock's sound slots and the boss's health bar.
#pragma once

#include "core/link.h"

#include <vector>

struct HudState {
    // The HUD objects in the order they were made (the player panels).
    std::vector<Link> list;
    // The one counter line shared by the coin, icon, score and clock forms.
    Link counter;
    Link highlight_text;
    // 0 meter body, 1 gauge decor, 2 minute ring, 3 second ring, 4 minute hand, 5 second hand.
    Link gauge[10];
    float meter_level = 0;
    int counter_last = 0;
    int score_counter_last = 0;
    // The ticking sound reads these every frame; a negative level stops it.
    float clock_tick_volume = 0;
    float clock_tick_pitch = 0;
    // The watched body, the decor piece, its fill, the gauge decor.
    Link extra_hp_bar[4];
    // The last, previous, target and shown health fractions.
    float extra_hp_shown[4] = {0, 0, 0, 0};
};
