// A gauntlet: a level fought section by section. Each section closes the arena bounds around itself,
// its enemies come from its two spawn points in turn, and once all have come and none is left the bounds
// open toward the next section, an arrow at the screen's edge shows the way, and the next section begins
// when the player crosses the bound it had.
#pragma once

#include "core/link.h"

#include <limits>
#include <vector>

class Node;

// The bounds a section sets when it begins, in the order of g_arena_bounds (largest x, largest y,
// smallest x, smallest y); GAUNTLET_KEEP leaves that side as it is.
inline constexpr float GAUNTLET_KEEP = std::numeric_limits<float>::quiet_NaN();
struct GauntletBounds {
    float hight_x = GAUNTLET_KEEP, hight_y = GAUNTLET_KEEP, low_x = GAUNTLET_KEEP, low_y = GAUNTLET_KEEP;
};
void gauntlet_set_bounds(const GauntletBounds& bounds);

// The next spawn point of the section: entry first + 2 x section + turn of the places (an empty Link past
// the list's end); the turn flips to the other point.
Link gauntlet_spawn_point(const std::vector<Link>& places, int section, int& turn, int first);

// The section is over once every enemy has come (none left to spawn) and none is left in the list.
bool gauntlet_cleared(int to_spawn, const std::vector<Link>& enemies);

// Kills every enemy of the list that fell below the height (y greater than it); it then counts as gone.
void gauntlet_drop_fallen(const std::vector<Link>& enemies, float lowest);

// The way on, every frame: the arrow points the way (1 up, 2 left, as transarrow), and true once the
// player is past the old bound that way (x below it going left, y below it going up). A missing player
// never crosses; the arrow stays.
bool gauntlet_way_on(int direction, float old_bound, Node* player);

// The mill's ramps: cannon creatures roll down from two ramp tops in turn. One call a frame of the fight:
// the list is pruned of the gone and dying; when fewer than `most_alive` are left, fewer than `all` have
// come (`made` counts them) and the timer has run out, one more is built at ramps[ramp] (the cannon before
// the first neighbour, its wheel before the second), the ramp flips and the timer is set to `pause`. The
// timer is counted down by the caller. True when one was built.
struct RampCannons {
    int all = 9;
    int most_alive = 2;
    float pause = 5;
};
bool ramp_cannon_step(std::vector<Link>& cannons, const std::vector<Link>& ramps, int& made, int& ramp,
                      float& timer, Node* cannon_neighbour, Node* wheel_neighbour,
                      const RampCannons& rule = {});
