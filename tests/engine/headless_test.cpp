/*
 * Runs the engine on its headless backend and checks what a game can observe without a window:
 * reference counting, random numbers, resources, the frame loop, recorded draw calls, channels,
 * events, states and command-line options. The frame loop calls plain functions, so those
 * functions and their tests share globals that a test sets before it calls system_start. Drawing
 * is judged by the calls recorded for the last finished frame and by running counters. The media
 * tests at the end mostly hand damaged or unusual bytes straight to the decoders and expect a
 * refusal, or as much as is really there.
 */
#include "engine/engine_backend.h"
#include "engine/media_decode.h"
#include "engine/mersenne_twister.h"
#include "test_media.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <tuple>
#include <utility>
#include <vector>
#include <sys/mman.h>
#include <unistd.h>

namespace headless_test {

using namespace test_media;

// Two successful creates give one object with two holders, so each needs its own release; the
// instance is gone only after the second. Version 0x151 is refused with null, while 0x152 is
// accepted and joins the object already made with ENGINE_VERSION.
TEST(EngineCreate, OneReferenceCountedObject) {
    EXPECT_EQ(engine_create(0x151), nullptr);
    Engine* a = engine_create(ENGINE_VERSION);
    ASSERT_NE(a, nullptr);
    Engine* b = engine_create(0x152);
    EXPECT_EQ(a, b);
    a->release();
    EXPECT_EQ(engine_instance(), b) << "one holder left";
    b->release();
    EXPECT_EQ(engine_instance(), nullptr);
}

TEST(EngineRandom, IntIncludesBothEndsAndRepeatsWithTheSeed) {
    HeadlessEngineScope e;
    // With four possible values, the chance that 2000 fair draws miss one of them is negligible,
    // so a set of exactly four shows that both ends, -1 and 2, are really drawn.
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = e->random_int(-1, 2);
        ASSERT_GE(v, -1);
        ASSERT_LE(v, 2);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(e->random_int(7, 7), 7);
    // The bounds are given the wrong way round here. Only the lower limit is asserted, so this
    // does not settle which values a reversed range may give.
    EXPECT_EQ(e->random_int(3, 1) >= 1, true);
    for (int i = 0; i < 1000; ++i) {
        // This range spans 4,000,000,001 values, more than a signed 32-bit int can hold. A width
        // computed as max - min in int would overflow and give numbers outside the bounds.
        int v = e->random_int(-2000000000, 2000000000);
        ASSERT_GE(v, -2000000000);
        ASSERT_LE(v, 2000000000);
        float f = e->random_float(-5, 5);
        ASSERT_GE(f, -5.0f);
        // Unlike random_int, the float draw is held to a half-open range: -5 may come out, 5 may
        // not.
        ASSERT_LT(f, 5.0f);
    }
    EXPECT_EQ(e->random_float(2, 2), 2.0f);

    std::vector<int> first, second;
    // Seeding must restart the whole sequence, so 50 draws are compared instead of one, which
    // could agree by chance.
    e->random_seed(1234);
    for (int i = 0; i < 50; ++i) first.push_back(e->random_int(0, 1000000));
    e->random_seed(1234);
    for (int i = 0; i < 50; ++i) second.push_back(e->random_int(0, 1000000));
    EXPECT_EQ(first, second);
}

// The engine's generator gives std::mt19937's numbers for any seed, across several twists of its state:
// a seeded run replays as it did when the engine drew from the standard one.
TEST(EngineRandom, TheGeneratorGivesTheStandardTwistersNumbers) {
    // The seeds include 0, a lone top bit and all bits set, where a mistake in signedness or in
    // the seeding arithmetic would show.
    for (uint32_t seed : {0u, 1u, 0x5EEDu, 1234u, 0x80000000u, 0xFFFFFFFFu}) {
        MersenneTwister ours(seed);
        std::mt19937 standard(seed);
        // std::mt19937 renews its state after each 624 draws, and the extra seven draws step past
        // the last full block. An error in the renewal would stay unseen in a shorter run, since
        // the first block depends on the seeding and one renewal alone.
        for (int i = 0; i < 3 * MersenneTwister::STATE + 7; ++i)
            ASSERT_EQ(ours(), uint32_t(standard())) << "seed " << seed << ", draw " << i;
        // Seeding again starts over.
        ours.seed(seed + 1);
        // For the last seed, 0xFFFFFFFF, seed + 1 wraps to 0, which unsigned arithmetic defines.
        // Both generators were stopped in the middle of a block, so this also shows that seeding
        // drops the unused rest of it.
        standard.seed(seed + 1);
        for (int i = 0; i < 5; ++i) ASSERT_EQ(ours(), uint32_t(standard()));
    }
}

// Drawing many floats in one call gives the values, and leaves the generator, as one call each would.
TEST(EngineRandom, ManyFloatsAtOnceAreTheOneByOneDraws) {
    // Beside plain ranges there are a reversed one, two with equal ends, a very wide one and some
    // so narrow that rounding matters. Equal ends count most for the order: if the single call
    // draws no number for them, the batch must not draw one either, or every later value shifts.
    const float ranges[][2] = {{0, 1},        {-2, 2},      {5, -5},      {3, 3},          {0, 0},
                               {-1e6f, 1e6f}, {1, 1.0001f}, {0.1f, 0.2f}, {-0.5f, -0.25f}, {0, 1e-30f}};
    const int n = int(std::size(ranges));
    for (uint32_t seed : {3u, 77u}) {
        HeadlessEngineScope e;
        // Three rounds over ten ranges make 30 floats. at_once is sized beforehand because
        // random_floats writes through a raw pointer, while one_by_one grows with push_back.
        std::vector<float> one_by_one, at_once(size_t(3 * n));
        e->random_seed(int(seed));
        for (int round = 0; round < 3; ++round)
            for (const auto& r : ranges) one_by_one.push_back(e->random_float(r[0], r[1]));
        // One more draw marks the generator's position. If the batch consumed more or fewer
        // numbers than the single calls, the floats could still agree but this value would differ.
        const int after_one_by_one = e->random_int(0, 1 << 30);
        e->random_seed(int(seed));
        // Each round fills its own ten floats, at offsets 0, 10 and 20, so the batches follow one
        // another in the same order as the single draws.
        for (int round = 0; round < 3; ++round) e->random_floats(ranges, at_once.data() + round * n, n);
        EXPECT_EQ(at_once, one_by_one);
        EXPECT_EQ(e->random_int(0, 1 << 30), after_one_by_one);
    }
}

TEST(EngineRandom, FixedSeedOptionOverridesTheGamesSeeding) {
    HeadlessEngineScope e;
    engine_options().seed_fixed = true;
    engine_options().seed = 99;
    // Both calls ask for seed 5. Without the fixed seed the second would restart the sequence and
    // b would equal a; here the second draw simply continues where the first one stopped.
    e->random_seed(5);
    int a = e->random_int(0, 1 << 30);
    e->random_seed(5);
    int b = e->random_int(0, 1 << 30);
    EXPECT_NE(a, b) << "with --seed the game's re-seeding does not restart the sequence";
}

TEST(EngineResources, WholeFileAndRealTextureSizes) {
    TempGameDir dir{TempGameDir::without_game_log};
    // The length is given because the text contains a zero byte: 8 characters, CR LF, 4
    // characters, the zero and 3 more make 18. Without it the string would end at the zero, after
    // 14 bytes, and the test would not show that a resource is loaded as raw bytes.
    std::string bytes("line one\r\nline\0two", 18);
    ASSERT_TRUE(write_bytes(dir.file("media.script"), bytes));
    ASSERT_TRUE(write_png(dir.file("tex.png"), 3, 5, 0xFF102030));
    // The signature is correct and only what follows is garbage, so a loader that checks the first
    // eight bytes alone would wrongly accept this file.
    ASSERT_TRUE(write_bytes(dir.file("broken.png"), "\x89PNG\r\n\x1a\n garbage"));

    // The engine is created by hand here, not through HeadlessEngineScope, because the test needs
    // the time between engine_create and system_initiate. It must therefore release the engine
    // itself at the end.
    engine_select_backend(EngineBackend::Headless);
    Engine* e = engine_create(ENGINE_VERSION);
    // Textures load before the engine is initiated.
    HTEXTURE t = e->texture_load(dir.file("tex.png").c_str(), 0);
    ASSERT_NE(t, 0u);
    EXPECT_EQ(e->texture_get_width(t, false), 3);
    EXPECT_EQ(e->texture_get_height(t, false), 5);
    ASSERT_TRUE(e->system_initiate());
    // The handle from before system_initiate still works after it, and asking with true gives the
    // same 3 as with false: the size is not rounded up to a power of two.
    EXPECT_EQ(e->texture_get_width(t, true), 3);
    EXPECT_EQ(e->texture_load(dir.file("broken.png").c_str(), 0), 0u);
    EXPECT_EQ(e->texture_load(dir.file("missing.png").c_str(), 0), 0u);
    // Handle 0 is what a failed load returns, so asking for its size must give 0 and not fail.
    EXPECT_EQ(e->texture_get_width(0, false), 0);

    uint32_t size = 0;
    auto* data = static_cast<char*>(e->resource_load(dir.file("media.script").c_str(), &size));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(data, size), bytes);
    EXPECT_EQ(data[size], 0) << "a spare zero byte ends the block";
    e->resource_free(data);
    // A value other than zero is put in first, so that the 0 checked below can only have been
    // written by the failed load.
    size = 7;
    EXPECT_EQ(e->resource_load(dir.file("nothing.txt").c_str(), &size), nullptr);
    EXPECT_EQ(size, 0u);

