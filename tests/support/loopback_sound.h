// The engine with its sound going to OpenAL Soft's loopback device, so a test renders the mix into
// memory (engine_render_audio) and measures it. The engine runs on the sdl-gl backend with the
// offscreen video driver. `engine` is null where that cannot be had here, and `why_not` says why (the
// test then skips). At the end the engine is shut down and the loopback rate, the backend and the
// video driver variable are as they were before.
#pragma once

#include "engine/engine_backend.h"

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace test_support {

class LoopbackSound {
  public:
    explicit LoopbackSound(int sample_rate) : m_saved_backend(engine_selected_backend()) {
        if (const char* driver = std::getenv("SDL_VIDEODRIVER")) m_saved_driver = driver;
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        engine_select_backend(EngineBackend::SdlGl);
        if (!engine_use_audio_loopback(sample_rate)) {
            why_not = "no loopback device at that rate";
            return;
        }
        Engine* e = engine_create(ENGINE_VERSION);
        if (!e) {
            why_not = "no sdl-gl engine";
            return;
        }
        if (!e->system_initiate()) {
            e->release();
            why_not = "no offscreen video driver";
            return;
        }
        engine = e;
        if (std::strcmp(engine_audio_mode(), "loopback") != 0) {
            why_not = "OpenAL Soft has no loopback device";
            put_engine_away();
        }
    }
    ~LoopbackSound() {
        put_engine_away();
        engine_use_audio_loopback(0);
        engine_select_backend(m_saved_backend);
        if (m_saved_driver)
            setenv("SDL_VIDEODRIVER", m_saved_driver->c_str(), 1);
        else
            unsetenv("SDL_VIDEODRIVER");
    }
    LoopbackSound(const LoopbackSound&) = delete;
    LoopbackSound& operator=(const LoopbackSound&) = delete;

    Engine* engine = nullptr;
    std::string why_not;

  private:
    void put_engine_away() {
        if (!engine) return;
        engine->system_shutdown();
        engine->release();
        engine = nullptr;
    }

    EngineBackend m_saved_backend;
    std::optional<std::string> m_saved_driver;
};

} // namespace test_support
