// The full-screen overlays: the big letters of a victory (with their rays), the title card on its scroll,
// the round arena that closes a duel into a circle, and the glass overlay behind screen fades and caption
// screens. All are plain bodies of the world layer driven frame by frame by the scenes, in real time, so
// they also run while a menu holds the game.
#pragma once

#include "core/link.h"
#include "core/maths.h"

#include <string>

extern Link (&g_big_letters)[30];
extern Link (&g_victory_rays)[100];
extern int& g_big_letters_state;
extern float& g_big_letters_time;
extern Link (&g_title_letters)[30];
extern Link (&g_title_pieces)[30];
extern int& g_title_state;
extern float& g_title_time;
extern Link (&g_glass_overlay)[10];
extern int& g_ring_state;
extern float& g_overlay_fade;

// The most letters a line shows.
constexpr int OVERLAY_LETTERS = 30;

// The letters of the text flying into a line at the screen point and flickering until they dissolve
// after about T seconds, with the victory rays behind them when asked; called every frame, true once
// the letters are gone.
bool show_big_letters(const std::string& text, const Vec2& point, float T, bool rays);
// Removes the letters and rays and starts the next big letters afresh.
void clear_big_letters();
// The title on a scroll that unrolls, with the crown, the wreath and the blades; called every frame, true
// once the card has faded out.
bool show_title_card(const std::string& text, const Vec2& point, float T);
// Removes the card and starts the next one afresh.
void close_title_card();
// Closes the arena to one screen around the point with a black vignette of the opacity; a second call
// keeps the first. True.
bool camera_iris(const Vec2& centre, float opacity);
// Removes the round arena and gives the arena its bounds back.
void close_round_arena();
// The veil of the sprite at the opacity over the screen, with an optional centred text and teleport
// ring; at an opacity above 0 it holds the game in a menu and silences it. True.
bool show_glass_overlay(const std::string& text, const std::string& sprite, float opacity, float fade,
                        bool ring);
// True while the overlay's veil is on screen.
bool glass_overlay_shown();
// Removes the overlay and gives the sound its configured levels back (the menu it entered is left by
// the screen transition that showed it).
void close_glass_overlay();

// The letter sprite of a character: "bl_" + the byte, in the art's language.
std::string letter_sprite(char c);
