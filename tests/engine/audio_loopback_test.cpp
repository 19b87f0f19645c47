// Sound through OpenAL Soft's loopback device: the mix is rendered into memory and measured.
// Volume scales the samples, pan moves them between the two sides, pitch changes the frequency
// and the length, and a channel stops playing at the end of its sound.
#include "../support/loopback_sound.h"
#include "engine/engine_backend.h"
#include "test_media.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace audio_loopback_test {

using namespace test_media;

namespace {
constexpr int kRate = 44100;

struct Stats {
    double left = 0, right = 0; // RMS
    int crossings = 0;          // sign changes of the left side
};

Stats measure(const std::vector<int16_t>& s, size_t from, size_t to) {
    Stats st;
    double l = 0, r = 0;
    for (size_t i = from; i < to; ++i) {
        l += double(s[i * 2]) * s[i * 2];
        r += double(s[i * 2 + 1]) * s[i * 2 + 1];
        if (i > from && (s[i * 2] >= 0) != (s[(i - 1) * 2] >= 0)) ++st.crossings;
    }
    st.left = std::sqrt(l / double(to - from));
    st.right = std::sqrt(r / double(to - from));
    return st;
}

class AudioLoopback : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!sound.engine) GTEST_SKIP() << sound.why_not;
        e = sound.engine;
        std::vector<int16_t> tone(size_t(kRate / 4)); // 0.25 s of 441 Hz
        for (size_t i = 0; i < tone.size(); ++i)
            tone[i] = int16_t(16000.0 * std::sin(2.0 * M_PI * 441.0 * double(i) / kRate));
        ASSERT_TRUE(write_wav(dir.file("tone.wav"), kRate, 1, tone));
        wav = e->effect_load(dir.file("tone.wav").c_str(), 0);
        ASSERT_NE(wav, 0u);
    }
    // Plays the effect alone and measures 4096 frames after the first 1024.
    Stats play(HEFFECT eff, int volume, int pan, float pitch) {
        HCHANNEL c = e->effect_play_ex(eff, volume, pan, pitch, false);
        EXPECT_NE(c, 0u);
        std::vector<int16_t> out;
        EXPECT_TRUE(engine_render_audio(1024 + 4096, out));
        e->channel_stop(c);
        EXPECT_FALSE(e->channel_is_playing(c));
        std::vector<int16_t> rest;
        engine_render_audio(1024, rest);
        return measure(out, 1024, 1024 + 4096);
    }

    TempGameDir dir{TempGameDir::without_game_log};
    test_support::LoopbackSound sound{kRate};
    Engine* e = nullptr;
    HEFFECT wav = 0;
};
} // namespace

TEST_F(AudioLoopback, VolumePanAndPitchOfAWav) {
    Stats centre = play(wav, 100, 0, 1.0f);
    ASSERT_GT(centre.left, 1000.0);
    EXPECT_NEAR(centre.right / centre.left, 1.0, 0.05) << "centred";
    // 441 Hz gives 8.82 crossings per 441 frames: about 81.9 in 4096 frames.
    EXPECT_NEAR(centre.crossings, 82, 3);

    Stats half = play(wav, 50, 0, 1.0f);
    EXPECT_NEAR(half.left / centre.left, 0.5, 0.05);

    Stats left = play(wav, 100, -100, 1.0f);
    EXPECT_LT(left.right, left.left * 0.1) << "full left";
    Stats right = play(wav, 100, 100, 1.0f);
    EXPECT_LT(right.left, right.right * 0.1) << "full right";
    EXPECT_NEAR(right.right, left.left, left.left * 0.05) << "both sides equally loud";

    Stats fast = play(wav, 100, 0, 2.0f);
    EXPECT_NEAR(fast.crossings, 164, 5) << "twice the frequency";
}

TEST_F(AudioLoopback, ChannelsEndWithTheirSoundAndLoopsGoOn) {
    HEFFECT ogg = e->effect_load(ZARVOLETH_FIXTURES "/engine/tone_441hz_0.5s.ogg", 0);
    ASSERT_NE(ogg, 0u);
    HCHANNEL normal = e->effect_play_ex(ogg, 100, 0, 1.0f, false);
    HCHANNEL fast = e->effect_play_ex(wav, 100, 0, 2.0f, false); // 0.25 s at double speed: 0.125 s
    HCHANNEL loop = e->effect_play_ex(wav, 100, 0, 1.0f, true);
    std::vector<int16_t> out;
    ASSERT_TRUE(engine_render_audio(kRate / 5, out)); // 0.2 s
    EXPECT_TRUE(e->channel_is_playing(normal));
    EXPECT_FALSE(e->channel_is_playing(fast));
    EXPECT_TRUE(e->channel_is_playing(loop));
    e->channel_stop(loop);
    ASSERT_TRUE(engine_render_audio(kRate / 5, out)); // 0.4 s
    EXPECT_TRUE(e->channel_is_playing(normal));
    Stats ogg_tone = measure(out, 0, 4096);
    EXPECT_NEAR(ogg_tone.crossings, 82, 4) << "the Ogg tone is 441 Hz";
    EXPECT_GT(ogg_tone.left, 3000.0);
    ASSERT_TRUE(engine_render_audio(kRate / 5, out)); // 0.6 s
    EXPECT_FALSE(e->channel_is_playing(normal));
    Stats silence = measure(out, out.size() / 2 - 2048, out.size() / 2);
    EXPECT_LT(silence.left, 5.0) << "nothing plays after the end";

    // A music loop plays as an effect and keeps playing past its length.
    HMUSIC music = e->music_load(ZARVOLETH_FIXTURES "/engine/tone_441hz_0.5s.ogg", 0);
    ASSERT_NE(music, 0u);
    HCHANNEL m = e->effect_play_ex(music, 80, 0, 1.0f, true);
    ASSERT_TRUE(engine_render_audio(kRate, out)); // 1 s
    EXPECT_TRUE(e->channel_is_playing(m));
    EXPECT_GT(measure(out, out.size() / 2 - 4096, out.size() / 2).left, 3000.0);
    e->music_free(music);
    EXPECT_FALSE(e->channel_is_playing(m));
    e->effect_free(ogg);
}

} // namespace audio_loopback_test
