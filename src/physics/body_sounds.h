// The sounds that the physics step starts: the whoosh of fast bodies, the blade sliding off, the chain
// clank of swinging joints. They go through the sound manager when one is running. A body's own collision
// sound by its material (Body::impact_sound, which SX::play_impact asks for) is defined here too.
#pragma once

#include <string>
#include <vector>

class Body;

// Starts the looping whoosh of a body; the level slot it returns (-1 when nothing played) is the body's
// m_whoosh_volume, which the playing channel follows with m_whoosh_pitch.
float play_whoosh(Body* body, const char* sound, float base_volume);
// "bladaway" at the body, at the volume and pitch given.
void play_blade_away(Body* body, float volume, float pitch);
// One of the "chain" clanks at a fast-turning body, now and then (fewer than 20 sounds playing).
void play_chain_clank(Body* body);
// Every sound a blow on the body may play (by what it is made of), so a level can have them ready.
std::vector<std::string> impact_sounds(const Body* body);
