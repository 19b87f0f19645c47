// The player's panel: its corners, the item list, scrolling, the pin, the wheels, the last blow's bar,
// key binding and the item tip.
#include "actors/bonus.h"
#include "actors/pc.h"
#include "core/config.h"
#include "core/input_task.h"
#include "core/kernel.h"
#include "core/profile.h"
#include "core/stage.h"
#include "physics/physics_world.h"
#include "scene/sg.h"
#include "ui/barometer.h"
#include "ui/hud.h"
#include "ui/replica.h"
#include "overlays_world.h"
#include "../support/frame_calls.h"
#include "scene/sprite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace barometer_test {

using namespace ui_test;

namespace {

// A world with one player: a profile flying a machine.
struct PanelWorld {
    // Declared first, so it is built before the pilot joins its scene and torn down after the
    // items and the profile.
    OverlayWorld w;
    Profile profile;
    // The constructor hands the pilot to the scene graph, and this struct never deletes it.
    PC* pilot = new PC();
    // Owns what carry() makes. Each item sits behind its own pointer, so the raw pointers given to
    // the tests stay valid when the vector grows.
    std::vector<std::unique_ptr<Bonus>> items;

    PanelWorld() {
        pilot->m_profile = &profile;
        // With a maximum of 100 the health reads as a percentage: the pin test's 19 and 20 lie on
        // either side of one fifth.
        pilot->m_max_health = 100;
        pilot->health = 100;
        w.scene.sg.add(pilot);
        profile.m_pilot.set(pilot);
        // Both clocks advance 0.05 s a frame, and the tests count frames on that basis: a fade of
        // 0.5 s takes 10 of them.
        g_game_dt = 0.05f;
        g_real_dt = 0.05f;
    }
    // The profile's links are cleared before the members go. The arrow key flags are globals, so a
    // press left set would reach the next test.
    ~PanelWorld() {
        profile.m_pilot.set(nullptr);
        profile.m_panel.set(nullptr);
        g_key_left = g_key_right = false;
    }
    // Gives the pilot a link to a new item that this struct goes on owning. The panel's list does
    // not follow by itself: a test calls refresh_items() afterwards.
    Bonus* carry(int itemcode, int type, int action) {
        items.push_back(std::make_unique<Bonus>());
        Bonus* b = items.back().get();
        b->m_itemcode = itemcode;
        b->m_type = type;
        b->m_action = action;
        pilot->m_items.emplace_back(b);
        return b;
    }
    // Each call adds one more panel for the same profile, and panel_of() then gives the newest,
    // which is how the placement test walks round the corners. The expectation does not stop the
    // test, so the result can still be null where the panel was refused.
    Barometer* panel(float scale = 1.0f) {
        EXPECT_TRUE(add_barometer(pilot, scale));
        return panel_of(&profile);
    }
};

} // namespace

TEST(BarometerPlacement, FourCornersThenTheFirstAgain) {
    PanelWorld p;
    // Positions are measured from the middle of an 800 by 600 screen. A full-size panel keeps 75
    // from both edges: 400 - 75 = 325 and 300 - 75 = 225.
    const float expect[5][2] = {{-325, 225}, {325, 225}, {325, -225}, {-325, -225}, {-325, 225}};
    for (const auto& e : expect) {
        Barometer* b = p.panel();
        ASSERT_NE(b, nullptr);
        EXPECT_FLOAT_EQ(b->position().x, e[0]);
        EXPECT_FLOAT_EQ(b->position().y, e[1]);
    }
    // The fifth panel shares the first one's corner but does not replace it, so the list holds all
    // five.
    EXPECT_EQ(g_hud_list.size(), 5u);
}

