// The crowd's rewards and fines for what the fighters do.
#pragma once

class Body;

// Kind 0: the crowd liked it (the amount, negative for a fine): fame into the stage's score, the player's
// share of coins and the applause. Kind 1: a dishonourable act of the amount, paid by the player. Any
// other kind does nothing.
void crowd_reward(int kind, float amount, Body* creature);