    HTARGET rt = e->target_create(64, 32, false);
    HTEXTURE rtex = e->target_get_texture(rt);
    EXPECT_EQ(e->texture_get_width(rtex, false), 64);
    EXPECT_EQ(e->texture_get_height(rtex, false), 32);
    EXPECT_EQ(e->target_get_texture(rt), rtex) << "a target keeps its texture";
    e->target_free(rt);
    // The target owns its texture: freeing the target also ends the texture handle, which then
    // reads as size 0 like any unknown one.
    EXPECT_EQ(e->texture_get_width(rtex, false), 0);
    e->texture_free(t);
    e->release();
}

namespace {
// The frame function is a plain function pointer and can capture nothing, so the counter, the
// limit and the deltas live here. They outlast a test, and a run that relies on them has to reset
// them first.
int g_frames_seen = 0;
int g_stop_after = 0;
std::vector<float> g_deltas;

bool count_frames() {
    g_deltas.push_back(engine_instance()->timer_get_delta());
    // The count goes up before the comparison, so a limit of 5 makes the fifth call return true,
    // and that frame is still counted. Returning true is what ends the loop.
    return ++g_frames_seen >= g_stop_after;
}

// Draws a frame whose content depends on the random numbers.
bool draw_random_frame() {
    Engine* e = engine_instance();
    e->gfx_begin_scene(0);
    e->gfx_clear(0xFF000000);
    for (int i = 0; i < 5; ++i) {
        Engine::Quad q;
        // The two draws are separate declarators, evaluated left to right, so x takes its number
        // before y. As function arguments their order would be unspecified, and the same seed
        // could give different frames with another compiler.
        float x = e->random_float(0, 800), y = float(e->random_int(0, 600));
        q.v[0] = {x, y, 0.5f, 0xFFFFFFFF, 0, 0};
        q.v[1] = {x + 10, y, 0.5f, 0xFFFFFFFF, 1, 0};
        q.v[2] = {x + 10, y + 10, 0.5f, 0xFFFFFFFF, 1, 1};
        q.v[3] = {x, y + 10, 0.5f, 0xFFFFFFFF, 0, 1};
        // The blend mode is random too, so frames from two seeds differ in their state and not
        // just in their positions.
        q.blend = e->random_int(0, 7);
        e->gfx_render_quad(&q);
    }
    Engine::Triple t;
    t.v[1].x = e->random_float(-1, 1);
    e->gfx_render_triple(&t);
    e->gfx_render_line(0, 0, 10, float(e->random_int(0, 9)), 0xFF00FF00, 0.5f);
    e->gfx_end_scene();
    return ++g_frames_seen >= g_stop_after;
}

// What one seeded run leaves behind, held by value so that two runs can be compared after their
// engines are gone.
struct SeededRun {
    std::vector<int> numbers;
    std::vector<EngineCall> calls;
    EngineStats stats;
};

// Runs four random frames under the given seed and collects the result. The calls and counters are
// copied while the engine still exists, because the next run replaces them.
SeededRun run_seeded(uint32_t seed) {
    SeededRun r;
    HeadlessEngineScope e(seed);
    g_frames_seen = 0;
    g_stop_after = 4;
    e->system_set_state(ENGINE_FRAMEFUNC, &draw_random_frame);
    e->system_start();
    r.calls = engine_last_frame_calls();
    r.stats = engine_stats();
    // These numbers are drawn after the loop, so they also depend on how many draws the four
    // frames used. A frame that drew one number more would shift all ten.
    for (int i = 0; i < 10; ++i) r.numbers.push_back(e->random_int(0, 1000));
    return r;
}
} // namespace

