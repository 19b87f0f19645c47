#include "scene/screen_effects.h"

#include "core/kernel.h"
#include "core/node.h"
#include "scene/distortion_mesh.h"

#include "engine/engine_backend.h"

#include <gtest/gtest.h>

TEST(ScreenEffects, TimeRunsAndTheBodySlotKeepsItAlive) {
    HeadlessEngineScope e;
    DistortionMesh mesh(4, 3);
    const float dt = g_game_dt;
    g_game_dt = 0.25f;
    EffectRecord free_record;
    free_record.remaining = 0.25f;
    EXPECT_FLOAT_EQ(screen_effects(free_record, &mesh), 0.0f); // exactly 0 stays one more frame
    EXPECT_FLOAT_EQ(free_record.age, 0.25f);
    EXPECT_LT(screen_effects(free_record, &mesh), 0.0f);

    Node body;
    float slot = 5;
    EffectRecord held(&body, 3, &slot, 1.0f, 0, 0);
    EXPECT_FLOAT_EQ(screen_effects(held, &mesh), 4.75f); // the slot refreshes the time
    slot = 0.1f;
    EXPECT_LT(screen_effects(held, &mesh), 0.0f);
    EXPECT_EQ(slot, 0.0f); // the slot is told the effect ended
    g_game_dt = dt;
}
