// The actors' part of the level state: the machines' engine volume and the computer pilots' shared
// wait between two weapon flips. The global names refer into the one instance; a level load puts it
// back.
#pragma once

struct ActorsLevel {
    float engine_volume = 1.0f;
    float weapon_flip_cooldown = 0;
};

extern ActorsLevel g_actors_level;

// Adds the actors' part of the level state.
void add_actors_level_part();
