// The main menu's five profile slots and the game-mode selector: a used slot shows its pilot's machine,
// a card, a purse of coins and its continue and clear buttons; a free slot the new-game button and
// picture. Starting play from a slot loads the level the chosen mode asks for.
#pragma once

#include "core/maths.h"

#include <string>

class Profile;
class Replica;

// The slot's picture of a free slot: its profile reset from the default profile, its files deleted.
// Nothing for a slot outside 0..profiles - 1.
void show_new_game_slot(int slot);
// The slot in use: its machine (loaded, or built new), card, buttons and purse; a non-empty name
// renames the pilot. Nothing for a slot outside 0..profiles - 1.
void show_profile_slot(int slot, const char* name);
// The pilot's card at the point: rank, name, episode, fame, skulls and stars.
Replica* profile_card_text(Profile* profile, const Vec2& point);
// Sets the level the chosen game mode starts from the slot's row; modes 2 to 4 only when every joined
// device plays.
void start_game(int slot);
// Steps the game-mode selector toward the wanted mode among the modes the joined devices allow, and
// shows it.
void show_mode_menu(int mode);

// The most coins a purse shows.
constexpr int PURSE_MAX_COINS = 200;
