// The fight's short-lived texts in the world: the number that flies off a struck body, and a bystander's
// line of small talk.
#pragma once

class Body;
struct Vec2;

// The line of the small-talk dialog the next say_phrase shows, 0..8; the application draws its start.
extern int g_phrase_counter;
// The last small-talk line; the counter wraps past it.
constexpr int PHRASE_WRAP = 8;

// The number `value` over the body in the style of `kind` (1 damage, 2 electric discharge, 3 poison),
// pushed by `force`: a label that the physics step moves and that fades over five seconds. Nothing for a
// value of 0 or while DBG_LABLES is off.
void popup_number(int kind, int value, Body* body, const Vec2& force);
// The next small-talk line beside the speaker, left standing where it was; the counter steps by 1..3.
// Nothing for a null speaker.
void say_phrase(Body* speaker);

// The popup's colour (RGB) and largest font scale for a kind on a player's machine or another body.
unsigned popup_color(int kind, bool on_player);
float popup_max_scale(int kind);
