// Whole seeded runs of the game through the scene harness: the start-up redirect from the language
// screen to the splash, and a death in the duel arena (the death screen, the click back to the
// profile's level), also drawn through the offscreen driver (the picture kept at
// $ZARVOLETH_DEATH_SCREENSHOT when that is set).
#include "../support/no_errors.h"
#include "../support/player_hand.h"
#include "../support/scene_harness.h"

#include "actors/pc.h"
#include "actors/polypod.h"
#include "content/creatures.h"
#include "physics/body.h"
#include "core/config.h"
#include "core/players.h"
#include "core/stage.h"
#include "scenario/game_task.h"
#include "ui/dm.h"
#include "ui/replica.h"

#include <gtest/gtest.h>

namespace scene_runs_test {

using test_support::SceneHarness;

namespace {
using LevelAt = SceneHarness::LevelAt;

// The language screen's scene (4) asks for the splash in its first frame; the second frame loads it.
TEST(SceneRuns, TheLanguageScreenLoadsTheSplashInItsSecondFrame) {
    SceneHarness game({.level = "LANGSELECT.seria", .seed = 7, .frames = 3});
    ASSERT_EQ(game.run(), 0);
    ASSERT_GE(game.loads().size(), 2u);
    EXPECT_EQ(game.loads()[0], (LevelAt{1, "LANGSELECT.seria"}));
    EXPECT_EQ(game.loads()[1], (LevelAt{2, "PRESCREEN.seria"}));
    EXPECT_EQ(game.requests().front(), (LevelAt{1, "PRESCREEN.seria"}));
    const std::string errors = game.error_log();
    EXPECT_TRUE(test_support::no_error_line(errors));
}

// The hand's fight in the duel: the two computer pilots, a fury and a robot of the creatures' faction are
// destroyed; a robot of the players' faction (an ally) and the player's machine are spared, and none of
// the enemies is left.
TEST(SceneRuns, TheHandsFightDestroysTheEnemiesOfEveryKindAndSparesTheAllies) {
    SceneHarness game({.level = "DUEL.seria", .seed = 3, .frames = 12});
    int destroyed = -1, left = -1;
    Link ally, foe_robot;
    bool ally_stands = false, player_stands = false, foe_robot_down = false;
    ASSERT_EQ(game.run([&](SceneHarness&, int frame) {
        Body* player = as_body(player_creature());
        if (frame == 9 && player) {
            make_fury(player->position() + Vec2(0, -300), 1.0f);
            foe_robot.set(make_cyclon_robot(player->position() + Vec2(300, -300), 1, 1.0f, 10));
            ally.set(make_cyclon_robot(player->position() + Vec2(-300, -300), test_support::PLAYERS_FACTION,
                                       1.0f, 10));
        }
        if (frame == 10) destroyed = test_support::win_fight();
        if (frame == 11) {
            left = test_support::win_fight();
            const Body* a = as_body(ally.get());
            ally_stands = a && a->health > 0;
            player_stands = player && player->health > 0;
            const Body* f = as_body(foe_robot.get());
            foe_robot_down = !f || f->health <= 0;
        }
    }),
              0);
    EXPECT_EQ(destroyed, 4) << "two pilots, the fury and the robot";
    EXPECT_EQ(left, 0);
    EXPECT_TRUE(foe_robot_down);
    EXPECT_TRUE(ally_stands);
    EXPECT_TRUE(player_stands);
}

// What a death in the duel showed, frame by frame.
struct DeathSeen {
    int died = 0;      // the frame whose end destroyed the player's machine
    int text = 0;      // the first frame with the death text up
    int clicked = 0;   // the frame whose end pushed the click
    bool slow = true;  // every frame of the death sequence ran at a time scale of 0.3
    std::string shown; // the death text
    std::string line;  // line 5 of dialog 0
};

// Destroys the player's machine at frame 30 of the duel, then watches the death sequence; clicks once
// the text is up when asked to.
SceneHarness::Frame watch_death(DeathSeen& seen, bool click) {
    return [&seen, click](SceneHarness& game, int frame) {
        if (frame == 30) {
            PC* pc = dynamic_cast<PC*>(player_creature());
            ASSERT_NE(pc, nullptr) << "the duel gives the first profile the level's machine";
            pc->destroy();
            seen.died = frame;
            return;
        }
        if (!seen.died || (seen.clicked && frame > seen.clicked)) return;
        if (frame > seen.died + 1) seen.slow = seen.slow && CORE_TIMEWRAP == 0.3f;
        if (!seen.text && !g_death_text.is_null()) {
            seen.text = frame;
            seen.shown = static_cast<Replica*>(g_death_text.get())->m_text;
            if (DM* dm = DM::instance()) dm->get_text(seen.line, 5, 0);
        }
        if (click && seen.text && !seen.clicked && frame >= seen.text + 5) {
            game.click();
            seen.clicked = frame;
        }
    };
}

// The player's machine destroyed: the death sequence runs at a time scale of 0.3, shows the death text,
// and a click loads the profile's level.
TEST(SceneRuns, ADeathInTheDuelShowsTheDeathTextAndAClickGoesBack) {
    SceneHarness game({.level = "DUEL.seria",
                       .seed = 11,
                       .frames = 60,
                       .scenes = {{"DUEL", 900}},
                       .level_file = "ARIA.seria"});
    DeathSeen seen;
    ASSERT_EQ(game.run(watch_death(seen, true)), 0);
    ASSERT_EQ(seen.died, 30);
    EXPECT_EQ(seen.text, seen.died + 2) << "the death text is up in the second frame of the sequence";
    EXPECT_TRUE(seen.slow);
    EXPECT_FALSE(seen.line.empty());
    EXPECT_EQ(seen.shown, seen.line);
    ASSERT_NE(seen.clicked, 0);
    EXPECT_EQ(game.requests().back(), (LevelAt{seen.clicked + 1, "ARIA.seria"}));
    EXPECT_EQ(game.loads().back(), (LevelAt{seen.clicked + 2, "ARIA.seria"}));
    const std::string errors = game.error_log();
    EXPECT_TRUE(test_support::no_error_line(errors));
}

// The death screen drawn: the level slowed under the death text.
TEST(SceneRuns, TheDeathScreenIsDrawn) {
    SceneHarness game({.level = "DUEL.seria",
                       .seed = 11,
                       .frames = 45,
                       .scenes = {{"DUEL", 900}},
                       .screenshot = "death.png"});
    DeathSeen seen;
    const int status = game.run(watch_death(seen, false));
    if (!game.screenshot_written()) GTEST_SKIP() << "no OpenGL context through the offscreen driver here";
    ASSERT_EQ(status, 0);
    EXPECT_NE(seen.text, 0);
    const double lit = game.lit_share("death.png", "ZARVOLETH_DEATH_SCREENSHOT");
    EXPECT_GT(lit, 0.1) << "the duel is drawn";
}

} // namespace

} // namespace scene_runs_test
