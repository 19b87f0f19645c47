// The sound manager through OpenAL Soft's loopback device: what it sets on its channels is heard in the
// mix (distance, pan, level slot), and a level of the shipped data with its ambience and crowd is not
// silent.
#include "scene/sound_levels.h"
#include "core/config.h"
#include "core/kernel.h"
#include "core/maths.h"
#include "core/node.h"
#include "core/profiler.h"
#include "../support/loopback_sound.h"
#include "engine/engine_backend.h"
#include "scene_support.h"
#include "physics/body.h"
#include "scenario/crowd.h"
#include "scene/resource_manager.h"
#include "scene/sg.h"
#include "scene/sky.h"
#include "scene/sx.h"
#include "sound_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace sx_loopback_test {

namespace {
constexpr int kRate = 22050;

struct Level {
    double left = 0, right = 0;
};

Level rms(const std::vector<int16_t>& s) {
    Level l;
    const size_t n = s.size() / 2;
    for (size_t i = 0; i < n; ++i) {
        l.left += double(s[2 * i]) * s[2 * i];
        l.right += double(s[2 * i + 1]) * s[2 * i + 1];
    }
    l.left = std::sqrt(l.left / double(n ? n : 1));
    l.right = std::sqrt(l.right / double(n ? n : 1));
    return l;
}

class SoundLoopback : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!sound.engine) GTEST_SKIP() << sound.why_not;
        sqrt_cash_create();
        config_reset_defaults();
        test_support::FreshLevel::renew();
        g_perf_factor = 1;
        g_real_dt = g_game_dt = 1.0f / 60;
        dir = std::make_unique<scene_test::TempGameDir>();
    }
    void TearDown() override {
        sx.reset();
        g_resources = saved;
        resources.reset();
        dir.reset();
        config_reset_defaults();
        test_support::FreshLevel::renew();
    }
    void open(const char* script) {
        resources = std::make_unique<ResourceManager>(script);
        g_resources = resources.get();
        sx = std::make_unique<SX>();
    }
    // One frame of sound: the manager's update and a sixtieth of a second of the mix.
    Level frame(int frames = 1) {
        std::vector<int16_t> all, out;
        for (int i = 0; i < frames; ++i) {
            sx->update();
            EXPECT_TRUE(engine_render_audio(kRate / 60, out));
            all.insert(all.end(), out.begin(), out.end());
        }
        return rms(all);
    }

    test_support::LoopbackSound sound{kRate};
    std::unique_ptr<scene_test::TempGameDir> dir;
    std::unique_ptr<ResourceManager> resources;
    ResourceManager* saved = g_resources;
    std::unique_ptr<SX> sx;
};
} // namespace

TEST_F(SoundLoopback, DistancePanAndLevelSlotAreHeard) {
    scene_test::TempGameDir::write_file("tone.wav", sound_test::wav(3.0f, kRate));
    scene_test::TempGameDir::write_file("none.script", "");
    open("none.script");
    Body body;
    float level = 1;
    ASSERT_EQ(sx->play_at(17, "tone.wav", &body, 100, 1, &level, nullptr, &g_effect_volume, true, false),
              1.0f);
    frame(); // the first update sets the volume
    const Level near = frame(6);
    ASSERT_GT(near.left, 1000.0);
    EXPECT_NEAR(near.right / near.left, 1.0, 0.05) << "centred";

    body.position() = Vec2(0, 400); // half the range: half the loudness
    frame();
    const Level half = frame(6);
    EXPECT_NEAR(half.left / near.left, 0.5, 0.07);

    body.position() = Vec2(300, 0); // to the right: pan 90
    frame();
    const Level right = frame(6);
    EXPECT_LT(right.left, right.right * 0.5);

    level = 0;
    frame();
    EXPECT_LT(frame(6).left, 30.0) << "the level slot silences it";
    level = -1;
    frame();
    EXPECT_EQ(sx->channel_count(), 0) << "a negative slot ends the loop";
}

// ARIA with the shipped data: the wind, the crowd's loop and drums and its music play through the mix.
TEST_F(SoundLoopback, TheShippedArenaIsNotSilent) {
    ASSERT_TRUE(dir->copy_shipped({"media.script", "Media/Sounds", "Data/Levels/ARIA.seria"}));
    open("media.script");
    {
        SG sg;
        sg_reset_level_defaults();
        ASSERT_TRUE(sg_read_level("ARIA.seria"));
        ASSERT_TRUE(sg.load());
        EXPECT_GE(sx->channel_count(), 2) << "wind and ring";
        // The crowd as an arena's scene starts and drives it, roused, with its music let through.
        g_excitement = 40;
        start_crowd(0);
        double sum = 0;
        for (int i = 0; i < 120; ++i) {
            g_music_intensity = CROWD_MOOD;
            crowd_rhythm(g_excitement);
            sum += frame().left;
        }
        EXPECT_GT(sum / 120, 300.0);
        EXPECT_TRUE(sx->is_music_playing()) << "the crowd's music";
        const std::string errors = dir->errors();
        EXPECT_EQ(errors.find("ERROR"), std::string::npos) << errors;
        sx->unlock_all();
        clear_crowd();
    }
    sg_reset_level_defaults();
}

} // namespace sx_loopback_test
