// A fight in the shipped arena, run whole: the game starts seeded in ARIA (without its booth scene), the
// test's script lines up the player and two grunts, hangs the commentator's booth and starts the arena's
// crowd as the booth's scene would, then the mouse is pushed hard at the nearest grunt every frame. The
// blows make the commentator speak and the player's emoticons show, a big one slows the game and the game
// comes back to full speed; the log stays free of errors. Drawn through the offscreen driver too (the
// picture kept at $ZARVOLETH_ARIA_FIGHT_SCREENSHOT when that is set).
#include "../support/no_errors.h"
#include "../support/pushed_fight.h"
#include "../support/scene_harness.h"

#include "actors/npc.h"
#include "actors/pc.h"
#include "core/config.h"
#include "core/input_device.h"
#include "core/kernel.h"
#include "core/link.h"
#include "core/pm.h"
#include "core/profile.h"
#include "platform/clock.h"
#include "scenario/crowd.h"
#include "scenario/line_up.h"
#include "scene/camera.h"
#include "scene/sg.h"
#include "ui/reactions.h"
#include "ui/commentator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <string>

namespace aria_fight_test {

using test_support::SceneHarness;

namespace {

constexpr int64_t RETURN_ANCHOR = 0x00F9625E97A3F060;
// From this frame on the script deals its big blow.
constexpr int BLOW_FRAME = 150;
// The platform clock the fight runs on from its start: the wind's gusts and the sky follow that clock,
// so a run from the program's own clock (the time the tests before it took) would blow differently in
// each order of the tests.
constexpr double FIGHT_CLOCK = 100000;

// What the fight showed, frame by frame.
struct FightSeen {
    Link player; // the player's machine (gone when it is destroyed)
    bool had_player = false;
    int grunts = 0;
    int spoke = 0;            // frames that started a commentator's line
    int spoke_pushed = 0;     // of those, before the script's blow
    int emoticons = 0;        // frames with an emoticon of the player's after the script's blow
    int emoticons_pushed = 0; // and before it
    int slowed_at = 0;        // the first frame at a time scale below 1
    int restored_at = 0;      // the first frame at 1.0 again after that
    float lowest = 1;         // the lowest time scale seen
    bool finite = true;       // every body's place a number all along
    float fastest = 0;        // the player's highest speed
    int64_t line_id = 0;      // the commentator's line last seen
    int flicked_at = 0;       // the frame of the last flick
    double clock = 0;         // the held platform clock, from the run's start
    int blow_at = 0;          // the frame of the script's big blow
    int player_down_at = 0;   // the first frame without the player's machine
};

// The part of the grunt's machine that takes blows: its heaviest drawn body that counts hits.
Body* struck_part(NPC* grunt) {
    Body* best = nullptr;
    for (Node* n : g_sg->world()->m_children) {
        Body* b = as_body(n);
        if (!b || (b != grunt && b->m_owner.get() != grunt) || !b->m_importent) continue;
        if (!b->m_sprite && !b->m_animation) continue;
        if (!best || b->m_mass > best->m_mass) best = b;
    }
    return best;
}

// The test's script: at the first frame the line-up and the booth; then the hand pushes the mouse at the
// nearest grunt with 30 to 50 counts a frame, and the frames are watched.
SceneHarness::Frame fight(FightSeen& seen) {
    return [&seen](SceneHarness&, int frame) {
        // The platform clock (the reactions' gates, the pilots' timing, the wind) moves with the frames
        // only, from where the test held it before the start.
        if (frame == 1) seen.clock = clock_seconds() + 1;
        seen.clock += g_real_dt;
        clock_hold(seen.clock);
        if (frame == 1) {
            // The reactions' gates start afresh with the held clock (another run may have left theirs).
            reset_reaction_cooldowns();
            test_support::mice_drive_first_profile();
            // Around the left return anchor, away from the oil cans in the middle.
            line_up_fighters(as_body(g_sg->find(RETURN_ANCHOR)), 220, nullptr, false, false, 2, 2, 0, 3, 205,
                             190, 2, "copter_grunt", true);
            for (const Link& l : stage_fighters()) {
                if (dynamic_cast<PC*>(l.get())) seen.player.set(l.get());
                // Tough grunts, that live through the blows to be talked about.
                if (NPC* grunt = dynamic_cast<NPC*>(l.get())) {
                    ++seen.grunts;
                    grunt->set_max_health(100);
                    grunt->health = 100;
                }
            }
            if (PC* pc = dynamic_cast<PC*>(seen.player.get())) {
                seen.had_player = true;
                test_support::dress_fresh_player(pc);
                // The player's machine keeps its health (the debug switch of that name), so that the
                // fight and its slow motion run their length.
                DBG_DOGMODE = true;
                g_camera_watch[0].set(pc);
            }
            show_commentator_booth("korona_back_06", 11, 4);
            // The arena's crowd, as the booth's scene starts it with the fight.
            start_crowd(0);
            return;
        }
        crowd_rhythm(g_excitement);
        seen.finite = seen.finite && test_support::world_finite();
        if (CORE_TIMEWRAP < 1) {
            if (!seen.slowed_at) seen.slowed_at = frame;
            seen.lowest = std::min(seen.lowest, CORE_TIMEWRAP);
        } else if (seen.slowed_at && !seen.restored_at && CORE_TIMEWRAP == 1.0f) {
            seen.restored_at = frame;
        }
        if (Node* line = g_commentator_line.get(); line && line->m_iId != seen.line_id) {
            ++seen.spoke;
            if (!seen.blow_at) ++seen.spoke_pushed;
            seen.line_id = line->m_iId;
        }
        PC* pc = dynamic_cast<PC*>(seen.player.get());
        if (!pc || pc->health <= 0) {
            if (!seen.player_down_at) seen.player_down_at = frame;
            return;
        }
        if (!pc->m_emoticons.empty()) ++(seen.blow_at ? seen.emoticons : seen.emoticons_pushed);
        seen.fastest = std::max(seen.fastest, pc->velocity().length());
        NPC* target = test_support::nearest_grunt(pc);
        if (!target) return;
        test_support::push_at_grunt(pc, target, frame, seen.flicked_at);
        const Vec2 to = target->position() - pc->position();
        // The big blow. The pushed runs and flicks strike grunts of this weight with an impact value of
        // about 10 at most, and slow motion asks for more than 27; so once, from frame 150 on, the player's
        // hull deals a blow of power 130 through the game's damage road, as a collision would.
        if (frame >= BLOW_FRAME && !seen.blow_at && !seen.slowed_at) {
            const Vec2 along = to.length() > 0 ? to.unit() : Vec2(1, 0);
            if (Body* hull = struck_part(target)) {
                hull->on_hit(130, pc, &along, 1.0f);
                seen.blow_at = frame;
            }
        }
    };
}

TEST(AriaFight, PushedBlowsMakeTheCommentatorSpeakAndABigHitSlowsTheGame) {
    SceneHarness game({.level = "ARIA.seria", .seed = 5, .frames = 1500, .scenes = {{"ARIA", 0}}});
    FightSeen seen;
    clock_hold(FIGHT_CLOCK);
    const int status = game.run(fight(seen));
    clock_release();
    ASSERT_EQ(status, 0);
    ASSERT_TRUE(seen.had_player);
    EXPECT_EQ(seen.grunts, 2);
    EXPECT_TRUE(seen.finite);
    EXPECT_GT(seen.fastest, 100) << "the pushed machine flies";
    EXPECT_GT(seen.spoke_pushed, 0) << "the commentator speaks of the pushed blows";
    EXPECT_GT(seen.emoticons_pushed + seen.emoticons, 0) << "the player's emoticons show";
    ASSERT_GT(seen.blow_at, 0);
    EXPECT_EQ(seen.slowed_at, seen.blow_at + 1) << "the big hit slows the game";
    EXPECT_GT(seen.spoke, seen.spoke_pushed) << "and is talked about";
    EXPECT_FLOAT_EQ(seen.lowest, 0.3f);
    EXPECT_GT(seen.restored_at, seen.slowed_at) << "and it comes back to full speed";
    std::cout << "pushed: " << seen.spoke_pushed << " lines, " << seen.emoticons_pushed
              << " frames of emoticons; the blow at frame " << seen.blow_at << ", full speed again at frame "
              << seen.restored_at << "; the player down at frame " << seen.player_down_at << "; fastest "
              << seen.fastest << "\n";
    EXPECT_TRUE(test_support::no_error_line(game.error_log()));
}

// The fight drawn through the offscreen driver a little after the script's blow.
TEST(AriaFight, TheFightIsDrawn) {
    SceneHarness game({.level = "ARIA.seria",
                       .seed = 5,
                       .frames = BLOW_FRAME + 25,
                       .scenes = {{"ARIA", 0}},
                       .screenshot = "fight.png"});
    FightSeen seen;
    const int status = game.run(fight(seen));
    clock_release();
    if (!game.screenshot_written()) GTEST_SKIP() << "no OpenGL context through the offscreen driver here";
    ASSERT_EQ(status, 0);
    EXPECT_GT(game.lit_share("fight.png", "ZARVOLETH_ARIA_FIGHT_SCREENSHOT"), 0.1) << "the arena is drawn";
    EXPECT_TRUE(test_support::no_error_line(game.error_log()));
}

} // namespace

} // namespace aria_fight_test
