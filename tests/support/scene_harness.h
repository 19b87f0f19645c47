// The whole game run in the test's process, as the program runs it: start-up, the frame loop of every
// task and shutdown, on the headless engine (or the offscreen driver for a picture), with a fixed seed,
// from a named level and profile (the shipped game's files, the default profile a test's own or the
// shipped one with its records pointed at the scenes a test names). A callback runs once a frame after the
// game task: it pushes input as the player's hand does (player_hand.h: widgets, questions, joining,
// fights) and looks at the game. The harness
// records the levels the scenes request and the levels loaded, and can end the run before a requested
// level loads.
#pragma once

#include "app/app.h"
#include "core/calibration.h"
#include "core/config.h"
#include "core/config_limits.h"
#include "core/hooks.h"
#include "core/input_device.h"
#include "core/kernel.h"
#include "core/level_state.h"
#include "core/log.h"
#include "core/managed.h"
#include "core/task.h"
#include "engine/engine.h"
#include "engine/engine_backend.h"
#include "engine/engine_draws.h"
#include "scenario/weapon_of_the_day.h"
#include "scene/camera.h"
#include "scene/sg.h"
#include "ui/menus.h"
#include "pushed_input.h"
#include "read_png.h"
#include "temp_game_dir.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

class SceneHarness {
  public:
    struct Setup {
        std::string level = "LANGSELECT.seria"; // the level the game starts in
        uint32_t seed = 1;
        int frames = 60;
        // The default profile's text (a test's own profile); empty: the shipped one.
        std::string profile;
        // The scene each record of the default profile runs, by the record's NAME (its level's name).
        std::vector<std::pair<std::string, int>> scenes;
        // The default profile's level (where its campaign stands); empty: as shipped.
        std::string level_file;
        // The offscreen driver and a picture of the last frame at this path; empty: headless. The run then
        // steps its clock by the headless run's fixed step and plays as that run does, frame for frame;
        // it draws only its last DRAWN_FRAMES frames before the frame limit, and the frames from the one
        // a test names with draw_from (a run that stops itself at an event).
        std::string screenshot;
        // Headless: keep each frame's drawing calls, so that the frames build all they would draw. A run
        // otherwise draws nothing, as the program's own headless run.
        bool keep_calls = false;
        // The calendar day the run is played on: the offers of the day are drawn from it, and what they
        // build is in the world, so a seeded run plays the same on any day. The whole runs' expected
        // courses were taken on this day.
        OfferDate day{.day = 15, .month = 12};
    };
    // A level that a frame loaded or requested.
    struct LevelAt {
        int frame = 0;
        std::string level;
        bool operator==(const LevelAt&) const = default;
    };
    using Frame = std::function<void(SceneHarness&, int frame)>;
    // The frames a picture run draws before its picture: more than anything drawn carries over from one
    // frame to the next (the frame targets, the blur of the frame before, the fades).
    static constexpr int DRAWN_FRAMES = 60;

    explicit SceneHarness(Setup setup) : m_dir(TempGameDir::without_game_log), m_setup(std::move(setup)) {
        m_ready = m_dir.copy_shipped_game();
        std::string profile =
            m_setup.profile.empty() ? m_dir.read("Saves/default_profile.seria") : m_setup.profile;
        for (const auto& [name, id] : m_setup.scenes)
            profile = std::regex_replace(profile, std::regex("ID=[0-9]+(\r?\n)NAME=" + name + "(\r?\n)"),
                                         "ID=" + std::to_string(id) + "$1NAME=" + name + "$2");
        if (!m_setup.level_file.empty())
            profile = std::regex_replace(profile, std::regex("\nm_level_file=[^\r\n]*"),
                                         "\nm_level_file=" + m_setup.level_file);
        m_dir.write("Saves/default_profile.seria", profile);
    }
    ~SceneHarness() = default;
    SceneHarness(const SceneHarness&) = delete;
    SceneHarness& operator=(const SceneHarness&) = delete;

