// Weapon firing: what each kind launches, how fast and how spread, the recoil, the clip and reload, the
// barrels of fan weapons, the deafness of a shot near the camera, and a shot that breaks a crate.
#include "physics_world.h"

#include "physics/replayer.h"
#include "scene/sky.h"
#include "scene/sprite.h"
#include "scene/sx.h"
#include "scene/video_task.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace fire_test {

using physics_test::World;

namespace {

// A gun at the origin, at rest, ready to fire one shot.
Body* make_gun(World& w, int arm) {
    Body* gun = w.add(0, 0, 20, 10, 1);
    gun->m_arm = arm;
    gun->m_shot_timer = 0;
    gun->m_shots_left = 1;
    gun->m_ammoclip_size = 1;
    gun->m_recoil_time = 2;
    return gun;
}

// The bodies of the world layer made since the snapshot, in layer order.
std::vector<Body*> new_bodies(World& w, const std::vector<Node*>& before) {
    std::vector<Body*> out;
    for (Node* n : w.world()->m_children)
        if (std::find(before.begin(), before.end(), n) == before.end()) out.push_back(as_body(n));
    return out;
}

std::vector<Node*> snapshot(World& w) {
    return std::vector<Node*>(w.world()->m_children.begin(), w.world()->m_children.end());
}

struct KindCase {
    int arm;
    int projectiles;
    float speed;  // K
    float spread; // 0: exact speed along the shot
    int meta;
    bool recoil;
};

const KindCase KINDS[] = {
    {96, 1, 300, 0.1f, 4, false},
    {97, 1, 2000, 0, 0x804, false},
    {98, 1, 2000, 0, 0x804, false},
    {99, 0, 0, 0, 0, false},
    {100, 1, 1500, 0, 4, true},
    {101, 1, 0, 0, 0x2000000, false},
    {102, 0, 0, 0, 0, false},
    {103, 1, 0, 0, 0x2000000, false},
    {104, 1, 2000, 0.2f, 0x804, true},
    {105, 1, 50, 0, 4, false},
    {106, 1, 500, 0.15f, 8, false},
    {107, 1, 200, 0, 4, false},
    {108, 1, 2000, 0, 0x804, false},
    {109, 1, 2000, 0.2f, 0x804, true},
    {110, 1, 2000, 0, 0x804, false},
    {111, 1, 4000, 0.1f, 0x804, false},
    {112, 1, 300, 0.1f, 4, false},
    {113, 1, 300, 0.1f, 4, false},
    {114, 1, 2000, 0.35f, 0x804, false},
    {115, 1, 1000, 0.15f, 0x400404, false},
    {116, 1, 400, 0, 0x4000000, false},
};

} // namespace

TEST(WeaponFiring, EachKindLaunchesItsProjectile) {
    for (const KindCase& k : KINDS) {
        SCOPED_TRACE(k.arm);
        World w;
        g_barrel_index = 0;
        g_game_dt = 0.02f;
        Body* gun = make_gun(w, k.arm);
        gun->m_recoil_time = 1.5f;
        std::vector<Node*> before = snapshot(w);
        gun->fire(Vec2(1, 0), 0, 0);
        std::vector<Body*> shots = new_bodies(w, before);
        ASSERT_EQ(int(shots.size()), k.projectiles);
        // Every kind uses up its shot and starts the reload, even those that launch nothing.
        EXPECT_EQ(gun->m_shots_left, 0);
        EXPECT_FLOAT_EQ(gun->m_shot_timer, k.arm == 110 ? gun->m_recoil_time : 1.5f);
        if (k.arm == 110) {
            EXPECT_TRUE(gun->m_recoil_time >= 0.5f && gun->m_recoil_time <= 2);
        }
        if (shots.empty()) continue;
        Body* p = shots[0];
        EXPECT_EQ(p->m_meta, k.meta);
        EXPECT_FALSE(p->m_savable);
        EXPECT_EQ(p->m_owner.get(), gun);
        EXPECT_GT(p->m_mass, 0);
        Vec2 launch = p->position() - p->old_position();
        float speed = std::sqrt(launch.x * launch.x + launch.y * launch.y) / g_game_dt;
        if (k.spread == 0) {
            EXPECT_NEAR(speed, k.speed, k.speed * 1e-4f + 1e-3f);
            EXPECT_NEAR(launch.y, 0, 1e-4f);
        } else {
            // The first draw bends the shot and changes its speed by up to the spread.
            float most = k.speed * (1 + k.spread) * std::sqrt(1 + 2 * k.spread + 2 * k.spread * k.spread);
            EXPECT_LE(speed, most);
            EXPECT_GE(speed, k.speed * (1 - k.spread) * (1 - 2 * k.spread));
        }
        if (k.recoil) {
            EXPECT_NEAR(gun->m_force.x, -p->m_mass * k.speed / g_game_dt, std::fabs(gun->m_force.x) * 1e-4f);
        } else {
            EXPECT_EQ(gun->m_force.x, 0);
        }
        // Projectiles leave the firing body ahead of it.
        EXPECT_GT(p->position().x, 0);
    }
}

