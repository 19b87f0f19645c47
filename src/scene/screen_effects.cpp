#include "scene/screen_effects.h"

#include "core/kernel.h"
#include "core/node.h"

std::vector<EffectRecord> g_screen_effects;

EffectRecord::EffectRecord(Node* b, int k, float* lvl, float rem, float sp, float r)
    : kind(k), body(b), level(lvl), remaining(rem), spare(sp), radius(r) {}

float screen_effects(EffectRecord& r, DistortionMesh* mesh) {
    // The bending of the mesh by each kind comes with the screen distortions themselves; until then a
    // record only keeps its time, so the list empties as it should.
    const bool live = r.body.get() != nullptr;
    if (live && r.level) r.remaining = *r.level;
    const float dt = g_game_dt;
    r.age += dt;
    r.remaining -= dt;
    if (live && r.level && r.remaining <= 0) *r.level = 0;
    return r.remaining;
}