TEST(EngineFrameLoop, RunsUntilTheFrameFunctionAsksToStop) {
    HeadlessEngineScope e;
    // With a fixed step each frame is told the same delta, including the first, and headless time
    // advances by the steps instead of the clock: five frames of 0.025 s make 0.125 s.
    engine_set_fixed_step(0.025f);
    g_frames_seen = 0;
    g_stop_after = 5;
    g_deltas.clear();
    e->system_set_state(ENGINE_FRAMEFUNC, &count_frames);
    EXPECT_TRUE(e->system_start());
    EXPECT_EQ(g_frames_seen, 5);
    ASSERT_EQ(g_deltas.size(), 5u);
    for (float d : g_deltas) EXPECT_FLOAT_EQ(d, 0.025f);
    EXPECT_NEAR(engine_headless_time(), 0.125, 1e-6);

    // --frames ends the loop first.
    engine_options().frames = 3;
    g_frames_seen = 0;
    // The frame function would go on to 100, so a count of 3 can only come from the option.
    g_stop_after = 100;
    e->system_start();
    EXPECT_EQ(g_frames_seen, 3);
}

TEST(EngineFrameLoop, StartWithoutInitiateOrFrameFunctionFails) {
    engine_select_backend(EngineBackend::Headless);
    Engine* e = engine_create(ENGINE_VERSION);
    // A frame function is set, so the failure below is due to the missing system_initiate alone.
    // The second half turns this round: there the engine is initiated and the function is missing.
    e->system_set_state(ENGINE_FRAMEFUNC, &count_frames);
    EXPECT_FALSE(e->system_start());
    EXPECT_FALSE(e->gfx_begin_scene(0));
    // There is only one engine object at a time. Unless this holder lets go first, the scope below
    // would join the same object, with its frame function already set.
    e->release();
    HeadlessEngineScope h;
    EXPECT_FALSE(h->system_start()) << "no frame function";
}

TEST(EngineHeadless, SameSeedSameNumbersAndDrawCalls) {
    // The runs happen one after another, each with its own engine. The first two must agree in
    // everything compared; the third shows that the comparison can tell seeds apart at all.
    SeededRun a = run_seeded(77), b = run_seeded(77), c = run_seeded(78);
    EXPECT_EQ(a.numbers, b.numbers);
    ASSERT_EQ(a.calls.size(), 10u); // begin, clear, 5 quads, triple, line, end
    EXPECT_TRUE(a.calls == b.calls);
    EXPECT_FALSE(a.calls == c.calls);
    EXPECT_NE(a.numbers, c.numbers);
    EXPECT_EQ(a.calls[0].kind, EngineCall::BeginScene);
    EXPECT_EQ(a.calls[1].kind, EngineCall::Clear);
    EXPECT_EQ(a.calls[1].color, 0xFF000000u);
    // The recorded calls are those of the last frame alone: begin at 0, clear at 1, the five quads
    // at 2 to 6, so the triple stands at 7.
    EXPECT_EQ(a.calls[7].kind, EngineCall::Triple);
    EXPECT_EQ(a.calls[8].kind, EngineCall::Line);
    EXPECT_EQ(a.calls[9].kind, EngineCall::EndScene);
    EXPECT_EQ(a.stats.frames, 4u);
    // The counters cover the whole run, not one frame: 4 frames of 5 quads make 20.
    EXPECT_EQ(a.stats.quads, 20u);
    EXPECT_EQ(a.stats.triples, 4u);
    EXPECT_EQ(a.stats.lines, 4u);
}

TEST(EngineHeadless, SceneOutsideTheLoopIsAFrameAndNeedsABeginScene) {
    HeadlessEngineScope e;
    Engine::Quad q;
    // This quad must be neither recorded nor counted. The counter checked at the end is 2, for the
    // two quads drawn inside scenes.
    e->gfx_render_quad(&q); // outside a scene: ignored
    HTARGET t = e->target_create(16, 16, true);
    ASSERT_TRUE(e->gfx_begin_scene(t));
    EXPECT_FALSE(e->gfx_begin_scene(0)) << "scenes do not nest";
    e->gfx_render_quad(&q);
    e->gfx_end_scene();
    EXPECT_TRUE(engine_last_frame_calls().empty()) << "a target scene does not end the frame";
    ASSERT_TRUE(e->gfx_begin_scene(0));
    e->gfx_render_quad(&q);
    e->gfx_end_scene();
    const auto& calls = engine_last_frame_calls();
    // The calls of the target scene wait for the screen scene that ends the frame: begin, quad,
    // end for the target, then the same three for the screen. Hence index 0 names the target and
    // index 3 the screen, which is target 0.
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[0].target, t);
    EXPECT_EQ(calls[3].target, 0u);
    EXPECT_EQ(engine_stats().quads, 2u);
    EXPECT_FALSE(e->gfx_begin_scene(12345)) << "unknown target";
}