TEST(WeaponFiring, TheClipEmptiesThenTheWeaponReloads) {
    World w;
    Body* gun = make_gun(w, 97);
    gun->m_shots_left = 3;
    gun->m_recoil_time = 2;
    std::vector<Node*> before = snapshot(w);
    for (int shot = 0; shot < 3; ++shot) {
        gun->m_shot_timer = 0; // the status update runs the timer down
        gun->fire(Vec2(1, 0), 0, 0);
        EXPECT_FLOAT_EQ(gun->m_shot_timer, shot < 2 ? 0.1f : 2.0f);
    }
    EXPECT_EQ(new_bodies(w, before).size(), 3u);
    // Without a shot left, or before the timer ran out, nothing fires.
    gun->m_shot_timer = 0;
    gun->fire(Vec2(1, 0), 0, 0);
    gun->m_shots_left = 1;
    gun->m_shot_timer = 0.05f;
    gun->fire(Vec2(1, 0), 0, 0);
    EXPECT_EQ(new_bodies(w, before).size(), 3u);
}

TEST(WeaponFiring, FanBarrelsSpreadOverSixtyDegrees) {
    World w;
    g_barrel_index = 0;
    Body* gun = make_gun(w, 97);
    gun->m_extra_stvol = 2;
    gun->m_shots_left = 4;
    std::vector<Node*> before = snapshot(w);
    for (int i = 0; i < 4; ++i) {
        gun->m_shot_timer = 0;
        gun->fire(Vec2(1, 0), 0, 0);
    }
    std::vector<Body*> shots = new_bodies(w, before);
    ASSERT_EQ(shots.size(), 4u);
    const float expected[] = {-30, 0, 30, -30};
    for (int i = 0; i < 4; ++i) {
        Vec2 d = shots[i]->position() - shots[i]->old_position();
        EXPECT_NEAR(std::atan2(d.y, d.x) * 180 / 3.14159265f, expected[i], 1e-3f) << i;
    }
}

TEST(WeaponFiring, AShotNearTheCameraDeafens) {
    World w;
    Body* gun = make_gun(w, 99);
    const float muzzle = gun->mesh_radius() + 10;
    struct {
        float distance, added;
    } cases[] = {{6.25f, 1}, {1, 5}, {625, 0.01f}};
    for (auto c : cases) {
        gun->m_shot_timer = 0;
        gun->m_shots_left = 1;
        g_camera = Vec2(muzzle + c.distance, 0);
        float blast = g_blast_time, flash = g_flash;
        gun->fire(Vec2(1, 0), 0, 0);
        EXPECT_NEAR(g_blast_time - blast, c.added, 1e-3f) << c.distance;
        EXPECT_NEAR(g_flash - flash, c.added, 1e-3f) << c.distance;
    }
}

TEST(WeaponFiring, NoRecoilWhileTheGameStands) {
    World w;
    g_game_dt = 0;
    Body* gun = make_gun(w, 104);
    gun->fire(Vec2(1, 0), 0, 0);
    EXPECT_EQ(gun->m_force.x, 0);
    EXPECT_EQ(gun->m_force.y, 0);
    EXPECT_EQ(gun->m_shots_left, 0);
    g_game_dt = 0.02f;
}

TEST(WeaponFiring, ARecordingGunMarksTheFrameItFiredIn) {
    World w;
    Body* gun = make_gun(w, 97);
    gun->m_replayer->m_record = true;
    gun->m_replayer->record(0.02f, 0, 0, 0);
    gun->fire(Vec2(1, 0), 0, 0);
    EXPECT_EQ(gun->m_replayer->m_events.back(), Replayer::EVENT_FIRE);
}

TEST(WeaponFiring, AGunBreaksACrate) {
    World w;
    w.wall(0, 200, 2000, 20);
    Body* gun = make_gun(w, 108);
    gun->set_density(0); // held in place
    Body* crate = w.add(200, 0, 30, 30, 1);
    // Only a body with a picture takes damage.
    Sprite picture(0, 0, 0, 30, 30);
    crate->m_sprite = &picture;
    crate->set_max_health(5);
    int64_t crate_id = crate->m_iId;
    w.step(1);
    gun->m_shot_timer = 0;
    gun->m_shots_left = 1;
    gun->fire(Vec2(1, 0), 0, 0);
    bool broken = false;
    for (int i = 0; i < 30 && !broken; ++i) {
        w.step(1);
        Node* found = w.world()->find(crate_id);
        broken = !found || as_body(found)->health <= 0;
    }
    EXPECT_TRUE(broken);
    if (Node* left = w.world()->find(crate_id)) as_body(left)->m_sprite = nullptr;
}

} // namespace fire_test
