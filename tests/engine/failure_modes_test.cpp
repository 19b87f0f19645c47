// The engine without a sound device or without any display: one clear line each, and the rest
// of the engine carries on (silent sound) or start-up fails cleanly (no display).
#include "engine/engine_backend.h"
#include "test_media.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace failure_modes_test {

using namespace test_media;

namespace {
// A file that cannot be opened gives an empty string, so a missing log shows up as a count of 0 in
// the tests.
std::string read_text(const std::string& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    // The search resumes one character after each match, so overlapping matches count too: "aa" is
    // found twice in "aaa".
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}
} // namespace

TEST(EngineWithoutDevices, NoSoundDeviceRunsSilent) {
    // OpenAL Soft reads its backend list once per process; no such backend means no device.
    setenv("ALSOFT_DRIVERS", "no-such-backend", 1);
    // The last argument replaces a value already in the environment, and the setting outlives this
    // test within the process.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    TempGameDir dir{TempGameDir::without_game_log};
    ASSERT_TRUE(write_wav(dir.file("beep.wav"), 8000, 1, constant(8000, 2.0, 500)));
    engine_select_backend(EngineBackend::SdlGl);
    Engine* e = engine_create(ENGINE_VERSION);
    // The log file is named before start-up, so that lines written by system_initiate land in it.
    e->system_set_state(ENGINE_LOGFILE, dir.file("engine.log").c_str());
    if (!e->system_initiate()) {
        // GTEST_SKIP returns at once, so the engine has to be released first.
        e->release();
        GTEST_SKIP() << "no offscreen video driver";
    }
    EXPECT_STREQ(engine_audio_mode(), "silent");
    HEFFECT eff = e->effect_load(dir.file("beep.wav").c_str(), 0);
    ASSERT_NE(eff, 0u);
    HCHANNEL c = e->effect_play_ex(eff, 100, 0, 1.0f, false);
    ASSERT_NE(c, 0u);
    EXPECT_TRUE(e->channel_is_playing(c)) << "a silent channel still lasts as long as its sound";
    e->channel_set_volume(c, 10);
    e->channel_stop(c);
    EXPECT_FALSE(e->channel_is_playing(c));
    HTARGET t = e->target_create(8, 8, false);
    EXPECT_NE(t, 0u) << "drawing is unaffected";
    e->system_shutdown();
    e->release();
    // Exactly one line: loading, playing and stopping an effect must not repeat the message.
    EXPECT_EQ(count(read_text(dir.file("engine.log")), "No sound device"), 1u)
        << read_text(dir.file("engine.log"));
}

TEST(EngineWithoutDevices, NoDisplayFailsToInitiateWithALine) {
    // SDL reads the driver name when its video part starts, so setting it later would have no
    // effect.
    if (SDL_WasInit(SDL_INIT_VIDEO)) GTEST_SKIP() << "SDL video already runs in this process";
    setenv("SDL_VIDEODRIVER", "no-such-video-driver", 1);
    TempGameDir dir{TempGameDir::without_game_log};
    engine_select_backend(EngineBackend::SdlGl);
    Engine* e = engine_create(ENGINE_VERSION);
    e->system_set_state(ENGINE_LOGFILE, dir.file("engine.log").c_str());
    EXPECT_FALSE(e->system_initiate());
    // After a failed start the engine object can still be called: a scene is refused, the window
    // handle is 0, and shutdown and release still work.
    EXPECT_FALSE(e->gfx_begin_scene(0));
    EXPECT_EQ(e->system_get_state(ENGINE_HWND), 0);
    e->system_shutdown();
    e->release();
    std::string log = read_text(dir.file("engine.log"));
    EXPECT_EQ(count(log, "ERROR: no display and no offscreen video driver"), 1u) << log;
}

} // namespace failure_modes_test
