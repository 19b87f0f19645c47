// The player's panel of a machine at the HUD scale.
#pragma once

class Body;

// Stand-in until the player panel (Barometer) lands: no panel is built; false.
bool add_barometer(Body* creature, float scale);
