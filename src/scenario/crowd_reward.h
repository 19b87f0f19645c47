// The crowd's rewards and fines for what the fighters do, and the game's slow motion with its return to
// normal speed.
#pragma once

class Body;

// Kind 0: the crowd liked it (the amount, negative for a fine): fame into the stage's score, the player's
// share of coins and the applause. Kind 1: a dishonourable act of the amount, paid by the player. Any
// other kind does nothing.
void crowd_reward(int kind, float amount, Body* creature);

// The time scale at which the return to normal speed began; 0 while none runs.
extern float g_slowmo_from;
// Once a frame with the game step: counts the slow motion down in real time, then brings the time scale
// back from where it stood to exactly 1 over 2 seconds.
void slowmo_step(float dt);