TEST(BarometerPlacement, ScaledPanelSitsCloserToTheCorner) {
    PanelWorld p;
    Barometer* b = p.panel(0.75f);
    // The distance of 75 to the edges shrinks with the scale: 75 * 0.75 = 56.25, so x is -(400 -
    // 56.25) = -343.75 and y is 300 - 56.25 = 243.75.
    EXPECT_FLOAT_EQ(b->position().x, -343.75f);
    EXPECT_FLOAT_EQ(b->position().y, 243.75f);
    EXPECT_FLOAT_EQ(b->m_scale_x, 0.75f);
    for (int i = 0; i < Barometer::PART_COUNT; ++i) EXPECT_NE(b->part(i), nullptr) << i;
    EXPECT_FLOAT_EQ(b->part(Barometer::WHEEL0)->position().x, -343.75f - 15);
}

TEST(BarometerPlacement, RefusedWithoutAProfile) {
    OverlayWorld w;
    PC stray;
    // A machine without a profile and a null one are both turned down before anything reaches the
    // HUD list, which the last check finds empty.
    EXPECT_FALSE(add_barometer(&stray, 1.0f));
    EXPECT_FALSE(add_barometer(nullptr, 1.0f));
    EXPECT_TRUE(g_hud_list.empty());
}

TEST(BarometerItems, OneIconPerCodeWithItsCountSortedByKind) {
    PanelWorld p;
    Barometer* b = p.panel();
    // Picked up out of order on purpose: the gem comes last but must be listed first, and 46 must
    // come before 47. The two items of code 46 share one icon with a count of 2, so four items
    // make three entries.
    p.carry(47, ITEM_CONSUMABLE, ACTION_CONSUME);
    p.carry(46, ITEM_CONSUMABLE, ACTION_CONSUME);
    p.carry(46, ITEM_CONSUMABLE, ACTION_CONSUME);
    p.carry(60, ITEM_GEM, ACTION_DEFAULT);
    b->refresh_items();
    ASSERT_EQ(b->item_count(), 3);
    EXPECT_EQ(as_bonus(b->m_items[0].get())->m_itemcode, 60);
    EXPECT_EQ(as_bonus(b->m_items[1].get())->m_itemcode, 46);
    EXPECT_EQ(b->m_counts, (std::vector<int>{1, 2, 1}));
    // The selection follows its item through the re-sort.
    b->m_slot = 2;
    b->m_selected.set(b->m_items[2].get());
    // The armour sorts in ahead of code 47 and pushes it from slot 2 to slot 3. Keeping the slot
    // number alone would silently select a different item.
    p.carry(70, ITEM_ARMOUR, ACTION_BRAKE);
    b->refresh_items();
    EXPECT_EQ(as_bonus(b->m_selected.get())->m_itemcode, 47);
    EXPECT_EQ(b->m_slot, 3);
}

TEST(BarometerItems, AThirteenthCodeStaysOffThePanel) {
    PanelWorld p;
    Barometer* b = p.panel();
    // Thirteen different codes, so no two share an icon and the last one finds the twelve slots
    // taken.
    for (int i = 0; i < 13; ++i) p.carry(100 + i, ITEM_CONSUMABLE, ACTION_CONSUME);
    b->refresh_items();
    EXPECT_EQ(b->item_count(), 12);
    // Code 200 is not listed yet and needs a slot of its own, so it is refused. A null item needs
    // no slot and counts as added.
    EXPECT_FALSE(b->add_item(p.carry(200, ITEM_CONSUMABLE, ACTION_CONSUME)));
    EXPECT_TRUE(b->add_item(nullptr));
}

TEST(BarometerScroll, WrapsAndSnapsToTheList) {
    PanelWorld p;
    Barometer* b = p.panel();
    for (int i = 0; i < 5; ++i) p.carry(100 + i, ITEM_CONSUMABLE, ACTION_CONSUME);
    b->refresh_items();
    const struct {
        int from;
        float delta;
        int to;
    } cases[] = {{0, 7, 4}, {1, 6, 4}, {4, 6, 0}, {0, -1, 0}, {3, 1, 4}, {2, 1, 3}};
    // 0 + 7 is held to 6, past the 5 items: 1 <= 6, the last; 1 + 6 = 7 snaps to 4 (2 <= 5); 4 + 6 = 10
    // snaps to 0 (5 > 2); 0 - 1 wraps to 11, nearer the start: 0.
    for (const auto& c : cases) {
        b->m_slot = c.from;
        b->scroll(c.delta);
        EXPECT_EQ(b->m_slot, c.to) << c.from << " + " << c.delta;
    }
    // A full list wraps from 11 to 0.
    for (int i = 5; i < 12; ++i) p.carry(100 + i, ITEM_CONSUMABLE, ACTION_CONSUME);
    b->refresh_items();
    // With twelve items every slot is filled, so 11 + 1 = 12 wraps to 0 and no snapping to an end
    // is involved. The selected link has to move along with the slot number.
    b->m_slot = 11;
    b->scroll(1);
    EXPECT_EQ(b->m_slot, 0);
    EXPECT_EQ(b->m_selected.get(), b->m_items[0].get());
}

