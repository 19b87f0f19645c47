// Levels written to break the game: bodies that are their own masters, alone or in rings, and
// level numbers far past anything a level needs. Each is refused once with an error line, and the
// level then steps like any other.
#include "physics_world.h"

#include "../support/temp_game_dir.h"
#include "engine/engine_backend.h"
#include "physics/registration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace hostile_level_test {

namespace {

int count_of(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// A level with a floor and six falling boxes, saved as "Data/Levels/HOSTILE.seria" after `edit` has had
// its say on the saved master ids, and read back into the game's scene.
struct HostileLevel {
    HeadlessEngineScope engine; // draws the ids of the new bodies
    std::unique_ptr<SG> sg;
    PreTask pre;
    PhysicTask physics;

    template <class Edit> explicit HostileLevel(Edit edit) {
        sqrt_cash_create();
        register_physics_classes();
        g_physics_world.clear();
        sg = std::make_unique<SG>();
        Node* world = new Node();
        world->set_id(2);
        sg->add_to_root(world);
        add(0, 300, 800, 20, 0)->set_id(10);
        for (int i = 0; i < 6; ++i) add(float(i) * 40 - 100, 0, 20, 20, 1)->set_id(101 + i);
        edit(*sg);
        test_support::TempGameDir::write_file("Data/Levels/HOSTILE.seria", test_support::to_text(*sg));
        sg_reset_level_defaults();
        g_game_dt = g_prev_game_dt = 0.02f;
    }
    ~HostileLevel() { g_physics_world.clear(); }

    Body* add(float x, float y, float w, float h, float density) {
        Body* b = new Body();
        b->set_shape(x, y, w, h, density, 0, -1);
        sg->add(b, 0);
        return b;
    }
    Body* body(int64_t id) { return static_cast<Body*>(sg->find(id)); }
    void step(int frames) {
        for (int i = 0; i < frames; ++i) {
            pre.update();
            physics.update();
        }
    }
};

// Names `master` as the saved master of the body with id `of`.
void save_master(SG& sg, int64_t of, int64_t master) {
    *sg.find(of)->m_master.id_field() = master;
}

} // namespace

TEST(HostileLevel, ABodyThatIsItsOwnMasterIsRefusedOnceAndTheLevelSteps) {
    test_support::TempGameDir dir;
    HostileLevel level([](SG& sg) {
        save_master(sg, 101, 101); // its own master
        save_master(sg, 102, 103); // a ring of two
        save_master(sg, 103, 102);
        save_master(sg, 104, 105); // a ring of three
        save_master(sg, 105, 106);
        save_master(sg, 106, 104);
    });
    ASSERT_TRUE(sg_read_level("HOSTILE.seria"));
    const std::string errors = dir.errors();
    EXPECT_EQ(count_of(errors, "ERROR: "), 3) << errors;
    EXPECT_EQ(count_of(errors, "which leads back to it; m_master_id = 2 is used."), 3) << errors;
    for (int64_t id = 101; id <= 106; ++id) {
        Body* b = level.body(id);
        ASSERT_NE(b, nullptr) << id;
        Vec2 p(1, 1);
        b->local_to_world(p);
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << id;
    }
    // Each ring has one member put back under the world layer; the others keep what they named.
    EXPECT_EQ(level.body(101)->m_master.get(), level.sg->world());
    EXPECT_EQ(level.body(103)->m_master.get(), level.sg->world());
    EXPECT_EQ(level.body(102)->m_master.get(), level.body(103));
    EXPECT_EQ(level.body(106)->m_master.get(), level.sg->world());

    level.step(200);
    EXPECT_EQ(dir.errors(), "");
}

// However the links came to form a ring, a walk up them ends: the frames of a body, its spin and the
// joints' anchors.
TEST(HostileLevel, WalksUpMasterAndHostLinksEnd) {
    physics_test::World w;
    Body* a = w.add(0, 0, 20, 20, 1);
    Body* b = w.add(40, 0, 20, 20, 1);
    Body* c = w.add(80, 0, 20, 20, 1);
    a->m_master.set(b);
    b->m_host.set(c);
    c->m_master.set(a);
    Vec2 p(1, 2);
    a->local_to_world(p);
    float angle = 0.5f;
    a->local_to_world_angle(angle);
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(angle));
    EXPECT_TRUE(std::isfinite(a->total_spin()));
    w.join(a, c, 0, 30, Vec2(1, 0), Vec2(-1, 0));
    w.step(5);
    a->m_master.set(nullptr);
    b->m_host.set(nullptr);
    c->m_master.set(nullptr);
}

