// The cut-scenes the scenes stage in the middle of play: taking the machines out of the players' hands
// and giving them back, the victory jingle that dims and restores the sound, a boss's health bar
// moving with its health, the commentator's booth following the fight, and sweeping the bodies that
// flew far out of the arena. Each sequence keeps its state in the scenario's level values and runs one
// step a call. The teleport ring is in scenario/sequences.h.
#pragma once

#include "core/link.h"
#include "core/maths.h"

// Start of a cut-scene: every player's machine is locked from its player's input and handed to its AI,
// its gripper opened and its energy (and its parts') put out; the fight HUD goes, and with the flag the
// dialog panel opens to the size.
void freeze_players(float panel_size, bool show_panel);
// The level scripts' form, whose first value is not used.
inline void freeze_players(int, float panel_size, bool show_panel) {
    freeze_players(panel_size, show_panel);
}
// End of a cut-scene: every frozen machine goes back to its player (collisions, density, gripper and its
// panel at the HUD scale, 0.75 with more than one player); every player's machine is watched by the
// camera; with the flag the dialog panel closes. The pointer is taken away.
void release_players(bool close_panel);
// Every frame after a won fight until true: the harp plays while the sound dims to a fifth, then the
// sound comes back to its settings.
bool victory_step();
// Every frame while a scene shows a boss's bar: it slides in, then follows the health; true once the bar
// has been removed (its body gone or a piece missing).
bool update_extra_hp_bar();
// Every frame in the booth scenes: the booth's anchor follows the point from 250 above, its doors open
// while the commentator speaks, it sways with the camera. False.
bool booth_follow(const Vec2& point);
// Removes every movable, unowned, colliding body outside the box from low to high grown by the margin
// (a bound of 0 leaves its side open).
void kill_outside_box(const Vec2& high, const Vec2& low, float margin);

// A flower decor of the kind (1 to 4) growing beside the veil's caption box, kept in `kept`; nothing
// without a caption box.
void make_caption_decor(Link& kept, int kind = 4);
// Now and then (one frame in ten, or at the chance given) roses fall from the top of the screen onto the
// decor.
void rose_shower(const Link& decor, float chance = 0.1f);
