// The engine with its sound going to OpenAL Soft's loopback device, so a test renders the mix into
// memory (engine_render_audio) and measures it. The engine runs on the sdl-gl backend with the
// offscreen video driver; while it is set up, the runtime folder is a temporary one of its own, where
// the sound library's look for a sound server leaves its files (else they go into /tmp). `engine` is
// null where that cannot be had here, and `why_not` says why (the test then skips). At the end the
// engine is shut down, the folder is removed, and the loopback rate, the backend and both
// environment variables are as they were before.
#pragma once

#include "engine/engine_backend.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace test_support {

class LoopbackSound {
  public:
    explicit LoopbackSound(int sample_rate) : m_saved_backend(engine_selected_backend()) {
        set_variable("SDL_VIDEODRIVER", "offscreen");
        char pattern[] = "/tmp/zarvoleth_sound_XXXXXX";
        if (mkdtemp(pattern)) {
            m_runtime = pattern;
            set_variable("XDG_RUNTIME_DIR", pattern);
        }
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
        for (const auto& [name, value] : m_saved_variables)
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        std::error_code ec;
        if (!m_runtime.empty()) std::filesystem::remove_all(m_runtime, ec);
    }
    LoopbackSound(const LoopbackSound&) = delete;
    LoopbackSound& operator=(const LoopbackSound&) = delete;

    Engine* engine = nullptr;
    std::string why_not;

  private:
    void set_variable(const char* name, const char* value) {
        const char* old = std::getenv(name);
        m_saved_variables.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        setenv(name, value, 1);
    }
    void put_engine_away() {
        if (!engine) return;
        engine->system_shutdown();
        engine->release();
        engine = nullptr;
    }

    EngineBackend m_saved_backend;
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved_variables;
    std::filesystem::path m_runtime;
};

} // namespace test_support
