// Screen distortions: each running effect is an EffectRecord in the screen-effect list; the frame
// pipeline hands every record to screen_effects once per frame with the flip mesh and removes it
// once its time has run out. A level load empties the list.
#pragma once

#include "core/link.h"
#include "core/maths.h"

#include <vector>

class Node;
class DistortionMesh;

struct EffectRecord {
    EffectRecord() = default;
    // An effect that follows a body; position and age start at 0.
    EffectRecord(Node* body, int kind, float* level, float remaining, float spare, float radius);
    // An effect standing at a world point: the scenes' vortices. The values fill the level, remaining,
    // age, spare and radius slots with a, b, 0, c and d; a level value can name no body's slot, so it
    // leaves the effect without one.
    EffectRecord(const Vec2& point, int kind, float a, float b, float c, float d);

    int kind = 0;
    Vec2 position;          // world point when there is no body
    Link body;              // the effect's point is this body's world origin
    float* level = nullptr; // the body's slot that keeps the effect alive
    float remaining = 0;    // seconds left
    float age = 0;          // seconds since creation
    float spare = 0;
    float radius = 0; // kinds 3 and 5: extra radius; kind 4: wave rate
};

extern std::vector<EffectRecord>& g_screen_effects;

// Whether the game is in a menu (false without the interface).
bool in_menu_mode();

// Applies one record to the flip mesh for this frame and returns its remaining time; the pipeline
// removes the record when the result is below 0. Kinds: 0 bulge, 1 rising ripple, 2 none, 3 shock
// ring, 4 wave, 5 swallowing vortex, 6 emerging vortex.
float screen_effects(EffectRecord& record, DistortionMesh* mesh);
