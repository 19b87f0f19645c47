// Shared by the input tests: the headless engine as the game's engine, the game's log in a temporary
// folder, input state back at its start before and after each test, and recording profiles and nodes.
#pragma once

#include "../support/fresh_level.h"
#include "../support/hook_tables.h"
#include "../support/temp_game_dir.h"
#include "app/app.h"
#include "core/calibration.h"
#include "core/config.h"
#include "core/input_device.h"
#include "core/input_task.h"
#include "core/kernel.h"
#include "core/node.h"
#include "core/pm.h"
#include "core/quit_request.h"
#include "engine/engine_backend.h"
#include "platform/evdev_mice.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace input_test {

// Every input operation a profile receives, as "name(arg)".
class RecordingProfile : public Profile {
  public:
    std::vector<std::string>* calls;
    explicit RecordingProfile(std::vector<std::string>* log) : calls(log) {}
    void add(const char* name, double v) {
        char text[64];
        std::snprintf(text, sizeof text, "%s(%g)", name, v);
        calls->push_back(text);
    }
    void steer(const Vec2& m, int) override { add("steer", m.x); }
    void button_down(int k) override { add("down", k); }
    void button_held(int k) override { add("held", k); }
    void button_up(int k) override { add("up", k); }
    void wheel(float d) override { add("wheel", d); }
    void key_down(int k) override { add("key_down", k); }
    void key_up(int k) override { add("key_up", k); }
};

// A node that records the clicks it receives.
class ClickNode : public Node {
  public:
    std::vector<std::string>* calls;
    explicit ClickNode(std::vector<std::string>* log, int64_t id) : calls(log) { m_iId = id; }
    void click(bool flag, InputDevice*) override { calls->push_back(flag ? "click(1)" : "click(0)"); }
};

// Occurrences of a piece of text.
inline int level_count(const std::string& text, const std::string& piece) {
    int n = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size())) ++n;
    return n;
}

// Empties what the input reaches above the core (the scene's pointer picking and camera, the bodies'
// focus, the widgets, the stage, the tool layer and the application's entries).
inline void clear_input_hooks() {
    g_scene_graph_hooks.pick = nullptr;
    g_scene_graph_hooks.place_pointer = nullptr;
    g_scene_graph_hooks.camera = nullptr;
    g_scene_graph_hooks.screen_center = nullptr;
    g_scene_graph_hooks.camera_watched = nullptr;
    g_body_hooks.focus = nullptr;
    g_body_hooks.unfocus = nullptr;
    g_widget_hooks = WidgetHooks();
    g_stage_hooks = StageHooks();
    g_tool_layer_hooks = ToolLayerHooks();
    g_application_hooks.set_calibration = nullptr;
    g_application_hooks.current_level = nullptr;
    g_application_hooks.open_pause = nullptr;
    g_application_hooks.close_pause = nullptr;
}

inline void reset_input_state() {
    // A fresh level: the key flags, the cursor scroll, the quit request and the stage's STATE.
    test_support::FreshLevel::renew();
    clear_input_hooks();
    g_active_devices.clear();
    g_input_devices.clear();
    g_join_locked = true;
    g_key_space = false;
    g_calibration = false;
    g_calibration_device = 0;
    g_game_dt = 0;
    g_evdev_mice.close_all();
    g_evdev_folder = "/dev/input";
}

class InputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        config_reset_defaults();
        m_hooks.emplace();
        reset_input_state();
        m_engine = std::make_unique<HeadlessEngineScope>();
        InputEvent e;
        while (g_engine->input_get_event(&e)) {
        }
        m_pm = std::make_unique<PM>();
    }
    void TearDown() override {
        m_pm.reset();
        reset_input_state();
        m_hooks.reset();
        m_engine.reset();
        config_reset_defaults();
    }

    // A recording profile in the first empty slot of PM, its index returned.
    int add_profile() {
        int index = 0;
        while (m_pm->slot_profile(index)) ++index;
        m_pm->set_slot(index, new RecordingProfile(&calls));
        return index;
    }
    static InputEvent event(int type, int key, float x = 0, float y = 0, int wheel = 0) {
        InputEvent e;
        e.type = type;
        e.key = key;
        e.x = x;
        e.y = y;
        e.wheel = wheel;
        return e;
    }

    test_support::TempGameDir m_dir;
    std::optional<test_support::HookTablesScope> m_hooks;
    std::unique_ptr<HeadlessEngineScope> m_engine;
    std::unique_ptr<PM> m_pm;
    std::vector<std::string> calls;
};

} // namespace input_test
