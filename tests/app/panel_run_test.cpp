// The player's panel in a seeded duel driven by pushed input: it shows in its corner, the needle swings
// when the machine is struck, a collected coin flies into the wheels and the wheels roll to the purse,
// the right arrow moves the selection, and a key bound while the button is held uses its item. Drawn
// through the offscreen driver too (the picture kept at $ZARVOLETH_PANEL_SCREENSHOT when that is set).
#include "../support/scene_harness.h"

#include "actors/bonus.h"
#include "actors/pc.h"
#include "content/bonus_catalogue.h"
#include "core/players.h"
#include "core/profile.h"
#include "core/stage.h"
#include "engine/engine_backend.h"
#include "physics/scene_access.h"
#include "ui/barometer.h"

#include <gtest/gtest.h>

namespace panel_run_test {

using test_support::SceneHarness;

namespace {

// What the run saw of the panel.
struct PanelSeen {
    bool built = false;
    Vec2 centre;
    Vec2 needle_before, needle_after;
    // A Link and not a raw pointer, because the coin may be destroyed before frame 40 looks at it;
    // an empty link then counts as an arrival.
    Link coin;
    bool coin_arrived = false;
    // Both start at -1, so a run that never reaches frames 8 and 10 leaves them equal and fails
    // the check that the selection moved.
    int slot_before = -1, slot_after = -1;
    int items = 0;
    int hotkey = 0;
    bool left_pressed = false;
    int potions_before = 0, potions_after = 0;
    std::string wheels;
};

// Counts the carried bonuses of item code 44. Entries with a negative m_active are passed over, so
// a potion that is used up but still listed lowers the count.
int live_potions(PC* pc) {
    int n = 0;
    for (const Link& l : pc->m_items)
        if (Bonus* b = as_bonus(l.get()); b && b->m_active >= 0 && b->m_itemcode == 44) ++n;
    return n;
}

// Returns the script run on each frame. A step acts on one frame and its effect is read on a later
// one, so the gaps between the frame numbers matter: the arrow key pushed on frame 8 is judged on
// frame 10. The returned function holds seen by reference, so the PanelSeen must outlive the run.
SceneHarness::Frame drive_panel(PanelSeen& seen) {
    return [&seen](SceneHarness&, int frame) {
        PC* pc = dynamic_cast<PC*>(player_creature());
        if (!pc) return;
        // Looked up before frame 3 builds the panel, so this pointer does not know of the new one;
        // frame 3 returns early and the later steps use a fresh lookup.
        Barometer* panel = panel_of(pc->m_profile);
        // The mouse keeps moving the machine about.
        if (frame > 3) test_support::push_mouse_counts(float(frame % 7) * 3, -float(frame % 5) * 2);
        if (frame == 3) {
            seen.built = add_barometer(pc, 1.0f);
            // Three pickups but two codes: the pair of 44s shares one panel entry, so with the 46
            // and the duel's weapon item_count() is 3 on frame 8, not 4.
            for (int id : {44, 44, 46}) {
                Body* item = create_bonus(pc->position(), id);
                if (item) pc->pickup(item, false);
            }
            STAGE_KILLS[0] = 1234;
            return;
        }
        if (!panel) return;
        if (frame == 5) {
            seen.centre = panel->centre();
            // The needle is read before the health drops to a tenth, which gives frame 40 a
            // position to compare with.
            if (Body* needle = panel->part(Barometer::NEEDLE)) seen.needle_before = needle->position();
            pc->set_health(pc->m_max_health * 0.1f);
            Body* coin = new Body();
            // With the panel's centre at (-325, 225) the coin starts at (-205, 145), so it has a
            // way to fly.
            coin->set_shape(panel->centre().x + 120, panel->centre().y - 80, 10, 10, 1, 1, 8);
            coin->m_spritename = "pic_melka_sprite";
            coin->m_gui = true;
            coin->m_layer = 0;
            coin->load();
            // The link and the panel get the coin only once the scene has taken it; a refused coin
            // is still owned here and must be deleted.
            if (sg_add(coin, 0)) {
                seen.coin.set(coin);
                panel->add_incoming_coin(coin);
            } else {
                delete coin;
            }
        }
        if (frame == 8) {
            seen.items = panel->item_count();
            seen.slot_before = panel->m_slot;
            engine_push_key(0x25, false); // left arrow
        }
        if (frame == 10) seen.slot_after = panel->m_slot;
        // Bind "1" to the selected potion while holding the first button.
        if (frame == 11) {
            // The arrow key has moved the selection, so the potion is looked up by its code and
            // not by a fixed slot.
            for (size_t i = 0; i < panel->m_items.size(); ++i)
                if (Bonus* b = as_bonus(panel->m_items[i].get()); b && b->m_itemcode == 44) {
                    panel->m_slot = int(i);
                    panel->scroll(0);
                }
            seen.left_pressed = pc->m_profile->m_left_pressed;
            test_support::push_mouse_button(1, true);
        }
        if (frame == 12) {
            // Read one frame after the button was pushed; this is the value the test checks, and
            // the key that binds is sent while the button is still down.
            seen.left_pressed = pc->m_profile->m_left_pressed;
            engine_push_key(0x31, false);
        }
        if (frame == 13) test_support::push_mouse_button(1, false);
        if (frame == 15) {
            Bonus* selected = as_bonus(panel->m_selected.get());
            seen.hotkey = selected ? selected->m_hotkey : -1;
            // Counted before the bound key is pushed, so that frame 18 should find exactly one
            // potion fewer.
            seen.potions_before = live_potions(pc);
            engine_push_key(0x31, true);
            engine_push_key(0x31, false);
        }
        if (frame == 18) seen.potions_after = live_potions(pc);
        if (frame == 40) {
            if (Body* needle = panel->part(Barometer::NEEDLE)) seen.needle_after = needle->position();
            Node* coin = seen.coin.get();
            seen.coin_arrived = !coin || coin->m_active < 0;
            // The names are joined in wheel order with a space after each, so the "z90 z01" the
            // test looks for must come from two successive names.
            for (int i = 0; i < 5; ++i)
                if (Body* wheel = panel->part(Barometer::WHEEL0 + i))
                    seen.wheels += wheel->m_animationname + " ";
        }
    };
}

TEST(PanelRun, TheDuelPanelShowsAndAnswersTheHand) {
    SceneHarness game({.level = "DUEL.seria", .seed = 5, .frames = 45, .scenes = {{"DUEL", 900}}});
    PanelSeen seen;
    ASSERT_EQ(game.run(drive_panel(seen)), 0);
    ASSERT_TRUE(seen.built);
    EXPECT_FLOAT_EQ(seen.centre.x, -325);
    EXPECT_FLOAT_EQ(seen.centre.y, 225);
    EXPECT_GT((seen.needle_after - seen.needle_before).length(), 1.0f) << "the needle swings when struck";
    EXPECT_TRUE(seen.coin_arrived);
    EXPECT_EQ(seen.items, 3) << "the duel's weapon and the two item codes";
    EXPECT_TRUE(seen.left_pressed);
    EXPECT_NE(seen.slot_after, seen.slot_before);
    EXPECT_EQ(seen.hotkey, 0x31);
    EXPECT_EQ(seen.potions_after, seen.potions_before - 1) << "the bound key used a potion";
    EXPECT_NE(seen.wheels.find("z90 z01"), std::string::npos) << seen.wheels;
    const std::string errors = game.error_log();
    EXPECT_EQ(errors.find("ERROR"), std::string::npos) << errors;
}

TEST(PanelRun, ThePanelIsDrawn) {
    SceneHarness game({.level = "DUEL.seria",
                       .seed = 5,
                       .frames = 45,
                       .scenes = {{"DUEL", 900}},
                       .screenshot = "panel.png"});
    PanelSeen seen;
    const int status = game.run(drive_panel(seen));
    // Checked before the run's status, so a machine without an OpenGL context skips the test and
    // does not fail it.
    if (!game.screenshot_written()) GTEST_SKIP() << "no OpenGL context through the offscreen driver here";
    ASSERT_EQ(status, 0);
    ASSERT_TRUE(seen.built);
    const double lit = game.lit_share("panel.png", "ZARVOLETH_PANEL_SCREENSHOT");
    EXPECT_GT(lit, 0.1) << "the duel and its panel are drawn";
}

} // namespace

} // namespace panel_run_test