// A run of triples handed in one call reads back as its single triples, in their place among the
// frame's other calls, with the run's texture and blend mode; the next frame's calls replace them.
TEST(EngineHeadless, ARunOfTriplesReadsAsItsSingleTriplesInPlace) {
    HeadlessEngineScope e;
    // Every vertex differs in position and colour, so a triple built from the wrong three, or in
    // the wrong order, cannot compare equal.
    Engine::Vertex v[9];
    for (int i = 0; i < 9; ++i)
        v[i] = {float(i), float(10 * i), 0.5f, 0x80000000u + uint32_t(i), 0.1f * float(i), 0};
    Engine::Quad q;
    // Draws the same frame either as runs or as single triples. The return type is deduced as a
    // plain value, so the caller gets a copy of the calls that the next frame cannot overwrite.
    const auto draw = [&](bool as_run) {
        e->gfx_begin_scene(0);
        e->gfx_render_quad(&q);
        if (as_run) {
            // The count is in triples, not vertices: 2 uses v[0] to v[5], and the later run of 1
            // starting at v + 6 uses v[6] to v[8].
            e->gfx_render_triples(v, 2, 0, BLEND_ALPHABLEND);
            e->gfx_render_line(0, 0, 1, 1);
            e->gfx_render_triples(v + 6, 1, 7, BLEND_COLORADD);
            e->gfx_render_triples(v, 0, 0, BLEND_ALPHABLEND); // nothing
        } else {
            for (int k = 0; k < 3; ++k) {
                Engine::Triple t;
                for (int i = 0; i < 3; ++i) t.v[i] = v[3 * k + i];
                t.tex = k == 2 ? 7 : 0;
                t.blend = k == 2 ? BLEND_COLORADD : BLEND_ALPHABLEND;
                // The line goes in before the third triple, just as it stands between the two runs
                // above. It shows that a run is expanded at its own place and not gathered at the
                // end of the frame.
                if (k == 2) e->gfx_render_line(0, 0, 1, 1);
                e->gfx_render_triple(&t);
            }
        }
        e->gfx_render_quad(&q);
        e->gfx_end_scene();
        return engine_last_frame_calls();
    };
    const std::vector<EngineCall> singles = draw(false);
    const uint64_t triples = engine_stats().triples;
    const std::vector<EngineCall> run = draw(true);
    // Three triples were counted after the first frame and six after the second, so a run counts
    // by its triples and not as one call. The run of none adds nothing.
    EXPECT_EQ(engine_stats().triples, 2 * triples);
    ASSERT_EQ(run.size(), 8u); // begin, quad, 2 triples, line, triple, quad, end
    EXPECT_TRUE(run == singles);
    EXPECT_EQ(run[5].tex, 7u);
    // Index 5 is the triple after the line. Its last vertex is v[8], whose y was set to 10 * 8 =
    // 80.
    EXPECT_EQ(run[5].v[2].y, 80.0f);
    // A frame without a run is read as it is, not as the last frame that had one.
    e->gfx_begin_scene(0);
    e->gfx_render_quad(&q);
    e->gfx_end_scene();
    EXPECT_EQ(engine_last_frame_calls().size(), 3u);
}

namespace {
HCHANNEL g_chan[4];
std::vector<std::vector<bool>> g_playing;
// Notes for each channel whether it plays at this frame. It never asks to stop, so the loop needs
// the frame limit to end.
bool sample_channels() {
    Engine* e = engine_instance();
    std::vector<bool> row;
    for (HCHANNEL c : g_chan) row.push_back(e->channel_is_playing(c));
    g_playing.push_back(row);
    return false;
}
} // namespace

TEST(EngineHeadless, ChannelsPlayForTheirLength) {
    TempGameDir dir{TempGameDir::without_game_log};
    ASSERT_TRUE(write_wav(dir.file("half.wav"), 8000, 1, constant(8000, 0.5, 1000)));
    ASSERT_TRUE(write_bytes(dir.file("bad.wav"), "RIFF\x10\0\0\0WAVEjunkjunkjunk"));
    HeadlessEngineScope e;
    engine_set_fixed_step(0.1f);
    HEFFECT eff = e->effect_load(dir.file("half.wav").c_str(), 0);
    ASSERT_NE(eff, 0u);
    EXPECT_EQ(e->effect_load(dir.file("bad.wav").c_str(), 0), 0u);
    EXPECT_EQ(e->music_load(dir.file("none.ogg").c_str(), 0), 0u);
    // The four cases share one sound of half a second: played as it is, played at double speed and
    // so over after 0.25 s, looped, and looped but stopped before the first frame.
    g_chan[0] = e->effect_play_ex(eff, 100, 0, 1.0f, false);
    g_chan[1] = e->effect_play_ex(eff, 50, -100, 2.0f, false);
    g_chan[2] = e->effect_play_ex(eff, 100, 0, 1.0f, true);
    g_chan[3] = e->effect_play_ex(eff, 100, 0, 1.0f, true);
    EXPECT_EQ(e->effect_play_ex(0, 100, 0, 1, false), 0u);
    e->channel_stop(g_chan[3]);
    g_playing.clear();
    // Eight steps of 0.1 s reach 0.8 s, well past the end of both sounds that are not looped.
    engine_options().frames = 8;
    e->system_set_state(ENGINE_FRAMEFUNC, &sample_channels);
    e->system_start();
    ASSERT_EQ(g_playing.size(), 8u);
    // Frame i is sampled at (i + 1) × 0.1 s.
    for (size_t i = 0; i < 8; ++i) {
        // Channel 0 plays in frames 0 to 3 and is silent from frame 4, at 0.5 s; channel 1 plays
        // at 0.1 and 0.2 s and is silent at 0.3 s. The small margin keeps rounding from turning
        // the exact end at 0.5 s into a moment before it.
        double t = double(i + 1) * 0.1;
        EXPECT_EQ(g_playing[i][0], t < 0.5 - 1e-6) << i;
        EXPECT_EQ(g_playing[i][1], t < 0.25 - 1e-6) << i;
        EXPECT_TRUE(g_playing[i][2]) << "a loop plays until stopped";
        EXPECT_FALSE(g_playing[i][3]) << "stopped";
    }
    e->channel_stop(g_chan[2]);
    EXPECT_FALSE(e->channel_is_playing(g_chan[2]));
    e->effect_free(eff);
    // A freed effect behaves like handle 0: playing it gives no channel.
    EXPECT_EQ(e->effect_play_ex(eff, 100, 0, 1, false), 0u);
}