TEST(BarometerScroll, AHeldBrakeBlocksTheArrowKeys) {
    PanelWorld p;
    Barometer* b = p.panel();
    p.carry(70, ITEM_ARMOUR, ACTION_BRAKE);
    p.carry(46, ITEM_CONSUMABLE, ACTION_CONSUME);
    b->refresh_items();
    b->m_slot = 0;
    b->m_selected.set(b->m_items[0].get());
    // The armour sorted into slot 0, so this starts the brake. It stays on, with m_repel at 1,
    // until apply_action(1) lets it go.
    b->activate(1);
    EXPECT_EQ(p.pilot->m_repel, 1);
    // The step uses up the key press even while the brake blocks it. The flag is cleared and the
    // slot stays, so the press does not take effect later, when the brake is released.
    g_key_right = true;
    b->apply_forces(StepContext{});
    EXPECT_FALSE(g_key_right);
    EXPECT_EQ(b->m_slot, 0);
    // Releasing the brake frees the arrows: the same key press now moves the selection from slot 0
    // to 1.
    b->apply_action(1);
    EXPECT_EQ(p.pilot->m_repel, 0);
    g_key_right = true;
    b->apply_forces(StepContext{});
    EXPECT_EQ(b->m_slot, 1);
}

TEST(BarometerPin, BlinksBelowOneFifthOfTheHealth) {
    PanelWorld p;
    Barometer* b = p.panel();
    Body* pin = b->part(Barometer::PIN);
    p.pilot->health = 19;
    g_game_dt = 0.05f;
    std::string seen;
    std::vector<int> on_frames, off_frames;
    int run = 0;
    std::string last = pin->m_spritename;
    for (int frame = 0; frame < 40; ++frame) {
        b->apply_forces(StepContext{});
        // A change of sprite ends a run. Its length in frames goes to the list of the sprite that
        // was showing until now, and counting starts again.
        if (pin->m_spritename != last) {
            (last == "barometer_pin_on" ? on_frames : off_frames).push_back(run);
            last = pin->m_spritename;
            run = 0;
        }
        ++run;
    }
    // On for 0.3 s (6 steps of 0.05 and the one that crosses 0), off for 0.15 s.
    ASSERT_GE(on_frames.size(), 2u);
    ASSERT_GE(off_frames.size(), 2u);
    // The second run of each kind is compared, because the first may depend on the state in which
    // the loop began. Off takes 3 steps of 0.05 s and the one that crosses 0, so 4; a full blink
    // is 11 frames, and 40 frames hold enough of them.
    EXPECT_EQ(on_frames[1], 7);
    EXPECT_EQ(off_frames[1], 4);
    // Exactly one fifth is no longer low. A single step must put the pin out and clear its glow
    // counter, wherever in the blink it was.
    p.pilot->health = 20;
    b->apply_forces(StepContext{});
    EXPECT_EQ(pin->m_spritename, "barometer_pin_off");
    EXPECT_EQ(pin->m_glowcounter, 0);
}

