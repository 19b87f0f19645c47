// The arena announcer and the scenes' small furniture: the speech that introduces a pilot or a fight, the
// digit wheels that roll like an odometer, the screen-edge arrow to the exit, and a level figure dressed
// as a character of the profile.
#pragma once

#include "core/link.h"

#include <cstdint>
#include <vector>

class Dialog;
class Human;
class Node;

// The introduction of the player of slot `index`: a greeting, the name (with the crowd's cheer) and the
// taunt, the rank, round and home from the history, up to three deeds, and a hand-over line when another
// player follows. Stored as the stage's dialog (the old one deleted); null without that profile. With
// `mono` every line shows without a tail or portrait frame.
Dialog* announce_player(int index, bool mono);
// The fight's opening: a call to arms and the pilot's name. The stage's dialog is deleted first; null
// for no creature or one without a profile.
Dialog* announce_fight(Node* creature, bool mono);

// Rolls the wheels one step toward the value's digits (0..99999; entry 0 the units). Only wheels whose
// roll has stopped move; the top wheel takes all higher places, so a value too large for the wheels keeps
// it rolling.
void digit_roll(int value, std::vector<Link>& wheels, bool forward);
// The rolling animation that ends on the digit: "s90" for 0, "s01" for 1 ... "s89" for 9; "" above 9.
const char* digit_wheel_animation(int digit);

// The arrow at the screen's edge pointing to the exit: 0 right (and any other value), 1 up, 2 left,
// 3 down. Kept in LINK4; a second call turns and moves the same arrow.
void transarrow(int direction);
void remove_transarrow();

// The level figure of that id dressed as the first profile's character record; null when the object is
// missing or not a human figure.
Human* find_human_set_character(int64_t id, int character_id);