// Each level-environment number at a value far past any level (a world radius of 1e30, an arena side at
// -1e30, a beat of 0) is brought into its range with one error line, and the level steps without any
// number overflowing.
TEST(HostileLevel, LevelNumbersFarPastAnyLevelAreBroughtIntoRange) {
    struct Key {
        const char* name;
        float* value;
    } keys[] = {
        {"SIM_HEIGHT", &SIM_HEIGHT},     {"SIM_WIDTH", &SIM_WIDTH},
        {"DAY_TIME", &DAY_TIME},         {"CLOUDS_ATITUDE", &CLOUDS_ATITUDE},
        {"CLOUDS_SPRED", &CLOUDS_SPRED}, {"CLOUDS_ALPHA", &CLOUDS_ALPHA},
        {"WORLD_RADIUS", &WORLD_RADIUS}, {"LOW_ATITUDE", &LOW_ATITUDE},
        {"WIND_FORCE", &WIND_FORCE},     {"AMBIENT_LIGHT", &AMBIENT_LIGHT},
        {"DAY_SPEED", &DAY_SPEED},       {"CRITICAL_SHOCK", &CRITICAL_SHOCK},
        {"FAME_EFFECT", &FAME_EFFECT},   {"CROWD_REACT", &CROWD_REACT},
        {"hight_x", &LEVEL_HIGHT_X},     {"hight_y", &LEVEL_HIGHT_Y},
        {"low_x", &LEVEL_LOW_X},         {"low_y", &LEVEL_LOW_Y},
        {"CROWD_BPM", &CROWD_BPM},
    };
    for (const Key& key : keys) {
        for (float value : {1e30f, -1e30f}) {
            SCOPED_TRACE(std::string(key.name) + " = " + std::to_string(value));
            test_support::TempGameDir dir;
            HostileLevel level([&](SG&) {
                *key.value = value;
                ROUND_WORLD = USE_RECT = true;
            });
            ASSERT_TRUE(sg_read_level("HOSTILE.seria"));
            const std::string errors = dir.errors();
            EXPECT_EQ(count_of(errors, "ERROR: "), 1) << errors;
            EXPECT_EQ(count_of(errors, std::string("ERROR: level key ") + key.name + " = "), 1) << errors;
            EXPECT_LT(std::fabs(*key.value), 1e10f);
            level.step(20);
            for (int64_t id = 101; id <= 106; ++id) {
                Body* b = level.body(id);
                if (b) {
                    EXPECT_TRUE(std::isfinite(b->position().x) && std::isfinite(b->position().y)) << id;
                }
            }
            sg_reset_level_defaults();
        }
    }
}

// The ids a level is written with find the same nodes when it is read back, whatever the file named:
// a root with another id than 1 takes 1, and a ring dropped in one read is not met again in the next,
// so reading and writing again gives the same text.
TEST(HostileLevel, ALevelWithRingsAndSharedIdsReadsBackTheSame) {
    test_support::TempGameDir dir;
    SG sg;
    const std::string text = "{\nm_classname=SG\nm_root=7\n{\nm_classname=Node\nm_iId=2\nm_master_id=1\n"
                             "m_children=7\n{\nm_classname=Node\nm_iId=1\nm_master_id=2\nm_children=7\n"
                             "{\nm_classname=Node\nm_iId=2\nm_master_id=2\n}\n}\n}\n}\n";
    ASSERT_TRUE(test_support::from_text(sg, text));
    EXPECT_EQ(sg.root()->m_iId, 1);
    const std::string first = test_support::to_text(sg);
    const std::string errors = dir.errors();
    EXPECT_EQ(count_of(errors, "ERROR: SG: the root node has m_iId = 2; 1 is used."), 1) << errors;
    // The root names itself (as id 1), and so does the last node: both links are dropped. The last
    // node's holder does not stand in, as its id finds the root.
    EXPECT_EQ(count_of(errors, "which leads back to it; m_master_id = 0 is used."), 2) << errors;
    ASSERT_TRUE(test_support::from_text(sg, first));
    EXPECT_EQ(test_support::to_text(sg), first);
    EXPECT_EQ(dir.errors(), "");
}

// A body a world away (as a level may place one) steps with the others: finding its neighbours needs
// no number past what an integer holds.
TEST(HostileLevel, ABodyAWorldAwayStepsWithTheOthers) {
    physics_test::World w;
    w.wall(0, 100, 400, 20);
    for (int k = 0; k < 40; ++k) w.add(float(k % 8) * 45 - 180, float(k / 8) * 40 - 150, 12, 12, 1);
    // Far to the side and far up: neither falls out of the world in these steps. One far below is
    // stepped once before it is taken out as fallen.
    Body* aside = w.add(1e30f, 0, 20, 20, 1);
    Body* above = w.add(0, -1e30f, 20, 20, 1);
    w.add(0, 1e30f, 20, 20, 1);
    w.step(20);
    EXPECT_FALSE(std::isnan(aside->position().x));
    EXPECT_FALSE(std::isnan(above->position().y));
}

} // namespace hostile_level_test
