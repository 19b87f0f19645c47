// The pieces the two end-title scenes share: the game's logo fading in above the screen effects, the
// looping march whose level rises, the title lines' bubbles fading in one by one, and the end: the logo
// fades out, the screen goes black and the main menu loads.
#pragma once

#include "core/link.h"
#include "core/maths.h"

#include <vector>

class Body;

// The logo: a static 400 x 70 box at the height y in screen coordinates, drawn above the screen effects,
// unseen at first, appended to `kept`; null when it could not be added.
Body* make_title_logo(float y, std::vector<Link>& kept);
// Starts the looping march with its level slot at `level`, which starts at 0.1.
void start_title_march(float& level);
// The march's level rises by half a unit a second of game time, held at 1.
void raise_title_march(float& level, float dt);
// The logo's opacity rises by 0.05 a second, held at `most`; nothing without a logo.
void fade_in_logo(const Link& logo, float most, float dt);
// The current speech bubble of the title lines: a new line (above the bubble level `most`) drops to
// opacity 0 and half its height lower (over the screen effects with `superlay`); then, once the logo is
// above 0.2 and while the bubble is below `most`, it fades in by 0.5 a second.
void fade_in_title_bubble(const Link& logo, float most, bool superlay, float dt);
// The last step of the titles, every frame: the logo fades out by a unit a second; true in the frame the
// black veil has closed over 3 s, when the main menu is asked for.
bool end_titles_step(const Link& logo, float dt);
// The hover force of a machine held in the middle of the titles: along the direction of `toward`, plus
// one up, at `thrust`; nothing when `toward` is the zero vector (no direction to go).
Vec2 hover_force(const Vec2& toward, float thrust);
