// The sdl-gl backend on the offscreen video driver and the null sound device, for tests that look at a drawn
// picture. `engine` is null where none was made or no OpenGL context can be made there (the test then skips);
// at the end the engine is shut down and the backend chosen before comes back.
#pragma once

#include "engine/engine_backend.h"

#include <cstdlib>

namespace test_support {

class OffscreenEngine {
  public:
    OffscreenEngine() : m_saved(engine_selected_backend()) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        // A test plays its sounds into no device: a real one's mixer thread can still be running when
        // the leak checker walks the threads at exit, and crash it.
        setenv("ALSOFT_DRIVERS", "null", 0);
        engine_select_backend(EngineBackend::SdlGl);
        engine = engine_create(ENGINE_VERSION);
        created = engine != nullptr;
        if (engine && !engine->system_initiate()) {
            engine->release();
            engine = nullptr;
        }
    }
    ~OffscreenEngine() {
        if (engine) {
            engine->system_shutdown();
            engine->release();
        }
        engine_select_backend(m_saved);
    }
    OffscreenEngine(const OffscreenEngine&) = delete;
    OffscreenEngine& operator=(const OffscreenEngine&) = delete;

    Engine* engine = nullptr;
    bool created = false; // the backend gave an engine at all (only the context may be missing)

  private:
    EngineBackend m_saved;
};

} // namespace test_support
