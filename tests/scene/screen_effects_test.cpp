#include "scene/screen_effects.h"

#include "core/kernel.h"
#include "scene/hooks.h"
#include "core/node.h"
#include "scene/distortion_mesh.h"
#include "scene/sky.h"

#include <algorithm>
#include <cmath>

#include "engine/engine_backend.h"

#include "../support/fresh_level.h"

#include <gtest/gtest.h>

namespace screen_effects_test {

// The scene alone: no menu mode answers and no screen transition runs, whatever the game installed (a
// swallowing vortex would otherwise put the game into the menu for the tests after it).
class ScreenEffects : public ::testing::Test {
  protected:
    void SetUp() override {
        g_menu_hooks = MenuHooks();
        g_transition_hooks = TransitionHooks();
    }
    void TearDown() override {
        g_menu_hooks = m_menu;
        g_transition_hooks = m_transition;
    }

  private:
    const MenuHooks m_menu = g_menu_hooks;
    const TransitionHooks m_transition = g_transition_hooks;
};

TEST_F(ScreenEffects, TimeRunsAndTheBodySlotKeepsItAlive) {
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

namespace {

// A free record at the picture's centre (400, 300) with full strength, on the 40 x 30 flip grid
// (cells of 20 x 20), applied once; the displacement of the vertex at column c, row r.
struct Applied {
    Vec2 at(int c, int r) const {
        float dx = 0, dy = 0;
        mesh->get_displacement(c, r, &dx, &dy, DISP_NODE);
        return Vec2(dx, dy);
    }
    DistortionMesh* mesh;
};

EffectRecord centred(int kind, float age, float radius = 0) {
    EffectRecord r;
    r.kind = kind;
    r.position = Vec2(400, 300);
    r.remaining = 10;
    r.age = age;
    r.radius = radius;
    return r;
}

} // namespace

TEST_F(ScreenEffects, EachKindBendsTheGridAsItShould) {
    test_support::FreshLevel level; // the camera translation at 0
    HeadlessEngineScope e;
    const float dt = g_game_dt;
    g_game_dt = 0.02f;
    const float L = 100; // the vertex at column 25, row 15 lies 100 to the right of the point
    struct Case {
        int kind;
        float age, radius;
        Vec2 expected;
    } cases[] = {
        {0, 2, 0, Vec2(100 / (L + 1) * 10 / ((L + 1) * 0.01f), 0)},
        {1, 2, 0, Vec2(0, 3000 / ((L + 1) * 0.25f) * (0.1f * std::sin(3 * 2 + 0.01f * (L + 1)) + 1))},
        {2, 2, 0, Vec2()},
        {3, 2, 0, Vec2(100 / (L + 1) * 30 * std::cos(0.05f * (L + 1) + 6.28f * 10) / (0.075f * (L + 1)), 0)},
        {4, 2, 16, Vec2(100 / (L + 1) * 200 * std::cos(0.01f * (L + 1) + 16 * 10), 0)},
        // Past the first second the swallowing vortex pulls every vertex into the point.
        {5, 2, 0, Vec2(-100, 0)},
        {5, 0.5f, 0, Vec2(0.375f * std::clamp(500 * std::cos(5 * 10 + 0.01f * L), -100.0f, 100.0f), 0)},
        // The emerging vortex opens out of the point: at age 1 it lets the picture go.
        {6, 1, 0, Vec2(0.75f * std::clamp(500 * std::cos(5 * 10 + 0.01f * L), -100.0f, 100.0f), 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " age " << c.age);
        DistortionMesh mesh(40, 30);
        EffectRecord r = centred(c.kind, c.age, c.radius);
        screen_effects(r, &mesh);
        Vec2 d = Applied{&mesh}.at(25, 15);
        EXPECT_NEAR(d.x, c.expected.x, 0.01f);
        EXPECT_NEAR(d.y, c.expected.y, 0.01f);
        // The border stays where it is.
        Vec2 edge = Applied{&mesh}.at(0, 0);
        EXPECT_EQ(edge.x, 0);
        EXPECT_EQ(edge.y, 0);
        // Every kind counts its time and ends.
        EXPECT_FLOAT_EQ(r.age, c.age + 0.02f);
        EXPECT_FLOAT_EQ(r.remaining, 10 - 0.02f);
    }
    g_game_dt = dt;
}

TEST_F(ScreenEffects, AVortexLeavesItsOwnPointInPlace) {
    test_support::FreshLevel level; // the camera translation at 0
    HeadlessEngineScope e;
    for (int kind : {5, 6}) {
        DistortionMesh mesh(40, 30);
        EffectRecord r = centred(kind, 0.5f);
        screen_effects(r, &mesh);
        float dx = 1, dy = 1;
        mesh.get_displacement(20, 15, &dx, &dy, DISP_NODE); // the vertex at the point itself
        EXPECT_EQ(dx, 0) << kind;
        EXPECT_EQ(dy, 0) << kind;
    }
}

TEST_F(ScreenEffects, TheSwallowingVortexFadesAndEntersTheMenuAtEveryVertex) {
    HeadlessEngineScope e;
    static int fades, menus;
    static bool menu;
    fades = menus = 0;
    menu = true;
    g_menu_hooks.menu_mode = [] { return menu; };
    g_transition_hooks.overlay_fade_step = [](float, const char*) { ++fades; };
    g_menu_hooks.enter_menu = [](const char*) { ++menus; };
    const float real = g_real_dt, game = g_game_dt;
    g_real_dt = 0.05f;
    g_game_dt = 0; // the physics stands while the menu is up
    DistortionMesh mesh(40, 30);
    EffectRecord r = centred(5, 1.5f);
    screen_effects(r, &mesh);
    EXPECT_EQ(fades, 38 * 28);
    EXPECT_EQ(menus, 38 * 28);
    // In the menu the effect runs on the real frame time.
    EXPECT_FLOAT_EQ(r.age, 1.55f);
    g_real_dt = real;
    g_game_dt = game;
}

} // namespace screen_effects_test