TEST(EngineHeadless, PushedEventsComeOutInOrder) {
    HeadlessEngineScope e;
    InputEvent ev;
    EXPECT_FALSE(e->input_get_event(&ev));
    engine_push_event({INPUT_KEYDOWN, 0x41, 0, 'a', 0, 0, 0});
    engine_push_event({INPUT_MOUSEMOVE, 0, 0, 0, 0, 410.0f, 300.0f});
    ASSERT_TRUE(e->input_get_event(&ev));
    EXPECT_EQ(ev.type, INPUT_KEYDOWN);
    EXPECT_EQ(ev.key, 0x41);
    EXPECT_EQ(ev.chr, 'a');
    ASSERT_TRUE(e->input_get_event(&ev));
    EXPECT_EQ(ev.type, INPUT_MOUSEMOVE);
    EXPECT_EQ(ev.x, 410.0f);
    EXPECT_FALSE(e->input_get_event(&ev));
    e->input_set_mouse_pos(400, 300);
    EXPECT_EQ(e->system_get_state(ENGINE_HWND), 0) << "no window";
}

TEST(EngineKeys, NamesOfVirtualKeyCodes) {
    HeadlessEngineScope e;
    // The table covers both edges of the named codes: 123 is the last with a name, while 124, 0
    // and -1 give an empty string. EXPECT_STREQ tells a null pointer from an empty string, so
    // these rows also show that the result can be used without a null check.
    struct Case {
        int code;
        const char* name;
    } cases[] = {{0x41, "A"},       {0x5A, "Z"},    {0x30, "0"},  {0x0D, "Enter"}, {0x20, "Space"},
                 {0x1B, "Escape"},  {0x25, "Left"}, {0x70, "F1"}, {123, "F12"},    {0x60, "Numpad 0"},
                 {1, "Left Mouse"}, {124, ""},      {-1, ""},     {0, ""}};
    for (const Case& c : cases) EXPECT_STREQ(e->input_get_key_name(c.code), c.name) << c.code;
    for (int k = 0; k <= 123; ++k) EXPECT_NE(e->input_get_key_name(k), nullptr);
}

TEST(EngineStates, AcceptsTheGamesStatesAndWritesItsLog) {
    TempGameDir dir{TempGameDir::without_game_log};
    std::string log = dir.file("engine.log");
    engine_select_backend(EngineBackend::Headless);
    Engine* e = engine_create(ENGINE_VERSION);
    // The states are set before system_initiate, and the focus functions only need to be accepted,
    // so any function of the right type will do.
    e->system_set_state(ENGINE_FRAMEFUNC, &count_frames);
    e->system_set_state(ENGINE_FOCUSGAINFUNC, &count_frames);
    e->system_set_state(ENGINE_FOCUSLOSTFUNC, &count_frames);
    e->system_set_state(12, false);
    e->system_set_state(ENGINE_TITLE, "ZARVOLETH v.1.004");
    e->system_set_state(ENGINE_LOGFILE, log.c_str());
    e->system_set_state(23, 0);
    e->system_set_state(ENGINE_WINDOWED, true);
    e->system_set_state(ENGINE_SCREENWIDTH, 1024);
    e->system_set_state(ENGINE_SCREENHEIGHT, 768);
    e->system_set_state(ENGINE_SCREENBPP, 32);
    e->system_set_state(ENGINE_ICON, 110);
    EXPECT_EQ(e->system_get_state(ENGINE_SCREENWIDTH), 1024);
    EXPECT_EQ(e->system_get_state(ENGINE_SCREENHEIGHT), 768);
    EXPECT_EQ(e->system_get_state(ENGINE_WINDOWED), 1);
    EXPECT_EQ(e->system_get_state(ENGINE_ICON), 110);
    ASSERT_TRUE(e->system_initiate());
    e->system_log("Script '%s' not found.", "media.script");
    e->system_shutdown();
    e->release();
    std::ifstream in(log);
    std::stringstream s;
    s << in.rdbuf();
    // The log is read after shutdown and release. The first check shows that the format was filled
    // in and the line ended; the second that no state set above, including the bare numbers 12 and
    // 23, was reported as unknown.
    EXPECT_NE(s.str().find("Script 'media.script' not found.\n"), std::string::npos) << s.str();
    EXPECT_EQ(s.str().find("unknown state"), std::string::npos) << s.str();
}

TEST(EngineOptions, ParsesTheProgramsSwitches) {
    EngineOptions saved = engine_options();
    std::optional<std::string> backend;
    // The value is copied into a string because the pointer from getenv may no longer be valid
    // once the environment is changed. The variable is then removed, so the shell running the
    // tests cannot alter the results.
    if (const char* env = std::getenv("ZARVOLETH_BACKEND")) backend = env;
    unsetenv("ZARVOLETH_BACKEND");
    // Parses one command line from fresh options, so nothing carries over from the case before.
    // The program name goes in front because parsing expects the usual argv layout, and stderr is
    // captured to compare the message exactly.
    auto parse = [](std::vector<const char*> args) {
        engine_options() = EngineOptions{};
        args.insert(args.begin(), "zarvoleth");
        ::testing::internal::CaptureStderr();
        const bool ok = engine_parse_options(int(args.size()), const_cast<char**>(args.data()));
        return std::pair(ok, ::testing::internal::GetCapturedStderr());
    };
    auto [ok, said] = parse({"--frames", "12", "--screenshot", "shot.png", "--seed", "42"});
    EXPECT_TRUE(ok);
    EXPECT_EQ(said, "");
    EXPECT_EQ(engine_options().frames, 12);
    EXPECT_EQ(engine_options().screenshot, "shot.png");
    EXPECT_TRUE(engine_options().seed_fixed);
    EXPECT_EQ(engine_options().seed, 42u);
    std::tie(ok, said) = parse({"--headless", "--help"});
    EXPECT_TRUE(ok);
    EXPECT_TRUE(engine_options().headless);
    EXPECT_TRUE(engine_options().help);
    EXPECT_NE(std::string(ENGINE_USAGE).find("--screenshot FILE"), std::string::npos);

    // Each refusal says why in one line.
    struct Bad {
        std::vector<const char*> args;
        const char* env;
        const char* said;
    } bad[] = {
        {{"--frames", "many"}, nullptr, "zarvoleth: --frames needs a number of frames, not \"many\"\n"},
        {{"--screenshot"}, nullptr, "zarvoleth: --screenshot needs a file name\n"},
        {{"--other"}, nullptr, "zarvoleth: unknown option \"--other\" (--help lists the options)\n"},
        {{"--headless", "--screenshot", "f.png"},
         nullptr,
         "zarvoleth: --screenshot needs the sdl-gl backend: the headless backend draws no picture\n"},
        {{"--screenshot", "f.png"},
         "headless",
         "zarvoleth: --screenshot needs the sdl-gl backend: the headless backend draws no picture\n"},
        {{}, "vulkan", "zarvoleth: ZARVOLETH_BACKEND must be \"headless\" or \"sdl-gl\", not \"vulkan\"\n"},
    };
    // The variable is set for one row and removed right after it. The checks here are EXPECT and
    // not ASSERT, so a failing row does not skip this or the restoring of environment and options
    // at the end.
    for (const Bad& b : bad) {
        if (b.env) setenv("ZARVOLETH_BACKEND", b.env, 1);
        std::tie(ok, said) = parse(b.args);
        EXPECT_FALSE(ok) << b.said;
        EXPECT_EQ(said, b.said);
        unsetenv("ZARVOLETH_BACKEND");
    }
    if (backend) setenv("ZARVOLETH_BACKEND", backend->c_str(), 1);
    engine_options() = saved;
}

