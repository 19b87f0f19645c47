#include "editor_world.h"

#include "app/app.h"
#include "app/assembly.h"
#include "editor/lamp.h"
#include "physics/joint.h"

#include <iterator>

namespace editor_test {
namespace {

std::vector<Joint*> joints_of(Node* n) {
    std::vector<Joint*> out;
    for (Joint* j : n->m_joints) out.push_back(j);
    return out;
}

} // namespace

TEST_F(EditorTest, TheLampHangsFromItsPostInTheWorldLayerWithAFlame) {
    Body* other = box(500, 500);
    ed().m_master.set(other); // the lamp ignores the master
    Body* post = make_lamp(Vec2(100, 200));
    ASSERT_NE(post, nullptr);
    std::vector<Node*> l = layer();
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[1], post);
    auto* lamp = dynamic_cast<Body*>(l[2]);
    ASSERT_NE(lamp, nullptr);

    EXPECT_EQ(post->m_spritename, "whitestoik");
    EXPECT_EQ(post->m_fDensity, 0);
    EXPECT_EQ(post->m_fDensity2, 50);
    EXPECT_EQ(post->m_meta, 0x4);
    EXPECT_EQ(lamp->m_spritename, "whitelamp_02");
    EXPECT_EQ(lamp->m_fDensity, 70);
    EXPECT_EQ(lamp->m_meta, 0x4);
    // The flame's light was made inside set_shape: the effect keys were in place before it.
    EXPECT_EQ(lamp->m_lighttype, 1);
    EXPECT_FLOAT_EQ(lamp->m_brightness, 9000);

    std::vector<Joint*> pj = joints_of(post);
    ASSERT_EQ(pj.size(), 2u);
    const float rope_b_x[] = {9, -9};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        Joint* j = pj[i];
        EXPECT_EQ(j->m_a.get(), post);
        EXPECT_EQ(j->m_b.get(), lamp);
        EXPECT_EQ(j->m_type, 1);
        EXPECT_EQ(j->m_strength, 0);
        EXPECT_EQ(j->m_fake, 1);
        EXPECT_FLOAT_EQ(j->m_renderable, 0.3f);
        EXPECT_EQ(j->m_necess, 1);
        EXPECT_FALSE(j->m_isoverlay);
        EXPECT_EQ(j->m_shift_a, Vec2(0, -27));
        EXPECT_EQ(j->m_shift_b, Vec2(rope_b_x[i], -7));
    }
    std::vector<Joint*> lj = joints_of(lamp);
    ASSERT_EQ(lj.size(), 1u);
    EXPECT_EQ(lj[0]->m_a.get(), lamp);
    EXPECT_EQ(lj[0]->m_b.get(), post);
    EXPECT_EQ(lj[0]->m_type, 5);
    EXPECT_EQ(lj[0]->m_radius, 30);
    EXPECT_EQ(lj[0]->m_necess, 5);
    EXPECT_TRUE(lj[0]->m_isoverlay);
    EXPECT_EQ(lj[0]->m_overlay_sprite, "whitestoik_front");

    // The lamp hangs within the hold's reach after a while.
    for (int i = 0; i < 100; ++i) frame();
    Vec2 top = post->position() + Vec2(0, -27);
    Vec2 anchor = lamp->position() + Vec2(0, -6);
    EXPECT_LT((anchor - top).length(), 40);
}

// An assembly file holds what its first object owns. The lamp leaves ownership alone, so a level
// designer who keeps a lamp as a file first gives both bodies to the post; then the pair, with the
// joints that name each other, goes out and comes back as one.
TEST_F(EditorTest, TheLampSavedAsAnAssemblyReloadsWithItsThreeJoints) {
    Body* post = make_lamp(Vec2(100, 200));
    ASSERT_NE(post, nullptr);
    auto* lamp = dynamic_cast<Body*>(layer().back());
    ASSERT_NE(lamp, nullptr);
    post->m_owner.set(post);
    lamp->m_owner.set(post);
    const std::string path = (m_dir.dir() / "lamp.seria").string();
    ASSERT_TRUE(save_assembly(post, path, true));
    // The saved parts leave with the assembly that carried them to the file: purged from the root, so
    // the reload cannot link to them.
    g_sg->root()->purge_dead();
    EXPECT_TRUE(layer().empty());

    std::vector<Node*> parts;
    APP::load_creature(path, &parts, nullptr);
    ASSERT_EQ(parts.size(), 2u);
    auto* post2 = dynamic_cast<Body*>(parts[0]);
    auto* lamp2 = dynamic_cast<Body*>(parts[1]);
    ASSERT_NE(post2, nullptr);
    ASSERT_NE(lamp2, nullptr);
    EXPECT_EQ(post2->m_spritename, "whitestoik");
    EXPECT_EQ(lamp2->m_spritename, "whitelamp_02");
    // Saved about the post: the pair comes back at the origin, the lamp on the post.
    EXPECT_EQ(post2->position(), Vec2(0, 0));
    EXPECT_EQ(lamp2->position(), Vec2(0, 0));
    // The flame is built again by the lamp's load from the saved keys.
    EXPECT_EQ(lamp2->m_effect_type, 3);
    EXPECT_FLOAT_EQ(lamp2->m_brightness, 9000);

    std::vector<Joint*> pj = joints_of(post2);
    ASSERT_EQ(pj.size(), 2u);
    for (Joint* j : pj) {
        EXPECT_EQ(j->m_a.get(), post2);
        EXPECT_EQ(j->m_b.get(), lamp2);
        EXPECT_EQ(j->m_type, 1);
    }
    EXPECT_EQ(pj[0]->m_shift_b, Vec2(9, -7));
    EXPECT_EQ(pj[1]->m_shift_b, Vec2(-9, -7));
    std::vector<Joint*> lj = joints_of(lamp2);
    ASSERT_EQ(lj.size(), 1u);
    EXPECT_EQ(lj[0]->m_a.get(), lamp2);
    EXPECT_EQ(lj[0]->m_b.get(), post2);
    EXPECT_EQ(lj[0]->m_type, 5);
    EXPECT_EQ(lj[0]->m_overlay_sprite, "whitestoik_front");

    // It hangs from its post as before.
    for (int i = 0; i < 100; ++i) frame();
    EXPECT_LT((lamp2->position() + Vec2(0, -6) - (post2->position() + Vec2(0, -27))).length(), 40);
}

TEST_F(EditorTest, WithoutAWorldLayerTheLampBuildsNothing) {
    SG* saved = g_sg;
    {
        SG empty; // a scene with no layer under its root
        EXPECT_EQ(make_lamp(Vec2(0, 0)), nullptr);
    }
    g_sg = saved;
    EXPECT_TRUE(layer().empty());
}

} // namespace editor_test
