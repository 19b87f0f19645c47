// The recorder: a recording written and read back, the four ways a block can be broken and a cut file
// (each leaves an empty recorder), playback that fires each recorded shot once, and a motion recorded
// in one world that plays back in another at the same positions, and numbers read as atof reads them.
#include "physics_world.h"
#include "../support/temp_game_dir.h"

#include "physics/replayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace replayer_test {

using physics_test::World;

TEST(Replayer, BrokenBlocksFailWithTheirLineAndLeaveNothing) {
    test_support::TempGameDir dir;
    struct {
        const char* text;
        const char* line;
    } cases[] = {
        {"[\r\n", "Deser of Replayer failed, corrupted script."},
        {"{\r\nm_classname=Mesh\r\nm_size=0\r\n}\r\n",
         "ERROR: Deser of Replayer failed, script suppose different classname."},
        {"{\r\nm_classname=Replayer\r\nm_code=16387\r\n}\r\n",
         "ERROR: Deser of Replayer failed, incorrect data order."},
        {"{\r\nm_classname=Replayer\r\nm_size=2\r\n0\r\n1\r\n2\r\n3\r\n0\r\n}\r\n",
         "ERROR: Deser of Replayer failed, script ends incorrect."},
        // A count far beyond the text: the read stops at its end.
        {"{\r\nm_classname=Replayer\r\nm_size=2000000000\r\n0\r\n1\r\n2\r\n3\r\n8\r\n0.02\r\n5",
         "ERROR: Deser of Replayer failed, script ends incorrect."},
        // Frames complete but no closing brace.
        {"{\r\nm_classname=Replayer\r\nm_size=1\r\n0\r\n1\r\n2\r\n3\r\n8\r\n",
         "ERROR: Deser of Replayer failed, script ends incorrect."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Replayer r;
        r.record(0.02f, 1, 1, 0); // what was held before the read goes
        std::istringstream in(c.text);
        EXPECT_FALSE(r.Deser(in));
        EXPECT_NE(dir.errors().find(c.line), std::string::npos);
        EXPECT_EQ(r.m_count, 0);
        EXPECT_TRUE(r.m_times.empty() && r.m_positions.empty() && r.m_done.empty());
    }
}

// Every number of a recording is read as atof reads it, whatever its form: the plain decimals that fill
// the shipped recordings and the forms only atof takes (blanks, a plus sign, hexadecimal, a value past
// the range, trailing junk, no number at all).
TEST(Replayer, NumbersReadAsAtofReadsThem) {
    const char* const texts[] = {"0",     "-0",     "0.02", "-123.456789", "1e-3",  "3.4028236e38", "1e-320",
                                 "1e999", "-1e999", " 7.5", "+2.25",       "0x1p3", "1.",           ".5",
                                 "5abc",  "",       "abc",  "inf"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const std::string block = std::string("{\r\nm_classname=Replayer\r\nm_size=1\r\n") + text + "\r\n" +
                                  text + "\r\n" + text + "\r\n" + text + "\r\n0\r\n}\r\n";
        Replayer r;
        std::istringstream in(block);
        ASSERT_TRUE(r.Deser(in));
        ASSERT_EQ(r.m_times.size(), 1u);
        const float expected = float(std::atof(text));
        for (float got : {r.m_times[0], r.m_positions[0].x, r.m_positions[0].y, r.m_angles[0]}) {
            EXPECT_EQ(std::signbit(got), std::signbit(expected));
            if (std::isnan(expected))
                EXPECT_TRUE(std::isnan(got));
            else
                EXPECT_EQ(got, expected);
        }
    }
}

TEST(Replayer, PlaybackNeverReadsPastTheFrames) {
    World w;
    Body* b = w.add(0, 0, 10, 10, 1);
    b->m_layer = 0;
    w.step(1);
    Replayer* r = b->m_replayer;
    r->record(0.02f, 1, 2, 0);
    r->record(0.02f, 3, 4, 0);
    b->replay_rewind();
    r->m_count = 50; // a count that says more than is held
    w.step(5);
    EXPECT_FALSE(b->is_replaying());
}

TEST(Replayer, PlaybackFiresEachRecordedShotOnce) {
    World w;
    Body* gun = w.add(0, 0, 20, 10, 0);
    gun->m_code = WEAPON_CODE; // the weapons' events play back on weapons only
    gun->m_layer = 0;
    gun->m_arm = 97;
    w.step(1);
    Replayer* r = gun->m_replayer;
    // Two frames of 0.1 s: the first, shown for five game frames, carries a shot.
    r->record(0.1f, 0, 0, 0);
    r->record(0.1f, 0, 0, 0);
    r->record(0.1f, 0, 0, 0);
    r->m_events[0] = Replayer::EVENT_FIRE;
    gun->m_shot_timer = 0;
    gun->m_shots_left = 5;
    size_t before = w.world()->m_children.size();
    gun->replay_rewind();
    for (int i = 0; i < 12; ++i) {
        gun->m_shot_timer = 0; // always ready: only the recording decides
        w.step(1);
    }
    EXPECT_EQ(w.world()->m_children.size() - before, 1u);
    EXPECT_EQ(gun->m_shots_left, 4);
}

TEST(Replayer, AMotionRecordedInOneWorldPlaysBackInAnother) {
    std::string text;
    std::vector<Vec2> seen;
    {
        World w;
        w.wall(0, 100, 400, 20);
        Body* box = w.add(0, 0, 20, 20, 1);
        box->m_replayer->m_record = true;
        for (int i = 0; i < 40; ++i) {
            w.step(1);
            seen.push_back(box->position());
        }
        std::ostringstream out(std::ios::binary);
        ASSERT_TRUE(box->m_replayer->Ser(out));
        text = out.str();
    }
    World w;
    Body* box = w.add(300, -300, 20, 20, 1);
    box->m_layer = 0;
    std::istringstream in(text);
    ASSERT_TRUE(box->m_replayer->Deser(in));
    ASSERT_EQ(box->m_replayer->m_count, 40);
    w.step(1);
    box->replay_rewind();
    // Every game frame shows a recorded pose, in the recorded order, one frame per step give or take
    // the rounding of the clocks, and playback ends before the last frame.
    std::vector<Vec2> recorded;
    recorded.push_back(Vec2(0, 0));
    recorded.insert(recorded.end(), seen.begin(), seen.end());
    size_t at = 0;
    int steps = 0;
    for (; steps < 60 && box->is_replaying(); ++steps) {
        w.step(1);
        if (!box->is_replaying() && steps > 0) break;
        const Vec2 p = box->position();
        size_t k = at;
        while (k < recorded.size() &&
               !(std::fabs(recorded[k].x - p.x) < 1e-4f && std::fabs(recorded[k].y - p.y) < 1e-4f))
            ++k;
        ASSERT_LT(k, recorded.size()) << "step " << steps << " shows " << p.x << " " << p.y;
        EXPECT_LE(k, at + 2) << steps;
        at = k;
    }
    EXPECT_FALSE(box->is_replaying());
    EXPECT_GE(at, 35u);
    EXPECT_NEAR(steps, 39, 3);
}

} // namespace replayer_test
