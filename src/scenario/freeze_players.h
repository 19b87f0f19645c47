// Holding the players still while a screen asks them something.
#pragma once

// Freezes the players' machines (with the dialog panel shown when asked).
void freeze_players(int a, float b, bool panel);
