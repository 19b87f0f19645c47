// A seeded run without a display does the same frame for frame however long its frames take: the game's
// clocks (the wind's gusts, the reaction gates, the effects' budget measured from the frame rate) follow
// the frames' fixed steps, not the machine. The hunting ground is run twice from the same seed, the
// second time with frames slowed as on a loaded machine, and the world is compared at the end. A run that
// draws nothing (no call is kept, so no quad is built) does what a run that builds every quad does: the
// drawing's share of the game's state (animation frames, glows, status effects, the streaks' random draws)
// advances as when drawn.
#include "../support/no_errors.h"
#include "../support/pushed_fight.h"
#include "../support/scene_harness.h"

#include "core/config.h"
#include "core/profiler.h"
#include "engine/engine.h"
#include "physics/body.h"
#include "platform/clock.h"
#include "scene/sg.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

using test_support::SceneHarness;

namespace {

// What a run left: its bodies, where they stand, the next draw of the random numbers and the effects'
// budget.
struct Outcome {
    int bodies = 0;
    double places = 0;
    double states = 0; // health, heat, glow and animation frames of every body
    int next_draw = 0;
    float perf_factor = 0;
    float fx = 0; // the effects' setting the run read
    bool operator==(const Outcome&) const = default;
};

Outcome run_the_hunting_ground(int slow_ms, bool keep_calls = false) {
    SceneHarness game({.level = "GRIM.seria", .seed = 9, .frames = 240, .keep_calls = keep_calls});
    const std::string config = game.dir().read("Config.ini");
    game.dir().write("Config.ini", std::regex_replace(config, std::regex("GAME_MODE=[0-9]+"), "GAME_MODE=3"));
    Outcome seen;
    const int status = game.run([&seen, slow_ms](SceneHarness&, int frame) {
        // The line-up takes the players bound at the load: the ground is loaded again once the mouse is.
        if (frame == 1) {
            test_support::mice_drive_first_profile();
            CORE_LOAD_LEVEL = "GRIM.seria";
        }
        if (slow_ms > 0 && frame % 4 == 0) clock_sleep_ms(slow_ms);
        if (frame != 240) return;
        for (Node* n : g_sg->world()->m_children)
            if (Body* b = as_body(n)) {
                ++seen.bodies;
                seen.places += b->position().x * 1.37 + b->position().y;
                seen.states +=
                    b->health * 0.7 + b->m_heat * 1.3 + b->m_glowcounter + b->m_animation_pos * 3.1;
            }
        seen.next_draw = g_engine->random_int(0, 1000000);
        seen.perf_factor = g_perf_factor;
        seen.fx = CORE_FX;
    });
    GAME_MODE = 0;
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(test_support::no_error_line(game.error_log()));
    return seen;
}

TEST(RepeatableRun, ASeededRunWithoutADisplayRepeatsHoweverSlowItsFrames) {
    const Outcome quick = run_the_hunting_ground(0);
    const Outcome slow = run_the_hunting_ground(25);
    EXPECT_GT(quick.bodies, 50);
    EXPECT_EQ(quick.perf_factor, quick.fx) << "sixty steps a second measure as a full frame rate";
    EXPECT_EQ(slow.bodies, quick.bodies);
    EXPECT_EQ(slow.places, quick.places);
    EXPECT_EQ(slow.next_draw, quick.next_draw);
    EXPECT_EQ(slow.perf_factor, quick.perf_factor);
}

TEST(RepeatableRun, ARunThatDrawsNothingDoesWhatADrawnRunDoes) {
    const Outcome unseen = run_the_hunting_ground(0);
    const Outcome drawn = run_the_hunting_ground(0, true);
    EXPECT_GT(drawn.bodies, 50);
    EXPECT_EQ(unseen.bodies, drawn.bodies);
    EXPECT_EQ(unseen.places, drawn.places);
    EXPECT_EQ(unseen.states, drawn.states);
    EXPECT_EQ(unseen.next_draw, drawn.next_draw);
}

} // namespace
