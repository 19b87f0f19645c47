// The profile's input: keys bound to carried items, and clicks, wheel and motion handed to the pilot
// and the item panel.
#include "actors/bonus.h"
#include "actors/pc.h"
#include "core/keybind.h"
#include "core/profile.h"
#include "ui/barometer.h"

#include "../support/temp_game_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace profile_input_test {

namespace {

// An item panel that writes down what the profile asks of it.
class PanelLog : public Barometer {
  public:
    // None of these overrides calls the Barometer version, so the panel only logs and does not
    // act. Calls and arguments become short strings, which lets a test compare content and order
    // in one expectation.
    void activate(int kind) override { calls.push_back("activate " + std::to_string(kind)); }
    void push_item(int kind) override { calls.push_back("push " + std::to_string(kind)); }
    void apply_action(int kind) override { calls.push_back("apply " + std::to_string(kind)); }
    // The delta is cut to a whole number for the log: -2 gives "scroll -2", and a fraction would
    // be lost.
    void scroll(float delta) override { calls.push_back("scroll " + std::to_string(int(delta))); }
    void use_item_code(int item, bool release) override {
        calls.push_back("use " + std::to_string(item) + (release ? " up" : " down"));
    }
    void bind_key(int item, int key) override {
        calls.push_back("bind " + std::to_string(item) + " " + std::to_string(key));
    }
    void unbind_key(int key) override { calls.push_back("unbind " + std::to_string(key)); }
    // Hands over the log and leaves it empty, so each expectation covers only the calls since the
    // last take().
    std::vector<std::string> take() { return std::exchange(calls, {}); }
    std::vector<std::string> calls;
};

class ProfileInput : public ::testing::Test {
  protected:
    void SetUp() override {
        p.m_panel.set(&panel);
        p.m_pilot.set(&pilot);
    }
    // Members are destroyed in reverse order, so panel and pilot go before the profile that refers
    // to them; the links are cut here first.
    void TearDown() override {
        p.m_panel.set(nullptr);
        p.m_pilot.set(nullptr);
        panel.m_selected.set(nullptr);
    }
    // Holds the left button with the item selected and releases the key: binds it.
    void bind(int key, Bonus& item) {
        // The order matters: the binding is made on the key's release, and only with an item
        // selected and the left button still held. The final take() drops what these steps logged,
        // so the test starts from an empty log.
        panel.m_selected.set(&item);
        p.button_down(1);
        p.key_up(key);
        p.button_up(1);
        panel.take();
    }
    // Pairs of key and item code in list order, so comparisons check the order of the bindings
    // too.
    std::vector<std::pair<int, int>> bindings() const {
        std::vector<std::pair<int, int>> out;
        for (const Keybind* k : p.m_keybinds) out.emplace_back(k->m_keycode, k->m_itemcode);
        return out;
    }

