// The score screen's values: its boxes, the panel's height, the fame being counted, the rating, the
// supply visit, and whether this stage has been credited to the profile yet.
#pragma once

#include "core/link.h"

struct ScoreScreen {
    ScoreScreen();
    ScoreScreen(ScoreScreen&&) noexcept;
    ScoreScreen& operator=(ScoreScreen&&) noexcept;
    ~ScoreScreen();

    // The continue prompt is the stage's message box (scenario_input.h), which the input's click watches.
    Link backdrop, board, caption, counter, hint;
    float panel_height = 0;
    int fame_gain = 0, fame_before = 0, fame_counted = 0;
    int rating = 0;
    int line_icons = 0;
    bool supply_visit = false;
    // Set once the stage's fame, coins and weapons went to the profile: a set-up run again (after the
    // dialog panel was lost) only rebuilds the panel and the backdrop.
    bool credited = false;
    // How long the caption's flare has been waited for.
    float caption_wait = 0;
};