TEST(EngineMedia, BrokenSoundFilesLoadWhatIsThereOrNothing) {
    TempGameDir dir{TempGameDir::without_game_log};
    HeadlessEngineScope e;
    // A WAV whose data chunk claims 3 GB while 0.25 s of samples follow.
    ASSERT_TRUE(write_wav(dir.file("liar.wav"), 8000, 1, constant(8000, 0.25, 100)));
    {
        // Opening for both reading and writing changes the file in place; opening for writing
        // alone would empty it.
        std::fstream f(dir.file("liar.wav"), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(40);
        // The size is stored low byte first, so these bytes read 0xB4000050, about 3.02 billion.
        // That is also more than a signed 32-bit int holds, where it would turn negative.
        const char huge[4] = {char(0x50), 0, 0, char(0xB4)};
        f.write(huge, 4);
    }
    ASSERT_NE(e->effect_load(dir.file("liar.wav").c_str(), 0), 0u);

    // Ogg streams cut short or with a damaged header.
    std::ifstream in(ZARVOLETH_FIXTURES "/engine/tone_441hz_0.5s.ogg", std::ios::binary);
    std::string ogg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Guards the cuts and overwrites below, which reach up to byte 119.
    ASSERT_GT(ogg.size(), 200u);
    ASSERT_TRUE(write_bytes(dir.file("cut.ogg"), ogg.substr(0, 100)));
    EXPECT_EQ(e->stream_load(dir.file("cut.ogg").c_str(), 0), 0u);
    std::string damaged = ogg;
    for (size_t i = 60; i < 120; ++i) damaged[i] = char(0xFF);
    ASSERT_TRUE(write_bytes(dir.file("damaged.ogg"), damaged));
    EXPECT_EQ(e->music_load(dir.file("damaged.ogg").c_str(), 0), 0u);
    ASSERT_TRUE(write_bytes(dir.file("whole.ogg"), ogg));
    // The undamaged stream loads, which shows that the two refusals above come from the damage and
    // not from the fixture or the decoder's set-up.
    EXPECT_NE(e->music_load(dir.file("whole.ogg").c_str(), 0), 0u);
}

// An Ogg file with junk appended decodes as the stream alone, and the decoder reads no further into
// the junk than one page's length: here the junk past that lies in memory that cannot be read at all.
TEST(EngineMedia, JunkAfterAnOggStreamIsNeverRead) {
    std::ifstream in(ZARVOLETH_FIXTURES "/engine/tone_441hz_0.5s.ogg", std::ios::binary);
    const std::string ogg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(ogg.size(), 200u);
    SoundRec alone;
    std::string err;
    ASSERT_TRUE(decode_sound(reinterpret_cast<const uint8_t*>(ogg.data()), ogg.size(), alone, err)) << err;

    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    // Leaves 256 KiB of readable junk, rounded up to a whole memory page because mprotect works on
    // pages. For example, 5000 bytes of sound with 4096-byte pages give 66 pages, 270336 bytes. An
    // Ogg page is at most 65307 bytes, so there is room for the decoder to look one page ahead.
    const size_t readable = (ogg.size() + (256u << 10) + page - 1) / page * page;
    const size_t total = readable + (64u << 20);
    // The 64 MiB tail is only address space: it is never written, and MAP_NORESERVE asks the
    // system not to set swap aside for it.
    void* map =
        mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(map, MAP_FAILED);
    auto* bytes = static_cast<uint8_t*>(map);
    std::memcpy(bytes, ogg.data(), ogg.size());
    uint32_t noise = 12345;
    // The junk comes from a fixed start value, so it is the same in every run. The unsigned
    // product wraps by definition, and the top byte is taken because the low bits of such a
    // generator repeat quickly.
    for (size_t i = ogg.size(); i < readable; ++i) {
        noise = noise * 1664525u + 1013904223u;
        bytes[i] = uint8_t(noise >> 24);
    }
    // From here on a read past the readable part ends the process with a fault. The decoder is
    // still told the full length, so it has to find the end of the stream by itself.
    ASSERT_EQ(mprotect(bytes + readable, total - readable, PROT_NONE), 0);
    SoundRec with_junk;
    EXPECT_TRUE(decode_sound(bytes, total, with_junk, err)) << err;
    EXPECT_EQ(with_junk.samples, alone.samples);
    EXPECT_EQ(with_junk.rate, alone.rate);
    munmap(map, total);
}

// A PNG cut short is no picture, whether only its size is read (as the headless engine does) or its
// pixels too; loading it as a texture writes one error line to the engine's log.
TEST(EngineMedia, ACutPngIsRefusedWithOneErrorLine) {
    TempGameDir dir{TempGameDir::without_game_log};
    ASSERT_TRUE(write_png(dir.file("whole.png"), 16, 16, 0xFF336699));
    std::ifstream in(dir.file("whole.png"), std::ios::binary);
    const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(png.size(), 60u);
    // The cuts lose the last byte, the whole 12-byte end chunk, half the file, and all but 40
    // bytes. The signature and header chunk take 33 bytes, so the last cut falls inside the 8-byte
    // head of the next chunk.
    for (size_t length : {png.size() - 1, png.size() - 12, png.size() / 2, size_t(40)}) {
        for (bool header_only : {true, false}) {
            TextureRec image;
            std::string err;
            EXPECT_FALSE(
                decode_image(reinterpret_cast<const uint8_t*>(png.data()), length, header_only, image, err))
                << length << (header_only ? " header only" : "");
            // A refused picture must leave the record without a size, even though the header with
            // the size was still readable.
            EXPECT_EQ(image.width, 0);
        }
    }
    ASSERT_TRUE(write_bytes(dir.file("cut.png"), png.substr(0, png.size() / 2)));
    HeadlessEngineScope e;
    e->system_set_state(ENGINE_LOGFILE, dir.file("engine.log").c_str());
    EXPECT_NE(e->texture_load(dir.file("whole.png").c_str(), 0), 0u);
    EXPECT_EQ(e->texture_load(dir.file("cut.png").c_str(), 0), 0u);
    e->system_set_state(ENGINE_LOGFILE, "");
    std::ifstream log_in(dir.file("engine.log"));
    const std::string log((std::istreambuf_iterator<char>(log_in)), std::istreambuf_iterator<char>());
    // The whole text is compared, so this also shows that loading the undamaged file wrote
    // nothing.
    EXPECT_EQ(log, "ERROR: texture_load: \"" + dir.file("cut.png") + "\": PNG file cut short.\n");
}

// A page read a strip of rows at a time gives the bytes of the whole decode; a picture whose rows are
// not stored as RGBA bytes is left to the whole decode, and its file is handed back as it was.
TEST(EngineMedia, APageReadInStripsGivesTheBytesOfTheWholeDecode) {
    TempGameDir dir{TempGameDir::without_game_log};
    // With strips of 16 rows a height of 70 gives four full strips and a last one of 6, so the
    // short final read is tested too.
    const int w = 96, h = 70;
    const std::vector<uint8_t> px = noise_picture(w, h, {{3, 5}}, {0xFF102030}, 8);
    ASSERT_TRUE(stbi_write_png(dir.file("page.png").c_str(), w, h, 4, px.data(), w * 4));
    std::ifstream in(dir.file("page.png"), std::ios::binary);
    const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    TextureRec whole;
    std::string err;
    ASSERT_TRUE(decode_image(reinterpret_cast<const uint8_t*>(png.data()), png.size(), false, whole, err));
    std::vector<uint8_t> file(png.begin(), png.end());
    int width = 0, height = 0;
    // The bytes are given as a copy in their own vector, since open may take them over when it
    // accepts the file; png stays untouched for comparison.
    std::shared_ptr<PngRows> rows = PngRows::open(file, width, height);
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(width, w);
    EXPECT_EQ(height, h);
    std::vector<uint8_t> strips;
    for (int y = 0; y < h; y += 16) {
        const int count = std::min(16, h - y);
        std::vector<uint8_t> strip(size_t(count) * size_t(w) * 4);
        // No row number is passed: each read continues where the last one ended, so strips can
        // only be taken from the top down.
        ASSERT_TRUE(rows->read(count, strip.data(), err)) << err;
        strips.insert(strips.end(), strip.begin(), strip.end());
    }
    // Giving both ends of both ranges makes std::equal compare the lengths as well, so a missing
    // or extra row fails.
    EXPECT_TRUE(std::equal(strips.begin(), strips.end(), whole.pixels.begin(), whole.pixels.end()));

    // Grey rows are widened by the whole decode.
    ASSERT_TRUE(stbi_write_png(dir.file("grey.png").c_str(), w, h, 1, px.data(), w));
    std::ifstream grey_in(dir.file("grey.png"), std::ios::binary);
    const std::string grey((std::istreambuf_iterator<char>(grey_in)), std::istreambuf_iterator<char>());
    std::vector<uint8_t> grey_file(grey.begin(), grey.end());
    EXPECT_EQ(PngRows::open(grey_file, width, height), nullptr);
    // After a null result the caller still has to decode this same vector as a whole, so its bytes
    // must not have been moved away or changed.
    EXPECT_EQ(grey_file, std::vector<uint8_t>(grey.begin(), grey.end()));
}

TEST(EngineMedia, EmptyImageDataChunksChangeNothing) {
    TempGameDir dir{TempGameDir::without_game_log};
    ASSERT_TRUE(write_png(dir.file("plain.png"), 2, 2, 0xFF336699));
    std::ifstream in(dir.file("plain.png"), std::ios::binary);
    std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(png.size(), 33u);
    // An empty data chunk right after the header, before any data: legal, and nothing to decode.
    std::string padded = png;
    // 33 is the end of the header chunk: 8 bytes of signature, then 4 for length, 4 for type, 13
    // of data and 4 of checksum. The count of 12 is needed because the literal starts with zero
    // bytes and would otherwise be taken as empty.
    padded.insert(33, std::string("\0\0\0\0IDAT\x35\xaf\x06\x1e", 12));
    TextureRec plain, with_empty;
    std::string err;
    ASSERT_TRUE(decode_image(reinterpret_cast<const uint8_t*>(png.data()), png.size(), false, plain, err));
    ASSERT_TRUE(
        decode_image(reinterpret_cast<const uint8_t*>(padded.data()), padded.size(), false, with_empty, err))
        << err;
    EXPECT_EQ(with_empty.width, 2);
    EXPECT_EQ(with_empty.pixels, plain.pixels);
    // Only empty data with nothing after it: refused, not read through.
    std::string hollow = png.substr(0, 33) + std::string("\0\0\0\0IDAT\x35\xaf\x06\x1e", 12) +
                         std::string("\0\0\0\0IEND\xae\x42\x60\x82", 12);
    EXPECT_FALSE(
        decode_image(reinterpret_cast<const uint8_t*>(hollow.data()), hollow.size(), false, with_empty, err));
    // The same cut short before the checksum: refused.
    std::string cut = png.substr(0, 33) + std::string("\0\0\0\0IDAT", 8);
    EXPECT_FALSE(
        decode_image(reinterpret_cast<const uint8_t*>(cut.data()), cut.size(), false, with_empty, err));
    // A data chunk claiming two gigabytes in a file of a hundred bytes: refused.
    std::string liar = png.substr(0, 33) + std::string("\x7f\xff\xff\xf0IDAT", 8) + std::string(40, 'x');
    // The claimed length is 0x7FFFFFF0. Adding the 41 bytes before the chunk's data already passes
    // the largest signed 32-bit int, so a bounds check done in int would overflow instead of
    // refusing.
    EXPECT_FALSE(
        decode_image(reinterpret_cast<const uint8_t*>(liar.data()), liar.size(), false, with_empty, err));
}

TEST(EngineMedia, SoundWithoutSamplesDecodesEmpty) {
    TempGameDir dir{TempGameDir::without_game_log};
    ASSERT_TRUE(write_wav(dir.file("silent.wav"), 8000, 1, {}));
    std::ifstream in(dir.file("silent.wav"), std::ios::binary);
    std::string wav((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SoundRec out;
    std::string err;
    // Both answers are allowed, a refusal or success with nothing in it; the one thing ruled out
    // is samples that the file does not contain.
    if (decode_sound(reinterpret_cast<const uint8_t*>(wav.data()), wav.size(), out, err)) {
        EXPECT_TRUE(out.samples.empty());
    }
}

TEST(EngineMedia, EveryImageFormatDecodesAndCutFilesFailCleanly) {
    TempGameDir dir{TempGameDir::without_game_log};
    const int w = 4, h = 3;
    std::vector<uint8_t> px(size_t(w) * h * 4);
    // One opaque colour fills the picture. Full alpha matters because JPEG stores none, and a flat
    // area keeps its loss within the tolerance of 8.
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = 200;
        px[i + 1] = 100;
        px[i + 2] = 50;
        px[i + 3] = 255;
    }
    struct Format {
        const char* name;
        // The lambdas in the table capture nothing, so they convert to this plain pointer and hide
        // the differing arguments of the writers.
        int (*write)(const char*, int, int, const void*);
        int tolerance; // JPEG is lossy
    };
    const Format formats[] = {
        {"a.png",
         [](const char* f, int x, int y, const void* d) { return stbi_write_png(f, x, y, 4, d, x * 4); }, 0},
        {"a.jpg", [](const char* f, int x, int y, const void* d) { return write_jpg(f, x, y, d, 95); }, 8},
        {"a.bmp", [](const char* f, int x, int y, const void* d) { return stbi_write_bmp(f, x, y, 4, d); },
         0},
        {"a.tga", [](const char* f, int x, int y, const void* d) { return stbi_write_tga(f, x, y, 4, d); },
         0},
    };
    for (const Format& f : formats) {
        ASSERT_TRUE(f.write(dir.file(f.name).c_str(), w, h, px.data())) << f.name;
        std::ifstream in(dir.file(f.name), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        TextureRec image;
        std::string err;
        ASSERT_TRUE(
            decode_image(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), false, image, err))
            << f.name << ": " << err;
        EXPECT_EQ(image.width, w) << f.name;
        EXPECT_EQ(image.height, h) << f.name;
        ASSERT_EQ(image.pixels.size(), px.size()) << f.name;
        for (size_t i = 0; i < px.size(); ++i)
            EXPECT_NEAR(int(image.pixels[i]), int(px[i]), f.tolerance) << f.name << " byte " << i;
        // Cut in half: either what is there or nothing, never a crash or a read past the end.
        TextureRec cut;
        if (decode_image(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size() / 2, false, cut, err)) {
            // If half a file is accepted, the buffer must still match the size it reports.
            // Otherwise a caller going by width and height would read past its end.
            EXPECT_EQ(cut.pixels.size(), size_t(cut.width) * size_t(cut.height) * 4) << f.name;
        }
    }
}

TEST(EngineMedia, ATgaShorterThanItsPixelsIsRefused) {
    // An 18-byte header of a w x h true-colour TGA (type 2 plain, 10 run-length), 32 bits a pixel.
    auto header = [](int type, int w, int h) {
        std::string b(18, '\0');
        b[2] = char(type);
        // Width and height are 16-bit fields with the low byte first: 4096 is stored as 0 and then
        // 16.
        b[12] = char(w & 0xff), b[13] = char(w >> 8);
        b[14] = char(h & 0xff), b[15] = char(h >> 8);
        b[16] = 32;
        b[17] = 8;
        return b;
    };
    // Decodes and, on refusal, also requires a message, so every refused case below checks that
    // the failure is explained.
    auto decodes = [](const std::string& bytes, bool header_only, TextureRec& image) {
        std::string err;
        const bool ok = decode_image(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                     header_only, image, err);
        if (!ok) {
            EXPECT_FALSE(err.empty());
        }
        return ok;
    };
    TextureRec image;
    // The 18 bytes claim 4096 x 4096 pixels of 4 bytes, 64 MiB. Accepting them would let a tiny
    // file cause a large allocation and pass as a blank picture.
    EXPECT_FALSE(decodes(header(2, 4096, 4096), false, image)) << "a bare header is no image of zeros";
    EXPECT_FALSE(decodes(header(2, 4096, 4096), true, image));
    EXPECT_EQ(image.width, 0);
    EXPECT_FALSE(decodes(header(10, 4096, 4096), false, image));
    EXPECT_FALSE(decodes(header(2, 2, 2) + std::string(15, '\x7f'), false, image)) << "one byte short";

    // A plain 2 x 2 picture needs 2 * 2 * 4 = 16 bytes. The case above has 15 and is refused while
    // this one has exactly enough, which pins the limit to the byte.
    const std::string whole = header(2, 2, 2) + std::string(16, '\x7f');
    ASSERT_TRUE(decodes(whole, false, image));
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.pixels.size(), 16u);
    // Run-length: one packet of 4 repeated pixels is all a 2 x 2 image needs.
    ASSERT_TRUE(decodes(header(10, 2, 2) + "\x83" + std::string(4, '\x40'), false, image));
    // The packet byte 0x83 has its top bit set, which marks a run, and its low bits hold 3,
    // meaning 3 + 1 = 4 pixels. So 5 bytes of data rightly become 16, and comparing the file size
    // with the unpacked size would wrongly refuse this picture.
    EXPECT_EQ(image.pixels.size(), 16u);
}

} // namespace headless_test