    test_support::TempGameDir dir;
    Profile p;
    PanelLog panel;
    PC pilot;
};

TEST_F(ProfileInput, AKeyBindsOnceAndForgetsItsFormerItem) {
    Bonus red, green;
    red.m_itemcode = 46;
    green.m_itemcode = 47;
    panel.m_selected.set(&red);
    p.button_down(1);
    p.key_up(0x31);
    EXPECT_EQ(panel.take(), (std::vector<std::string>{"activate 1", "bind 46 49"}));
    panel.m_selected.set(&green);
    // The left button is still down from before. The key's old binding is taken away before the
    // new one is made, hence "unbind 49" (0x31 is 49) ahead of "bind 47 49"; item 46 then has no
    // key and reports 0.
    p.key_up(0x31);
    EXPECT_EQ(panel.take(), (std::vector<std::string>{"unbind 49", "bind 47 49"}));
    EXPECT_EQ(bindings(), (std::vector<std::pair<int, int>>{{0x31, 47}}));
    EXPECT_EQ(p.key_for_item(47), 0x31);
    EXPECT_EQ(p.key_for_item(46), 0);
}

TEST_F(ProfileInput, TwoKeysMayUseOneItem) {
    Bonus red;
    red.m_itemcode = 46;
    bind(0x31, red);
    bind(0x32, red);
    EXPECT_EQ(bindings(), (std::vector<std::pair<int, int>>{{0x31, 46}, {0x32, 46}}));
    // With two keys on one item the lookup gives the earlier binding in the list.
    EXPECT_EQ(p.key_for_item(46), 0x31);
    p.key_down(0x32);
    p.key_up(0x32);
    EXPECT_EQ(panel.take(), (std::vector<std::string>{"use 46 down", "use 46 up"}));
}

TEST_F(ProfileInput, VoidBindingsGoAtTheFirstKey) {
    // Pushed straight into the list, past the checks that key_up makes, to get entries with item 0
    // and key 0.
    p.m_keybinds.push_back(new Keybind(0x41, 0));
    p.m_keybinds.push_back(new Keybind(0x42, 10));
    p.m_keybinds.push_back(new Keybind(0, 11));
    p.m_keybinds.push_back(new Keybind(0x42, 12));
    // One key press drops both void entries, then uses every binding of that key in list order; a
    // key found twice in the list uses both items.
    p.key_down(0x42);
    EXPECT_EQ(panel.take(), (std::vector<std::string>{"use 10 down", "use 12 down"}));
    EXPECT_EQ(bindings(), (std::vector<std::pair<int, int>>{{0x42, 10}, {0x42, 12}}));
}

TEST_F(ProfileInput, KeysThatDoNotBind) {
    Bonus red;
    red.m_itemcode = 46;
    Body not_an_item;
    panel.m_selected.set(&red);
    p.button_down(1);
    panel.take();
    // The selected item is valid and the button is held, so it is the key code alone that is
    // refused here.
    for (int key : {0x1B, 0x0D, 0x25, 0x28, 0}) p.key_up(key);
    // The selection must be an item, and its item code must not be 0; a plain Body and a zeroed
    // Bonus are each refused with the same key.
    panel.m_selected.set(&not_an_item);
    p.key_up(0x33);
    red.m_itemcode = 0;
    panel.m_selected.set(&red);
    p.key_up(0x33);
    EXPECT_TRUE(panel.take().empty());
    EXPECT_TRUE(p.m_keybinds.empty());

    // While the left button is held a bound key uses nothing.
    p.m_keybinds.push_back(new Keybind(0x34, 9));
    p.key_down(0x34);
    EXPECT_TRUE(panel.take().empty());
    // Without a panel nothing happens at all.
    p.button_up(1);
    panel.take();
    // The binding of 0x34 is still in the list and the button is up, so the absent panel is the
    // only thing that stops the use.
    p.m_panel.set(nullptr);
    p.key_down(0x34);
    p.key_up(0x34);
    EXPECT_TRUE(panel.take().empty());
}

TEST_F(ProfileInput, ButtonsAndWheelReachThePanelAndThePilot) {
    Body gripper; // the claw the buttons close and open
    pilot.m_zahvat.set(&gripper);
    pilot.m_ai = true;
    p.button_down(1);
    EXPECT_TRUE(p.m_left_pressed); // even while the AI steers
    EXPECT_FALSE(pilot.m_grip);
    // While m_ai is set the pilot takes neither the grip nor the motion, though the profile still
    // tracks the button and tells the panel.
    p.steer(Vec2(3, 4), 1);
    EXPECT_EQ(pilot.m_mouse_delta.x, 0);
    pilot.m_ai = false;
    p.steer(Vec2(3, 4), 2);
    EXPECT_EQ(pilot.m_mouse_delta.y, 4);
    EXPECT_EQ(pilot.m_device, 2);
    p.button_down(1);
    EXPECT_TRUE(pilot.m_grip);
    // The two held calls log a single "push 1" between them. Button code 2 then ends the left
    // hold, as code 1 does in bind().
    p.button_held(1);
    p.button_held(2);
    p.button_up(2);
    EXPECT_FALSE(p.m_left_pressed);
    // A right release counts only after a right press: this one logs nothing, while the 4 that
    // follows the 3 gives "apply 4". The unknown code 9 is ignored.
    p.button_up(3); // right not pressed: nothing
    p.button_down(3);
    p.button_up(4);
    p.button_up(9);
    p.wheel(-2);
    EXPECT_EQ(panel.take(), (std::vector<std::string>{"activate 1", "activate 1", "push 1", "apply 2",
                                                      "activate 3", "apply 4", "scroll -2"}));
    EXPECT_FALSE(p.m_right_pressed);
}

} // namespace

} // namespace profile_input_test
