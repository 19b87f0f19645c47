// The fight screen's status elements that scenes show and drive frame by frame: the counter line in its
// four forms (opponent coins, a row of icons, a score goal, the countdown clock), the gong text, the fame
// meter and a boss's health bar. A scene calls the show operation every frame and stops when it returns
// true. All pieces are world bodies with m_gui set, on the logical 800 x 600 screen, origin at the centre.
#pragma once

#include "core/link.h"

#include <string>
#include <vector>

class Body;

extern std::vector<Link>& g_hud_list;
extern Link& g_hud_counter;
extern Link& g_highlight_text;
extern Link (&g_hud_gauge)[10];
extern float& g_meter_level;
extern int& g_counter_last;
extern int& g_score_counter_last;
extern float& g_clock_tick_volume;
extern float& g_clock_tick_pitch;
extern Link (&g_extra_hp_bar)[4];
extern float (&g_extra_hp_shown)[4];
// The fame meter's glow (the renderer's meter flash): raised by the crowd's rewards, run down by the meter.
extern float& g_fame_glow;

// Kills every HUD object, the last one first.
void clear_hud();
// Appends the number in digit sprites (ziber_0 .. ziber_9), every digit; nothing for a negative number.
void digits_markup(std::string& text, int n);
// A row of coins for the opponents still to beat, lit as they fall; true once STAGE_DEFEATED reaches it.
// The scenes name their counter colour (ARGB) as for the other counters; the coins keep their own.
bool show_opponent_coins(int goal, const std::string& label, int colour);
// The icon n times and the label; true (and the line gone) when n is 0 or less. Null icon: character 127.
bool show_counter(int n, const char* icon, const std::string& label, int colour);
// The points still missing to the goal; true once STAGE_SCORE reaches it.
bool show_counter_small(int goal, const std::string& label, int colour);
// A countdown of T seconds on the swinging clock; true in the frame the time runs out (at once for T <= 0).
bool show_clock(float T, const std::string& label, int colour);
// The highlight text with the gong; false for an empty text.
bool show_gong_text(const std::string& text, int colour, float scale);
// The fame meter filling with STAGE_REWARD; true in the frame the goal is reached.
bool show_meter(float goal, const std::string& sprite);
// The health bar of a boss, sliding in above the screen; false for no body.
bool show_extra_hp_bar(Body* body);
// Removes the boss's health bar.
void kill_extra_hp_bar();
