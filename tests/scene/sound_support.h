// Shared by the sound and effect tests: a headless engine, a temporary game folder with the log, small
// WAV files, a resource manager made the game's, a sound manager, and frames of the engine's loop that
// advance the headless clock (channels end by that clock).
#pragma once

#include "../support/fresh_level.h"
#include "scene/sound_levels.h"
#include "core/config.h"
#include "core/kernel.h"
#include "core/maths.h"
#include "core/profiler.h"
#include "engine/engine_backend.h"
#include "scene_support.h"
#include "scene/resource_manager.h"
#include "scene/sky.h"
#include "scene/sx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sound_test {

// 16-bit mono PCM WAV of a 441 Hz tone at half scale.
inline std::string wav(float seconds, int rate = 22050) {
    const uint32_t n = uint32_t(seconds * float(rate)), bytes = n * 2;
    std::string b;
    auto put = [&b](uint32_t v, int size) {
        for (int i = 0; i < size; ++i) b.push_back(char((v >> (8 * i)) & 255));
    };
    b += "RIFF";
    put(36 + bytes, 4);
    b += "WAVEfmt ";
    put(16, 4), put(1, 2), put(1, 2), put(uint32_t(rate), 4), put(uint32_t(rate) * 2, 4), put(2, 2),
        put(16, 2);
    b += "data";
    put(bytes, 4);
    for (uint32_t i = 0; i < n; ++i)
        put(uint16_t(int16_t(16000 * std::sin(2 * M_PI * 441 * double(i) / rate))), 2);
    return b;
}

// The frame callback of run_frames.
inline std::function<void()>& frame_work() {
    static std::function<void()> work;
    return work;
}

// Runs n frames of the headless loop (1/60 s each), doing the work in each.
inline void run_frames(Engine* e, int n, std::function<void()> work) {
    frame_work() = std::move(work);
    engine_set_fixed_step(1.0f / 60);
    engine_options().frames = n;
    e->system_set_state(
        ENGINE_FRAMEFUNC, +[]() -> bool {
            g_real_dt = 1.0f / 60;
            g_game_dt = 1.0f / 60;
            if (frame_work()) frame_work()();
            return false;
        });
    e->system_start();
    engine_options().frames = 0;
    frame_work() = nullptr;
}

// A game folder holding "long.wav" (2 s), "short.wav" (0.1 s) and the given resource script, with a
// resource manager on it made the game's one and a sound manager, on a fresh level. The volumes and the
// time scale are the configuration's defaults; the camera (the listener) is at the origin.
struct SoundWorld {
    HeadlessEngineScope engine;
    scene_test::TempGameDir dir;
    std::unique_ptr<ResourceManager> resources;
    ResourceManager* saved_resources = g_resources;
    std::unique_ptr<SX> sx;

    explicit SoundWorld(const std::string& script = "") {
        sqrt_cash_create();
        config_reset_defaults();
        // A fresh level: the working volumes at the configuration's, the camera at the origin, no blast.
        test_support::FreshLevel::renew();
        g_perf_factor = 1;
        scene_test::TempGameDir::write_file("long.wav", wav(2.0f));
        scene_test::TempGameDir::write_file("short.wav", wav(0.1f));
        scene_test::TempGameDir::write_file("sounds.script", script);
        resources = std::make_unique<ResourceManager>("sounds.script");
        g_resources = resources.get();
        sx = std::make_unique<SX>();
    }
    ~SoundWorld() {
        sx.reset();
        g_resources = saved_resources;
        resources.reset();
        config_reset_defaults();
        test_support::FreshLevel::renew();
    }
    void frames(int n, std::function<void()> more = nullptr) {
        run_frames(engine.get(), n, [this, more] {
            sx->update();
            if (more) more();
        });
    }
};

} // namespace sound_test