TEST(BarometerWheels, RollDigitByDigitToThePurse) {
    PanelWorld p;
    Barometer* b = p.panel();
    // The wheels show this value with leading zeros: 1234 becomes 0, 1, 2, 3, 4 from the first
    // wheel to the last.
    STAGE_KILLS[0] = 1234;
    std::vector<int> steps(5, 0);
    for (int frame = 0; frame < 20; ++frame) {
        // Nothing plays the animations in this test, so each wheel is marked as finished by hand
        // to let it take its next digit.
        for (int i = 0; i < 5; ++i) b->part(Barometer::WHEEL0 + i)->m_animation_speed = 0; // played out
        const std::vector<std::string> before = [&] {
            std::vector<std::string> v;
            for (int i = 0; i < 5; ++i) v.push_back(b->part(Barometer::WHEEL0 + i)->m_animationname);
            return v;
        }();
        b->apply_forces(StepContext{});
        // Each change of animation name counts as one step. The wheel bound for 4 must pass 1, 2
        // and 3, so it changes four times, while the one that stays at 0 never changes. The frames
        // left over show that the wheels stop at their digits.
        for (int i = 0; i < 5; ++i)
            if (b->part(Barometer::WHEEL0 + i)->m_animationname != before[size_t(i)]) ++steps[size_t(i)];
    }
    // An animation is named for the digit it leaves and the digit it reaches: z34 ends at 4 and
    // z90 at 0.
    const char* want[5] = {"z90", "z01", "z12", "z23", "z34"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(b->part(Barometer::WHEEL0 + i)->m_animationname, want[i]) << i;
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(BarometerWheels, ShowTheValueHeldWithinFiveDigits) {
    const struct {
        int purse;
        int digits[5];
    } cases[] = {
        {123456, {9, 9, 9, 9, 9}}, {-40, {0, 0, 0, 0, 0}}, {99999, {9, 9, 9, 9, 9}}, {7, {0, 0, 0, 0, 7}}};
    for (const auto& c : cases) {
        // A new world for each case, so no digits are left over from the value before.
        PanelWorld p;
        Barometer* b = p.panel();
        // A value out of range is held to the nearest one that fits, not cut to its last digits:
        // 123456 shows 99999 and not 23456, and -40 shows 0.
        STAGE_KILLS[0] = c.purse;
        // One step is enough for m_digits to hold the wanted digits; the wheels themselves may
        // need more steps to roll there.
        b->apply_forces(StepContext{});
        for (int i = 0; i < 5; ++i) EXPECT_EQ(b->m_digits[i], c.digits[i]) << c.purse;
        EXPECT_STREQ(Barometer::wheel_animation(9), "z89");
    }
}

TEST(BarometerBar, FadesInDrainsAndFadesOut) {
    PanelWorld p;
    Barometer* b = p.panel();
    Body* front = b->part(Barometer::BAR_FRONT);
    b->set_bar(0.8f, 0.5f, false);
    g_real_dt = 0.05f;
    int fade_in = 0, drain = 0;
    // The bar moves on with each render() call. The frame limits in these loops end the test with
    // a failed count if the bar never gets there, instead of letting it hang.
    while (front->m_opacity < 1 && fade_in < 100) {
        b->render();
        ++fade_in;
    }
    EXPECT_EQ(fade_in, 10); // 0.5 s
    EXPECT_FLOAT_EQ(front->m_scale_x, 0.8f);
    while (b->m_bar_value != 0 && drain < 100) {
        b->render();
        ++drain;
    }
    // 0.6 / 0.05 = 12 frames and one more to clear the value. The tolerance of one frame allows
    // for rounding in the summed steps.
    EXPECT_NEAR(drain, 13, 1); // 0.6 s, then the frame that clears it
    EXPECT_FLOAT_EQ(front->position().y, -260);
    int fade_out = 0;
    while (front->m_opacity > 0 && fade_out < 200) {
        b->render();
        ++fade_out;
    }
    EXPECT_NEAR(fade_out, 80, 1); // 4 s
    // The last argument chooses the red front in place of the usual one.
    b->set_bar(0.4f, 0.1f, true);
    EXPECT_EQ(front->m_spritename, "bar_front_red");
}

TEST(BarometerKeys, BindingSetsEveryCarriedItemOfTheCodeAndEscapeIsRefused) {
    PanelWorld p;
    Barometer* b = p.panel();
    Bonus* a = p.carry(46, ITEM_CONSUMABLE, ACTION_CONSUME);
    Bonus* c = p.carry(46, ITEM_CONSUMABLE, ACTION_CONSUME);
    Bonus* other = p.carry(47, ITEM_CONSUMABLE, ACTION_CONSUME);
    b->refresh_items();
    b->m_selected.set(a);
    // Holding the button opens the binding: a key released meanwhile goes to the selected item.
    // Escape is refused without closing it, so the next key, 0x31, still binds.
    p.profile.button_down(1);
    p.profile.key_up(0x1B);
    EXPECT_EQ(a->m_hotkey, 0);
    p.profile.key_up(0x31);
    p.profile.button_up(1);
    EXPECT_EQ(a->m_hotkey, 0x31);
    // The second item of code 46 was not selected but shares the icon, so it gets the key too;
    // code 47 does not.
    EXPECT_EQ(c->m_hotkey, 0x31);
    EXPECT_EQ(other->m_hotkey, 0);
    b->unbind_key(0x31);
    EXPECT_EQ(a->m_hotkey, 0);
}

namespace {

// An item whose detailed tooltip is taller than the screen allows.
class TallTipItem : public Bonus {
  public:
    Node* show_help(int, bool detailed) override {
        Replica* box = new Replica();
        box->attach(this, 0, detailed ? "long" : "short", 999);
        box->load();
        // Set after load(), so that this height stands whatever load() measured: 500 is too tall
        // for the panel, 100 is not.
        box->m_text_height = detailed ? 500 : 100;
        // The scene takes the box over only if it accepts it; a refused box still belongs to this
        // method and must be deleted here.
        if (!SG::instance()->add(box)) {
            delete box;
            return nullptr;
        }
        m_help_bubble.set(box);
        forms.push_back(detailed);
        return box;
    }
    // The forms asked for, in order; true is the detailed one.
    std::vector<bool> forms;
};

} // namespace

TEST(BarometerTip, ATallTipFallsBackToTheShortOneAndIsPinned) {
    PanelWorld p;
    Barometer* b = p.panel();
    // Made by hand because carry() builds plain Bonus objects. The scene gets this one, so it must
    // not go into p.items as well.
    auto* item = new TallTipItem();
    p.w.scene.sg.add(item);
    item->m_itemcode = 46;
    item->m_type = ITEM_CONSUMABLE;
    p.pilot->m_items.emplace_back(item);
    b->refresh_items();
    b->m_selected.set(item);
    // The first call asks for the detailed tip, finds it too tall and asks for the short one. It
    // returns null even so; the short tip is reached through the item's bubble link, and the
    // second call pins that same object.
    EXPECT_EQ(b->show_item_tip(1), nullptr);
    EXPECT_EQ(item->forms, (std::vector<bool>{true, false}));
    auto* tip = dynamic_cast<Replica*>(item->m_help_bubble.get());
    ASSERT_NE(tip, nullptr);
    EXPECT_NE(tip->m_text.find("{back=dialog_brown}"), std::string::npos);
    Body* pinned = b->show_item_tip(1);
    ASSERT_EQ(pinned, tip);
    // The tip's position is its middle, so half the width is taken off to check the left edge.
    // However wide the text is, that edge stays at -380.
    EXPECT_FLOAT_EQ(pinned->position().x - float(tip->m_text_width) / 2, -380);
    EXPECT_FLOAT_EQ(pinned->position().y, -290);
    EXPECT_EQ(pinned->m_owner.get(), nullptr);
}

// The ring turns toward the selected slot, and its icons are lit as the ring is: each takes the ring
// sprite's vertex colours; a gem shows at its icon scale under as many copies of its glare, in its glow
// colour, as its glow density says.
TEST(BarometerRing, TurnsToTheSelectionAndLightsItsIcons) {
    PanelWorld p;
    test_support::TempGameDir& dir = p.w.text.dir;
    dir.png("r.png", 64, 64);
    dir.png("i.png", 32, 32);
    dir.png("g.png", 16, 16);
    dir.write("ring.script",
              "Texture \"r\" { filename = \"r.png\" }\n"
              "Texture \"i\" { filename = \"i.png\" }\n"
              "Texture \"g\" { filename = \"g.png\" }\n"
              "Sprite \"barometer_ring\" { texture = \"r\" rect = 0, 0, 64, 64 hotspot = 32, 32 }\n"
              "Sprite \"icon\" { texture = \"i\" rect = 0, 0, 32, 32 hotspot = 16, 16 }\n"
              "Sprite \"icon_gl\" { texture = \"g\" rect = 0, 0, 16, 16 hotspot = 8, 8 }\n");
    ResourceManager resources("ring.script");
    // Set before the panel is made, so that the panel finds its ring sprite. The manager is a
    // local of this test, so the world's own one is put back at the end.
    g_resources = &resources;
    Barometer* b = p.panel();
    ASSERT_NE(b->m_sprite, nullptr);
    // Four different colours, so that a single tint over the whole icon, or corners in the wrong
    // order, would fail the test.
    const uint32_t ring_colors[4] = {0xFF102030u, 0xFF405060u, 0xFF708090u, 0xFFA0B0C0u};
    for (int v = 0; v < 4; ++v) b->m_sprite->set_color(ring_colors[v], v);
    Bonus* gem = p.carry(150, ITEM_GEM, ACTION_DEFAULT);
    Bonus* potion = p.carry(46, ITEM_CONSUMABLE, ACTION_CONSUME);
    for (Bonus* item : {gem, potion}) {
        item->set_shape(0, 0, 10, 10, 1, 0, -1);
        item->m_spritename = "icon";
        item->m_spritename_glare = "icon_gl";
        item->load();
        ASSERT_NE(item->m_sprite, nullptr);
    }
    gem->m_scale_icon = 0.5f;
    gem->m_glowdensity = 3;
    gem->m_glowcolor = int(0xFF00FF00u);
    b->refresh_items();
    ASSERT_EQ(b->m_items.size(), 2u);

    // Selects slot 1, the potion, as the gem sorts into slot 0. Twelve slots share the full
    // circle, so one slot is 2 * pi / 12 = pi / 6. The 200 steps give the ring time to come to
    // rest, when its old and new angles agree.
    b->scroll(1);
    for (int i = 0; i < 200; ++i) b->apply_forces(StepContext{});
    EXPECT_NEAR(b->angle(), 3.14159265f / 6, 1e-3f) << "the ring has turned one slot";
    EXPECT_EQ(b->old_angle(), b->angle());

    Engine* e = engine_instance();
    // The switch is global, so it is turned on just for this drawing and then put back.
    const bool graphics = DBG_RENDER_GRAPHICS;
    DBG_RENDER_GRAPHICS = true;
    const std::vector<EngineCall> quads = test_support::draw_quads(e, [&] { b->render(); });
    DBG_RENDER_GRAPHICS = graphics;
    // Icon and glare have textures of their own, which is how the recorded quads are told apart.
    const HTEXTURE icon_tex = gem->m_sprite->texture(), glare_tex = gem->m_sprite_glare->texture();
    int lit_icons = 0, glares = 0;
    for (const EngineCall& q : quads) {
        if (q.tex == icon_tex) {
            bool lit = true;
            // An icon counts as lit only when all four corners carry the ring's colours in the
            // same order.
            for (int v = 0; v < 4; ++v) lit = lit && q.v[v].col == ring_colors[v];
            lit_icons += lit ? 1 : 0;
        }
        if (q.tex == glare_tex) {
            ++glares;
            EXPECT_EQ(q.v[0].col, 0xFF00FF00u);
        }
    }
    EXPECT_EQ(lit_icons, 2) << "both icons in the ring's light";
    EXPECT_EQ(glares, 3) << "the gem's three glare copies, the potion's none";
    // The ring's colours are only lent to the icon sprite for the drawing.
    EXPECT_EQ(gem->m_sprite->color(0), 0xFFFFFFFFu) << "the icon's own colours come back";
    g_resources = p.w.resources.get();
}

} // namespace barometer_test
