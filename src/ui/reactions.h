// The fight reactions: the one entry through which hits, cuts, kills, near misses and defeats become
// feedback: emoticons over the player's machine, the crowd's pay or fines, the stage's counters, the
// commentator's lines, voices and the slow motion of a big blow.
#pragma once

class Node;

// The reaction to the event `code` (0 a hit, or one of the letters e f g j k n o p q s) between the bodies
// a and b with an amount and an extra value; nothing for a null body or another code.
void react(int code, Node* a, Node* b, float amount, float extra);

// The once-a-second gate of each reaction letter (all codes outside 'a'..'z' share one): true and closed
// for a second when it was open, by the system clock, so it runs on through slow motion and menus.
bool reaction_cooldown(int code);
// Opens every gate again (a fresh run).
void reset_reaction_cooldowns();

// The longest slow motion a single hit starts, in seconds.
constexpr float MOST_HIT_SLOWMO = 6.0f;
