// Whole scenes stepped headless: resting stacks, bounces, hanging chains, bullets and walls, the
// collision filter, the broad phase against the plain all-pairs loop, and repeatability.
#include "physics_world.h"

#include "core/config.h"

#include "physics/contact.h"
#include "scene/sg.h"
#include "scene/sky.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

namespace scene_test {
namespace {

std::atomic<bool> g_count_allocations{false};
std::atomic<int> g_allocations{0};

} // namespace
} // namespace scene_test

// The counting operators replace the global ones, so they stand outside the file's namespace. Kept out
// of line: inlined into a caller, the pairing of malloc and free is taken for a mismatch.
[[gnu::noinline]] void* operator new(std::size_t size) {
    if (scene_test::g_count_allocations) ++scene_test::g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (scene_test::g_count_allocations) ++scene_test::g_allocations;
    return std::malloc(size ? size : 1);
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace scene_test {

using physics_test::World;

namespace {

// A picture makes the body react to hits (wake, damage) as a drawn body does.
void give_picture(Body* b) {
    b->m_sprite = reinterpret_cast<Sprite*>(b);
}

void drop_picture(Body* b) {
    b->m_sprite = nullptr;
}

} // namespace

namespace {

// Ten free boxes stacked on a floor, each at its mesh height (a hair below its nominal size).
struct Stack {
    World world;
    std::vector<Body*> boxes;
    float h = 0;

    Stack() {
        world.wall(0, 520, 600, 40);
        for (int i = 0; i < 10; ++i) {
            boxes.push_back(world.add(0, 0, 40, 40, 1));
            h = boxes.back()->m_mesh->m_height;
            boxes.back()->position() = boxes.back()->old_position() = Vec2(0, 500 - h / 2 - h * i);
        }
    }
    float sink(int i) { return boxes[size_t(i)]->position().y - (500 - h / 2 - h * float(i)); }
};

} // namespace

TEST(SceneTest, StackOfTenBoxesRests) {
    Stack stack;
    stack.world.step(500); // ten seconds
    for (int i = 0; i < 10; ++i) {
        Body* b = stack.boxes[size_t(i)];
        EXPECT_NEAR(b->position().x, 0, 2) << i;
        EXPECT_GT(stack.sink(i), -0.5f) << i;
        EXPECT_LT(stack.sink(i), 4) << i;
        EXPECT_NEAR(std::remainder(b->angle(), 2 * float(M_PI)), 0, 0.02f) << i;
        EXPECT_TRUE(b->is_static()) << i; // come to rest, the boxes sleep
        // and asleep they stand still, not keeping the speed of their last move
        EXPECT_EQ(b->velocity().x, 0) << i;
        EXPECT_EQ(b->velocity().y, 0) << i;
        EXPECT_EQ(b->angular_velocity(), 0) << i;
    }
}

TEST(SceneTest, StackOfTenBoxesHoldsWhileAwake) {
    float drate = CORE_DRATE;
    CORE_DRATE = 0; // nothing ever falls asleep: the contacts alone carry the weight
    Stack stack;
    stack.world.step(250);
    std::vector<Vec2> half_time;
    for (Body* b : stack.boxes) half_time.push_back(b->position());
    stack.world.step(250);
    CORE_DRATE = drate;
    for (int i = 0; i < 10; ++i) {
        Body* b = stack.boxes[size_t(i)];
        EXPECT_FALSE(b->is_static()) << i;
        EXPECT_NEAR(b->position().x, 0, 3) << i;
        EXPECT_LT(stack.sink(i), 5) << i;
        // No creeping down: the second five seconds move no box by more than a trace.
        EXPECT_NEAR(b->position().y, half_time[size_t(i)].y, 0.5f) << i;
    }
}

// A pile laid out with hairline gaps falls as one: the bodies lying close are settled with the ones
// that touch, so the ground stops the whole pile in its first steps instead of one layer a step, each
// layer sinking a step's fall into the one below and falling asleep squeezed.
TEST(SceneTest, APyramidLaidWithHairlineGapsStandsWhereItWasBuilt) {
    World world;
    world.wall(0, 1000, 1200, 40);
    const int rows = 30;
    const float size = 20;
    std::vector<Body*> middle; // the box nearest the middle of each row
    for (int r = 0; r < rows; ++r) {
        int count = rows - r;
        Body* nearest = nullptr;
        for (int c = 0; c < count; ++c) {
            float x = (float(c) - float(count - 1) * 0.5f) * size * 1.05f;
            Body* b =
                world.add(x, 1000 - 20 - size * 0.5f - float(r) * size - 0.004f * float(r), size, size, 1);
            if (!nearest || std::fabs(x) < std::fabs(nearest->position().x)) nearest = b;
        }
        middle.push_back(nearest);
    }
    std::vector<float> start;
    for (Body* b : middle) start.push_back(b->position().y);
    world.step(150);
    for (int r = 0; r < rows; ++r) {
        Body* b = middle[size_t(r)];
        EXPECT_NEAR(b->position().y, start[size_t(r)], 0.5f) << "row " << r;
        EXPECT_NEAR(std::remainder(b->angle(), 2 * float(M_PI)), 0, 0.02f) << "row " << r;
        EXPECT_TRUE(b->is_static()) << "row " << r; // all of it come to rest
    }
}

TEST(SceneTest, ANewSceneStartsWithoutThePushesOfTheLast) {
    // The same stack built twice with the same seed gets the same ids: its first step must not lean
    // on what held the boxes of the first one.
    std::vector<uint32_t> first_step;
    std::vector<int64_t> ids;
    {
        Stack stack;
        stack.world.step();
        first_step = physics_test::state_bits();
        for (Body* b : stack.boxes) ids.push_back(b->m_iId);
        stack.world.step(5); // still awake, held up by their contacts
    }
    Stack again;
    for (size_t i = 0; i < ids.size(); ++i) ASSERT_EQ(again.boxes[i]->m_iId, ids[i]);
    again.world.step();
    EXPECT_EQ(physics_test::state_bits(), first_step);
}

TEST(SceneTest, TenSleepingBoxesHoldUntilWoken) {
    World world;
    world.wall(0, 520, 600, 40);
    std::vector<Body*> boxes;
    for (int i = 0; i < 10; ++i) {
        Body* b = world.add(0, 480 - 40.0f * i, 40, 40, 0); // placed asleep, as levels place crates
        b->m_fDensity2 = 1;
        boxes.push_back(b);
    }
    world.step(500);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(boxes[i]->position().x, 0) << i;
        EXPECT_EQ(boxes[i]->position().y, 480 - 40.0f * i) << i;
    }
    give_picture(boxes[9]);
    boxes[9]->on_hit(1000, nullptr, nullptr, 0); // a hard hit wakes the top box only
    drop_picture(boxes[9]);
    EXPECT_FALSE(boxes[9]->is_static());
    EXPECT_TRUE(boxes[8]->is_static());
    world.step(100);
    EXPECT_NEAR(boxes[9]->position().y, 480 - 40.0f * 9, 3);
}

TEST(SceneTest, BallBouncesToTheHeightItsRestitutionGives) {
    World world;
    Body* floor = world.wall(0, 500, 600, 40);
    // Ten corners put one straight below the centre: the ball lands on a single point.
    Body* ball = world.add(0, 280, 20, 20, 1, 10);
    floor->m_fCoR = ball->m_fCoR = 0.8f;
    floor->post_load();
    ball->post_load();
    float drop = 480 - 10 - 280; // from the ball's lowest point to the floor's top
    float apex = 1e9f;
    bool bounced = false;
    for (int i = 0; i < 400; ++i) {
        world.step();
        if (ball->velocity().y < 0) bounced = true;
        if (bounced) apex = std::min(apex, ball->position().y);
        if (bounced && ball->velocity().y > 0) break;
    }
    ASSERT_TRUE(bounced);
    float rise = 480 - 10 - apex;
    EXPECT_NEAR(rise / drop, 0.8f * 0.8f, 0.05f);
    // Falling straight down it gains neither sideways speed nor spin.
    EXPECT_NEAR(ball->position().x, 0, 0.01f);
    EXPECT_NEAR(ball->angular_velocity(), 0, 0.01f);
}

TEST(SceneTest, ChainHangsAndSwingsWithinItsLength) {
    World world;
    Body* anchor = world.wall(0, 0, 10, 10);
    std::vector<Body*> links;
    Body* prev = anchor;
    for (int i = 0; i < 20; ++i) {
        Body* link = world.add(0, 10.0f * (i + 1), 6, 6, 1);
        link->m_layer = 0; // neighbours overlap at the joints; links do not collide
        world.join(prev, link, 0, 10, Vec2(), Vec2());
        links.push_back(link);
        prev = link;
    }
    links.back()->old_position().x -= 4; // a push sideways
    float worst = 0;
    float min_x = 0, max_x = 0;
    for (int f = 0; f < 250; ++f) {
        world.step();
        Body* a = anchor;
        for (Body* l : links) {
            Vec2 d = l->position() - a->position();
            float len = std::sqrt(d.x * d.x + d.y * d.y);
            worst = std::max(worst, std::fabs(len - 10) / 10);
            a = l;
        }
        min_x = std::min(min_x, links.back()->position().x);
        max_x = std::max(max_x, links.back()->position().x);
    }
    EXPECT_LT(worst, 0.05f);
    EXPECT_LT(min_x, -5);
    EXPECT_GT(max_x, 5);
    EXPECT_GT(links.back()->position().y, 150);
}

// The joint islands give the same world on one thread as on several, and the flat passes (islands of
// plain rods and ropes side by side) the same as every joint's own update: chains of rods, of ropes
// that go slack and taut, of turning joints with anchors off the centre, rods that wear out and break,
// rods that take only the first passes, a joint between two walls, a rod with its anchors off the
// centres, and stars of three rods on one body, whose angle the mean of three proposals may round.
TEST(SceneTest, ChainsStepTheSameOnOneThreadAsOnSeveralAndFlatAsJointByJoint) {
    auto run = [](int threads, bool flat) {
        World world;
        g_physics_world.m_workers.set_threads(threads);
        g_physics_world.m_flat_joints = flat;
        world.wall(0, 400, 2000, 40);
        // Over 256 joints: the islands are spread over the threads.
        for (int c = 0; c < 20; ++c) {
            float x = -300 + 30.0f * float(c);
            Body* prev = world.wall(x, 0, 8, 8);
            for (int l = 0; l < 20; ++l) {
                Body* link = world.add(x + 10.0f * float(l + 1), 0, 6, 6, 1);
                if (c % 4 != 3) link->m_layer = 0; // every fourth chain collides with the floor
                // Turned and turning, so that means of proposed angles round.
                link->angle() = 0.1f * float(l) + 0.013f * float(c);
                link->old_angle() = link->angle() - 0.002f * float(l % 3);
                link->reset_rotation();
                int type = c % 4 == 1 ? Joint::ROPE : (c % 4 == 2 ? Joint::FACE : 0);
                Vec2 shift = type == Joint::FACE || c % 7 == 5 ? Vec2(3, 1) : Vec2();
                float length = type == Joint::ROPE ? (c % 8 == 5 ? 12.0f : 10.5f) : 10;
                Joint* j = world.join(prev, link, type, length, shift, shift * -1.0f);
                if (c % 5 == 4 && l == 10) j->m_life = 0.5f;
                if (c % 6 == 5 && l % 3 == 0) j->m_necess = l % 2;
                if (c % 8 >= 5 && c % 8 != 6 && l % 5 == 4)
                    world.join(link, world.add(x, 10.0f * float(l), 4, 4, 2), 0, 7, {}, {});
                prev = link;
            }
        }
        world.join(world.wall(900, 0, 8, 8), world.wall(920, 0, 8, 8), 0, 10, {}, {});
        std::vector<uint32_t> bits;
        for (int k = 0; k < 4; ++k) {
            world.step(15);
            auto now = physics_test::state_bits();
            bits.insert(bits.end(), now.begin(), now.end());
            bits.push_back(uint32_t(g_physics_joint_count));
            bits.push_back(uint32_t(g_physics_stats.joint_updates));
        }
        g_physics_world.m_workers.set_threads(WorkerPool::default_threads());
        g_physics_world.m_flat_joints = true;
        return bits;
    };
    std::vector<uint32_t> one = run(1, false);
    EXPECT_EQ(run(1, true), one) << "flat";
    for (int threads : {2, 4}) EXPECT_EQ(run(threads, true), one) << threads << " threads";
}

// Groups of steady chains of rods take their passes after the first overlapped, a few rows apart, four
// or eight islands side by side, and step exactly as every joint's own update: chains of unequal
// lengths (no joint in some lanes of the last rows) and of unequal links, a chain hung from a rod
// between two walls (a joint that changes nothing), a last group of three, and, in groups that keep to
// one pass after another, a chain whose rods are kept by the far link and one whose rods take only the
// first passes.
TEST(SceneTest, SteadyChainsStepTheSameOverlappedAsJointByJoint) {
    auto run = [](bool flat, bool wide) {
        World world;
        g_physics_world.m_flat_joints = flat;
        g_physics_world.m_wide_lanes = wide;
        for (int c = 0; c < 51; ++c) {
            float x = -750 + 30.0f * float(c);
            Body* top = c == 5 ? world.wall(x, -20, 8, 8) : nullptr;
            std::vector<Body*> chain{world.wall(x, 0, 8, 8)};
            if (top) world.join(top, chain[0], 0, 20, {}, {});
            int links = 20 - (c * 7) % 15;
            for (int l = 0; l < links; ++l) {
                chain.push_back(world.add(x + 10.0f * float(l + 1), 0, 6, 6, 1 + float((c + l) % 3)));
                chain.back()->m_layer = 0;
            }
            for (size_t l = 1; l < chain.size(); ++l) {
                Joint* j = c == 25 ? world.join(chain[l], chain[l - 1], 0, 10, {}, {})
                                   : world.join(chain[l - 1], chain[l], 0, 10, {}, {});
                if (c == 37) j->m_necess = 10;
            }
        }
        std::vector<uint32_t> bits;
        for (int k = 0; k < 4; ++k) {
            world.step(15);
            auto now = physics_test::state_bits();
            bits.insert(bits.end(), now.begin(), now.end());
            bits.push_back(uint32_t(g_physics_stats.joint_updates));
        }
        g_physics_world.m_flat_joints = true;
        g_physics_world.m_wide_lanes = PhysicsWorld::wide_lanes_available();
        return bits;
    };
    std::vector<uint32_t> one = run(false, false);
    EXPECT_EQ(run(true, true), one) << "eight wide where the processor has it";
    EXPECT_EQ(run(true, false), one) << "four wide";
}

// The joint islands are kept from step to step while the joints, their bodies and the buffers stay the
// same; whatever changes between two steps (a joint dropped or added, a joint's body changed, a body
// disabled, given a host or taken off it) makes them again, so the world steps exactly as one whose
// islands are made anew every step.
TEST(SceneTest, ChainsChangedBetweenStepsStepAsIfTheirIslandsWereMadeAnew) {
    auto run = [](bool keep) {
        World world;
        std::vector<std::vector<Body*>> chains;
        for (int c = 0; c < 16; ++c) {
            float x = -240 + 30.0f * float(c);
            Body* prev = world.wall(x, 0, 8, 8);
            chains.emplace_back();
            for (int l = 0; l < 20; ++l) {
                Body* link = world.add(x + 10.0f * float(l + 1), 0, 6, 6, 1);
                link->m_layer = 0;
                world.join(prev, link, c % 3 == 1 ? Joint::ROPE : 0, 10, Vec2(), Vec2());
                chains.back().push_back(link);
                prev = link;
            }
        }
        std::vector<uint32_t> bits;
        for (int f = 0; f < 16; ++f) {
            switch (f) {
            case 2: // a link lets go of the next
                chains[0][5]->drop_joint(chains[0][5]->m_joints.back());
                break;
            case 4: // two chains tied at their ends become one island
                world.join(chains[1].back(), chains[2].back(), 0, 12, Vec2(), Vec2());
                break;
            case 6: // a joint takes another body
                chains[3][7]->m_joints.back()->m_b.set(chains[4][7]);
                break;
            case 8:
                chains[5][3]->disable();
                break;
            case 10: // a link rides on a link of another chain
                chains[6][9]->m_host.set(chains[7][2]);
                break;
            case 12:
                chains[6][9]->m_host.set(nullptr);
                break;
            }
            if (!keep) g_physics_world.m_islands.kept = false;
            world.step();
            auto now = physics_test::state_bits();
            bits.insert(bits.end(), now.begin(), now.end());
        }
        return bits;
    };
    EXPECT_EQ(run(true), run(false));
}

// A shot fired so close to a thin wall that its first step crosses it is put on the wall's far face,
// strikes it once there, and (the wall being hard and the shot fast) flies on beyond it at half speed.
// Its previous place is left where it was, so the speed it keeps is that of the shortened move: from
// 270 to the far face at 302 is 1600 units per second, halved to 800.
TEST(SceneTest, AShotAcrossAThinWallStrikesItOnceAndFliesOnAtHalfSpeed) {
    World world;
    Body* wall = world.wall(300, 0, 4, 400);
    ASSERT_NE(wall->m_meta & 0x5, 0);               // a hard body
    Body* bullet = world.add(270, 0, 7, 7, 200, 1); // a point, as the guns fire them
    bullet->m_meta |= META_PROJECTILE;
    bullet->old_position() = Vec2(210, 0); // 3000 units per second: 60 a step, right across the wall
    int impacts = 0;
    float speed_after = 0;
    for (int i = 0; i < 20; ++i) {
        world.step();
        ASSERT_TRUE(bullet->is_active()) << i;
        if (bullet->m_contact_strength != 0) ++impacts;
        if (i == 2) speed_after = bullet->velocity().x;
    }
    EXPECT_EQ(impacts, 1);
    EXPECT_GT(bullet->position().x, wall->position().x + 2);
    EXPECT_NEAR(speed_after, 800, 5);
}

TEST(SceneTest, APathRightThroughAWallEndsWhereItLeavesTheNearestWall) {
    World world;
    world.wall(300, 0, 4, 400);
    world.wall(320, 0, 4, 400);
    world.wall(340, 0, 40, 4); // entered and not left: no obstacle
    Body* bullet = world.add(250, 0, 7, 7, 200, 1);
    world.step(); // the buffer
    for (float end : {310.0f, 330.0f}) {
        Vec2 to(end, 0);
        cast_ray(bullet, Vec2(250, 0), to);
        EXPECT_NEAR(to.x, 302, 0.01f) << end; // the far face of the first wall
        EXPECT_EQ(to.y, 0);
    }
    Vec2 short_of(299, 0);
    cast_ray(bullet, Vec2(250, 0), short_of);
    EXPECT_EQ(short_of.x, 299);
}

TEST(SceneTest, SweptTestStopsAnOrdinaryBodyAtAThinWall) {
    World world;
    Body* wall = world.wall(300, 0, 4, 400);
    // 20 units a step: less than twice its radius, so no ray is cast; the swept test finds the wall.
    Body* box = world.add(0, 0, 20, 20, 1);
    box->old_position() = Vec2(-20, 0);
    bool struck = false;
    for (int i = 0; i < 30; ++i) {
        world.step();
        struck = struck || box->m_contact_strength != 0;
    }
    EXPECT_TRUE(struck);
    EXPECT_LT(box->position().x, wall->position().x);
    EXPECT_LT(box->velocity().x, 0); // it bounced back
}

// The settling stage only takes out what approach speed the first pass over the pairs left: a body
// sliding with friction and a single-point bounce are resolved by that pass alone.
TEST(SceneTest, SettlingLeavesASlideAndASinglePointBounceAsTheyAre) {
    auto run = [](bool settle, bool slide) {
        World world;
        g_physics_world.m_settle = settle;
        world.wall(0, 500, 1000, 40);
        Body* b;
        if (slide) {
            b = world.add(0, 0, 40, 40, 1);
            b->position() = Vec2(0, 480 - b->m_mesh->m_height / 2);
            b->old_position() = b->position() - Vec2(300 * 0.02f, 0);
        } else {
            b = world.add(0, 280, 20, 20, 1, 10); // lands on one corner
        }
        std::vector<Vec2> path;
        for (int i = 0; i < 60; ++i) {
            world.step();
            path.push_back(b->position());
        }
        g_physics_world.m_settle = true;
        return path;
    };
    for (bool slide : {true, false}) {
        std::vector<Vec2> with = run(true, slide), without = run(false, slide);
        for (size_t i = 0; i < with.size(); ++i) {
            EXPECT_NEAR(with[i].x, without[i].x, 0.01f) << (slide ? "slide " : "bounce ") << i;
            EXPECT_NEAR(with[i].y, without[i].y, 0.01f) << (slide ? "slide " : "bounce ") << i;
        }
    }
}

// A sixteen-sided body slid along the floor on its flat face slides: friction leans it onto its leading
// end, which is then the deeper one and is taken first, so it stays level and does not roll, the same
// whichever way it goes.
TEST(SceneTest, ASixteenSidedBodySlidEitherWayDoesNotRoll) {
    struct Slide {
        float x, worst, last;
    };
    auto slide = [](float speed) {
        World world;
        world.wall(0, 500, 4000, 40);
        Body* b = world.add(0, 0, 40, 40, 1, 16);
        float lowest = 0;
        for (const Vec2& v : b->m_mesh->m_vertices) lowest = std::max(lowest, v.y);
        b->position() = Vec2(0, 480 - lowest);
        b->old_position() = b->position() - Vec2(speed * 0.02f, 0);
        float worst = 0;
        for (int i = 0; i < 150; ++i) {
            world.step();
            worst = std::max(worst, std::fabs(b->angular_velocity()));
        }
        EXPECT_NEAR(b->position().y, 480 - lowest, 2) << speed;
        EXPECT_NEAR(std::remainder(b->angle(), 2 * float(M_PI)), 0, 0.05f) << speed; // still on its face
        return Slide{b->position().x, worst, b->angular_velocity()};
    };
    for (float speed : {100.0f, 200.0f, 400.0f}) {
        Slide right = slide(speed), left = slide(-speed);
        EXPECT_GT(right.x, speed * 0.5f) << speed; // it did slide
        EXPECT_NEAR(right.x, -left.x, 1) << speed; // as far either way
        EXPECT_LT(right.worst, 0.3f) << speed;
        EXPECT_LT(left.worst, 0.3f) << speed;
        EXPECT_LT(std::fabs(right.last), 0.15f) << speed;
        EXPECT_LT(std::fabs(left.last), 0.15f) << speed;
    }
}

TEST(SceneTest, CollisionFilterRules) {
    World world;
    auto pair = [&](float dx) {
        Body* a = world.add(0, 0, 10, 10, 1);
        Body* b = world.add(dx, 0, 10, 10, 1);
        return std::make_pair(a, b);
    };
    struct Case {
        const char* name;
        void (*setup)(Body* a, Body* b, World& w);
        float dx;
        bool accepted;
    } cases[] = {
        {"touching", [](Body*, Body*, World&) {}, 8, true},
        {"far apart", [](Body*, Body*, World&) {}, 40, false},
        {"both items", [](Body* a, Body* b, World&) { a->m_meta |= META_ITEM, b->m_meta |= META_ITEM; }, 8,
         false},
        {"both static", [](Body* a, Body* b, World&) { a->set_density(0), b->set_density(0); }, 8, false},
        {"no common layer", [](Body* a, Body* b, World&) { a->m_layer = 1, b->m_layer = 2; }, 8, false},
        {"owner", [](Body* a, Body* b, World&) { a->m_owner.set(b); }, 8, false},
        {"owned", [](Body* a, Body* b, World&) { b->m_owner.set(a); }, 8, false},
        {"same owner",
         [](Body* a, Body* b, World& w) {
             Body* o = w.add(500, 0, 5, 5, 1);
             a->m_owner.set(o);
             b->m_owner.set(o);
         },
         8, false},
        {"owner's owner",
         [](Body* a, Body* b, World& w) {
             Body* o = w.add(500, 0, 5, 5, 1);
             a->m_owner.set(o);
             o->m_owner.set(b);
         },
         8, false},
        {"released for long",
         [](Body* a, Body* b, World&) {
             a->m_owner.set(b);
             a->m_desowning_time = 3;
             a->m_desowning_left = 1.5f;
         },
         8, true},
        {"joined A to B", [](Body* a, Body* b, World& w) { w.join(a, b, 0, 10, Vec2(), Vec2()); }, 8, false},
        {"joined B to A", [](Body* a, Body* b, World& w) { w.join(b, a, 0, 10, Vec2(), Vec2()); }, 8, false},
    };
    for (const Case& k : cases) {
        auto [a, b] = pair(k.dx);
        k.setup(a, b, world);
        uint32_t before = g_collision_pairs;
        EXPECT_EQ(a->collision_filter(b, 0.02f), k.accepted) << k.name;
        if (k.accepted) {
            EXPECT_EQ(g_collision_pairs, before + 1) << k.name;
        }
    }
}

TEST(SceneTest, ContactStaysOffTheHeap) {
    World world;
    Body* a = world.add(0, 0, 10, 10, 1);
    Body* b = world.add(8, 0, 10, 10, 1);
    world.step(); // buffers and velocities
    g_allocations = 0;
    g_count_allocations = true;
    bool hit = b->collide(a, 0.02f);
    g_count_allocations = false;
    EXPECT_TRUE(hit);
    EXPECT_EQ(g_allocations, 0);
}

TEST(SceneTest, AwakeCountStaysRightThroughSleepAndWake) {
    World world;
    world.wall(0, 520, 600, 40);
    Body* box = world.add(0, 480, 40, 40, 1);
    give_picture(box);
    box->set_density(0); // asleep, as the sleep test leaves a body
    box->m_fDensity2 = 1;
    box->on_hit(1000, nullptr, nullptr, 0); // a hard hit wakes it and counts it
    EXPECT_FALSE(box->is_static());
    EXPECT_EQ(g_awake_count, 1);
    world.step(100); // it settles and falls asleep again
    EXPECT_TRUE(box->is_static());
    EXPECT_EQ(g_awake_count, 0);
    EXPECT_FALSE(box->m_awake_counted);
    box->wake(true); // woken by other means: not counted
    drop_picture(box);
    world.world()->remove(box);
    delete box;
    EXPECT_EQ(g_awake_count, 0);
}

namespace {

// Boxes raining onto a floor into a pile, some of them spinning: many overlapping contacts.
std::vector<uint32_t> run_pile(bool broad, int steps) {
    World world(7);
    g_physics_broad_phase = broad;
    world.wall(0, 600, 2000, 40);
    world.wall(-600, 300, 40, 600);
    world.wall(600, 300, 40, 600);
    for (int i = 0; i < 240; ++i) {
        float x = -500 + 1000.0f * ((i * 37) % 100) / 100;
        float y = 500 - 30.0f * (i / 12);
        Body* b = world.add(x, y, 16 + (i % 5) * 3, 14 + (i % 3) * 4, 1, (i % 7 == 0) ? 6 : -1);
        b->old_position() = b->position() - Vec2(float(i % 5) - 2, 0);
        b->old_angle() = b->angle() - 0.02f * float(i % 3);
    }
    // Shots across the pile: fast enough for the anti-tunnelling rays.
    for (int i = 0; i < 20; ++i) {
        Body* shot = world.add(-560, 100 + 20.0f * i, 7, 7, 200, 1);
        shot->old_position() = shot->position() - Vec2(40 + 3.0f * i, 0);
    }
    std::vector<uint32_t> bits;
    for (int s = 0; s < steps; ++s) {
        world.step();
        auto now = physics_test::state_bits();
        bits.insert(bits.end(), now.begin(), now.end());
    }
    g_physics_broad_phase = true;
    return bits;
}

// Where two runs' bits first part (their size when they never do), which names the first body to
// drift in a failure.
template <class Bits> size_t first_difference(const Bits& a, const Bits& b) {
    const auto at = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return size_t(at.first - a.begin());
}

} // namespace

TEST(SceneTest, BroadPhaseAndAllPairsAgreeBitForBit) {
    auto plain = run_pile(false, 150);
    auto broad = run_pile(true, 150);
    ASSERT_EQ(plain.size(), broad.size());
    EXPECT_EQ(first_difference(plain, broad), plain.size());
}

// The settling passes take four entries of a wave side by side; taken one at a time, in the same wave
// order, every pile comes out the same to the bit (a lane written back into the wrong body, or into a
// floor that several lanes share, shows at once).
TEST(SceneTest, FourWideSettlingAgreesWithOneEntryAtATime) {
    auto run = [](bool four_wide) {
        g_contact_settling.m_four_wide = four_wide;
        auto bits = run_pile(true, 150);
        g_contact_settling.m_four_wide = true;
        return bits;
    };
    auto single = run(false);
    auto four = run(true);
    ASSERT_EQ(single.size(), four.size());
    EXPECT_EQ(first_difference(single, four), single.size());
}

TEST(SceneTest, SameSeedAndStepsGiveTheSameState) {
    auto run = [](int seed) {
        World world(seed);
        g_wind = 50;
        world.wall(0, 400, 1000, 40);
        for (int i = 0; i < 30; ++i) {
            Body* b = world.add(-300 + 20.0f * i, 100 - 5.0f * i, 12, 12, 1);
            b->m_winded = 1000;
        }
        world.step(100);
        return physics_test::state_hash();
    };
    EXPECT_EQ(run(3), run(3));
    EXPECT_NE(run(3), run(4));
}

} // namespace scene_test
