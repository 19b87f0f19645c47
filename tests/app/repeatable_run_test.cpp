// A seeded run without a display does the same frame for frame however long its frames take: the game's
// clocks (the wind's gusts, the reaction gates, the effects' budget measured from the frame rate) follow
// the frames' fixed steps, not the machine. The hunt is started by the player's hand from the splash and
// its hunting ground is run twice from the same seed, the
// second time with frames slowed as on a loaded machine, and the world is compared at the end. A run that
// draws nothing (no call is kept, so no quad is built) does what a run that builds every quad does: the
// drawing's share of the game's state (animation frames, glows, status effects, the streaks' random draws)
// advances as when drawn.
#include "../support/no_errors.h"
#include "../support/player_hand.h"
#include "../support/scene_harness.h"

#include "core/config.h"
#include "core/profiler.h"
#include "engine/engine.h"
#include "engine/engine_backend.h"
#include "engine/engine_unseen.h"
#include "physics/body.h"
#include "platform/clock.h"
#include "scene/sg.h"
#include "ui/reactions.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace repeatable_run_test {

using test_support::SceneHarness;

namespace {

constexpr int HUNT_MODE = 3;

// What a run left: its bodies, where they stand, the next draw of the random numbers and the effects'
// budget.
struct Outcome {
    int bodies = 0;
    double places = 0;
    double states = 0; // health, heat, glow and animation frames of every body
    int next_draw = 0;
    float perf_factor = 0;
    float fx = 0; // the effects' setting the run read
    // The quads the engine drew, and the lines, triples and quads it was handed while drawing nothing.
    uint64_t quads = 0, unseen_calls = 0;
    bool operator==(const Outcome&) const = default;
};

// The hunt started from the splash by the hand (the hunter of slot 1 joins, turns the selector to the
// hunt and continues), then the hunting ground's first frames; the world is read a set number of frames
// after the ground loaded.
Outcome run_the_hunting_ground(int slow_ms, bool keep_calls = false) {
    constexpr int GROUND_FRAMES = 240;
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 9, .frames = 3000, .keep_calls = keep_calls});
    std::string hunter = game.dir().read("Saves/default_profile.seria");
    for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
             {"m_active", "true"}, {"m_name", "Hunter"}, {"m_mode_lock", "18"}})
        hunter = std::regex_replace(hunter, std::regex("\n" + key + "=[^\r\n]*"), "\n" + key + "=" + value);
    game.dir().write("Saves/profile_01.seria", hunter);
    Outcome seen;
    test_support::MenuStart menu{HUNT_MODE, 0};
    int ground_at = 0;
    const int status = game.run([&](SceneHarness&, int frame) {
        if (slow_ms > 0 && frame % 4 == 0) clock_sleep_ms(slow_ms);
        if (!menu.step(frame) || g_current_level != "GRIM.seria") return;
        if (!ground_at) ground_at = frame;
        if (frame != ground_at + GROUND_FRAMES) return;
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
        seen.quads = engine_stats().quads;
        seen.unseen_calls = engine_unseen_calls();
        SceneHarness::stop();
    });
    EXPECT_EQ(status, 0);
    EXPECT_GT(ground_at, 0) << "the hand started the hunt";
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
    // Through the splash, the menu and the hunting ground, nothing builds a quad it would only see dropped.
    EXPECT_GT(drawn.quads, 10000u);
    EXPECT_EQ(unseen.quads, 0u);
    EXPECT_EQ(unseen.unseen_calls, 0u) << "drawing calls built for a run that draws nothing";
}

} // namespace

namespace {

// What a short run saw at its tenth frame: the clocks' reading and whether a reaction's gate was open.
struct Start {
    double clock = -1;
    bool gate_open = false;
};

Start a_short_run() {
    SceneHarness game({.level = "LANGSELECT.seria", .seed = 3, .frames = 30});
    Start seen;
    EXPECT_EQ(game.run([&](SceneHarness&, int frame) {
        if (frame != 10) return;
        seen.clock = clock_seconds();
        seen.gate_open = reaction_cooldown('q');
    }),
              0);
    return seen;
}

} // namespace

// A run starts its clocks and its reaction gates as a freshly started game does, whatever ran before it in
// the process: after no other run, after a run just ended, and after one whose clock was held far ahead
// (as the hammer-ball series holds it), the tenth frame reads the same time and finds the gate open.
TEST(RepeatableRun, ARunStartsItsClocksAndGatesAfreshWhateverRanBefore) {
    const Start first = a_short_run();
    EXPECT_TRUE(first.gate_open);
    struct Case {
        const char* before;
        double held_at; // < 0: nothing held
    } cases[] = {{"a run just ended", -1}, {"a run whose clock was held far ahead", 100000}};
    for (const Case& c : cases) {
        if (c.held_at >= 0) {
            clock_hold(c.held_at);
            clock_release();
        }
        const Start again = a_short_run();
        EXPECT_DOUBLE_EQ(again.clock, first.clock) << c.before;
        EXPECT_TRUE(again.gate_open) << c.before;
    }
}

} // namespace repeatable_run_test