    // Runs the game for the set number of frames; the program's exit code (0: it ran and ended).
    int run(Frame each = {}) {
        if (!m_ready) return -1;
        m_each = std::move(each);
        EngineOptions& options = engine_options();
        const EngineOptions saved_options = options;
        const EngineBackend saved_backend = engine_selected_backend();
        // What a run leaves in the globals that outlive it: the last frame's steps (0 when it ended in a
        // paused frame), the join lock a splash or a test opened, and a calibration a joined mouse began.
        const float saved_game_dt = g_game_dt, saved_real_dt = g_real_dt;
        const bool saved_join_lock = g_join_locked, saved_menu_mode = g_menu_mode;
        const bool saved_calibration = g_calibration;
        const int saved_calibration_device = g_calibration_device,
                  saved_calibration_count = g_calibration_count;
        const float saved_calibration_sum = g_calibration_sum;
        // Values of the whole run that scenes set: the camera's follow share (the intro raises it for the
        // rest of a run) and the page the main menu opens at.
        const float saved_camera_follow = g_camera_follow;
        const int saved_menu_page = g_menu_return_page;
        // The fraction of a mouse count an earlier run left unsent is not this run's.
        mouse_count_rest() = {};
        offer_date_hold(m_setup.day);
        options.frames = m_setup.frames;
        options.seed_fixed = true;
        options.seed = m_setup.seed;
        options.screenshot = m_setup.screenshot;
        options.headless = m_setup.screenshot.empty();
        options.fixed_steps = true;
        const bool saved_keep_calls = engine_keeps_headless_calls();
        const bool saved_skip_drawing = engine_skips_drawing();
        engine_keep_headless_calls(m_setup.keep_calls);
        m_draw_from = m_setup.frames > 0 ? m_setup.frames - DRAWN_FRAMES + 1 : 1;
        engine_skip_drawing(!options.headless && m_draw_from > 1);
        if (!options.headless) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine_select_backend(options.headless ? EngineBackend::Headless : EngineBackend::SdlGl);

        new APP();
        new Log();
        int status = 1;
        if (Log::instance()->init(build_title()) && config_read(*APP::instance(), "Config.ini")) {
            config_clamp();
            CORE_LOAD_LEVEL = m_setup.level;
            // The harness's task joins the kernel in the first frame, once the game has made it.
            s_running = this;
            s_physics_running = g_application_hooks.physics_running;
            g_application_hooks.physics_running = [] {
                g_application_hooks.physics_running = s_physics_running;
                Kernel::instance()->add_task(new HarnessTask(*s_running));
                return s_physics_running && s_physics_running();
            };
            APP::instance()->run();
            g_application_hooks.physics_running = s_physics_running;
            s_running = nullptr;
            status = APP::instance()->exit_status();
        }
        m_screenshot_written = options.screenshot_written;
        delete Log::instance();
        delete APP::instance();
        ManagedObject::collect_garbage();
        config_reset_defaults();
        sg_reset_level_defaults();
        g_current_level.clear();
        options = saved_options;
        engine_keep_headless_calls(saved_keep_calls);
        engine_skip_drawing(saved_skip_drawing);
        engine_select_backend(saved_backend);
        g_game_dt = saved_game_dt;
        g_real_dt = saved_real_dt;
        g_join_locked = saved_join_lock;
        g_calibration = saved_calibration;
        g_calibration_device = saved_calibration_device;
        g_calibration_count = saved_calibration_count;
        g_calibration_sum = saved_calibration_sum;
        g_camera_follow = saved_camera_follow;
        g_menu_return_page = saved_menu_page;
        // A run that ends in a menu (the score board, a question) leaves the menu mode on and the level's
        // values as they stood: the next test starts from a fresh level state.
        g_menu_mode = saved_menu_mode;
        g_level.reset(LevelReset::fresh);
        offer_date_release();
        return status;
    }

    // ---- the player's hand ----
    // A click of the left mouse button (taken by the input of the next frame).
    static void click() { push_click(1); }
    static void key_down(int key) { engine_push_key(key, true); }
    static void key_up(int key) { engine_push_key(key, false); }

    // Ends the run with this frame, before a level the scenes asked for is loaded (one the game does not
    // ship yet, say): every task is stopped, those after the harness's skip the rest of the frame, and the
    // loop ends as when the frame limit is reached. Nothing is saved.
    static void stop() {
        if (Kernel* kernel = Kernel::instance()) kernel->kill_all_tasks();
    }

    // A picture run draws the frames from this one on (the first is 1), besides its last ones before the
    // frame limit: a test that stops its run some frames after an event asks, at the event, for the
    // DRAWN_FRAMES frames before the stop (a frame already past draws from the next).
    void draw_from(int frame) { m_draw_from = std::min(m_draw_from, frame); }

    // ---- what the run showed ----
    // The levels loaded, with the frame that loaded each (the first frame is 1).
    const std::vector<LevelAt>& loads() const { return m_loads; }
    // The levels the game was asked to load next, with the frame that asked.
    const std::vector<LevelAt>& requests() const { return m_requests; }
    std::string error_log() const { return m_dir.read("error.log"); }
    std::string client_log() const { return m_dir.read("client.log"); }
    bool screenshot_written() const { return m_screenshot_written; }
    // The share (0 to 1) of the run's picture `name` that is lit (not near black), after copying the
    // picture where the environment variable `keep_in` names a file; -1 when it cannot be read.
    double lit_share(const std::string& name, const char* keep_in) const {
        const std::string picture = m_dir.file(name);
        if (const char* keep = std::getenv(keep_in))
            std::filesystem::copy_file(picture, keep, std::filesystem::copy_options::overwrite_existing);
        int w = 0, h = 0;
        std::vector<uint8_t> rgba;
        if (!read_png(picture, w, h, rgba) || w <= 0 || h <= 0) return -1;
        int lit = 0;
        for (size_t i = 0; i + 3 < rgba.size(); i += 4) lit += rgba[i] + rgba[i + 1] + rgba[i + 2] > 60;
        return double(lit) / (double(w) * h);
    }
    TempGameDir& dir() { return m_dir; }

  private:
    // Between the game task and the thinking: the level loaded at the frame's start is known, and so is
    // what the scenes asked for in this frame.
    class HarnessTask : public Task {
      public:
        explicit HarnessTask(SceneHarness& harness) : m_harness(harness) { m_priority = 35; }
        void update() override {
            SceneHarness& h = m_harness;
            ++h.m_frame;
            if (g_sg_generation != h.m_generation) {
                h.m_generation = g_sg_generation;
                h.m_loads.push_back({h.m_frame, g_current_level});
            }
            // A request is taken by the next frame's start, so each frame's is its own.
            if (!CORE_LOAD_LEVEL.empty()) h.m_requests.push_back({h.m_frame, CORE_LOAD_LEVEL});
            if (h.m_each) h.m_each(h, h.m_frame);
            // The next frame's drawing, chosen before its tasks run.
            if (!h.m_setup.screenshot.empty()) engine_skip_drawing(h.m_frame + 1 < h.m_draw_from);
        }

      private:
        SceneHarness& m_harness;
    };

    inline static SceneHarness* s_running = nullptr;
    inline static bool (*s_physics_running)() = nullptr;

    TempGameDir m_dir;
    Setup m_setup;
    bool m_ready = false;
    bool m_screenshot_written = false;
    Frame m_each;
    int m_frame = 0;
    int m_draw_from = 1;
    uint32_t m_generation = 0;
    std::vector<LevelAt> m_loads, m_requests;
};

} // namespace test_support
