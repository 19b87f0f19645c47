// A fixture for drawing through the sdl-gl backend on the offscreen video driver at a small size;
// the test is skipped where no OpenGL 3.3 context can be made, and the engine options are restored.
#pragma once

#include "engine/engine_backend.h"
#include "test_media.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace test_media {

template <int Width, int Height> class OffscreenGlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        saved = engine_options();
        engine_select_backend(EngineBackend::SdlGl);
        e = engine_create(ENGINE_VERSION);
        e->system_set_state(ENGINE_SCREENWIDTH, Width);
        e->system_set_state(ENGINE_SCREENHEIGHT, Height);
        before_window();
        if (HasFatalFailure()) return;
        if (!e->system_initiate()) {
            e->release();
            e = nullptr;
            GTEST_SKIP() << "no OpenGL 3.3 context through the offscreen video driver";
        }
    }
    void TearDown() override {
        if (e) {
            e->system_shutdown();
            e->release();
        }
        engine_options() = saved;
    }
    // Runs after the engine is made and before its window exists.
    virtual void before_window() {}

    TempGameDir dir{TempGameDir::without_game_log};
    Engine* e = nullptr;
    EngineOptions saved;
};

} // namespace test_media
