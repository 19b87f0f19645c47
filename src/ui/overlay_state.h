// The interface's screen furniture of one level: the dialog panel and the framed panel, the big letters,
// the title card, the round arena, the glass overlay and the commentator's booth. The pieces are bodies
// of the world layer, held by weak links, so a level load (which empties the world) leaves the links
// empty and puts the values here back with the rest of the interface's level state.
#pragma once

#include "core/link.h"
#include "core/maths.h"

#include <string>

struct OverlayState {
    // ---- dialog panel: pieces 0..4 the side frame, 5 and 6 the bars, 7..12 the strips ----
    Link dialog_panel[13];
    float panel_target = 0; // the final opening t
    float panel_value = 0;  // the current opening c
    float panel_start = 0;  // the start value s; 0: opened at once
    std::string panel_strip;
    // ---- framed panel: back, heading, four sides, four corners, two strips ----
    Link framed_panel[12];
    // ---- big letters ----
    Link big_letters[30];
    Link victory_rays[100];
    int big_letters_state = 0; // 0 build, 1 running, 2 ended
    float big_letters_time = 0;
    // ---- title card ----
    Link title_letters[30];
    Link title_pieces[30];
    int title_state = 0; // 0 build, 1 running, 2 fading, 3 ended
    float title_time = 0;
    // ---- round arena ----
    Link round_arena;
    float saved_bounds[4] = {0, 0, 0, 0};
    Vec2 round_centre;
    // ---- glass overlay: 0 the veil, 1 the text, 2..4 the ring groups, 5 the ring's backdrop ----
    Link glass_overlay[10];
    // The teleport ring sequence's step, restarted by every glass overlay, and the fade seconds the
    // screen transitions run the overlay with.
    int ring_state = 0;
    float overlay_fade = 0;
    // ---- commentator booth ----
    Link booth;
    Link booth_anchor;
    Link booth_backdrop;
    Link booth_doors;
    int booth_portray = 0;
    int booth_background = 0;
    bool booth_doors_open = false;
    Link commentator_line;
};
