// The creature, robot and plant prefabs: what their size sets, where their parts hang, the stage links
// the first red robot takes, the rag doll a breaking body leaves, and that every prefab holds together
// and moves without a NaN.
#include "content_world.h"

#include "actors/human.h"
#include "actors/polypod.h"
#include "content/creatures.h"
#include "content/hooks.h"
#include "core/mesh.h"
#include "core/stage.h"
#include "physics/hooks.h"
#include "scene/render_state.h"
#include "scene/sx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace creatures_test {

using content_test::ContentTest;

namespace {

// Infinity fails here as well as NaN, so a body flung out of all range is caught too.
bool finite(const Vec2& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// The bodies with that sprite, in the order given.
std::vector<Body*> with_sprite(const std::vector<Body*>& bodies, const std::string& sprite) {
    // The whole name has to match, unlike the prefix tests elsewhere. With no match the result is
    // empty, so callers check the size before they index it.
    std::vector<Body*> out;
    for (Body* b : bodies)
        if (b->m_spritename == sprite) out.push_back(b);
    return out;
}

} // namespace

// Adds to the content fixture a way to tell the bodies of one prefab from all that earlier builds
// left in the layer.
class CreaturesTest : public ContentTest {
  protected:
    // Runs the build and returns the bodies it put into the world layer.
    std::vector<Body*> build(const std::function<void()>& make) {
        // Has to be taken before the build runs. The result is in drawing order and leaves out
        // nodes that are not bodies, as well as bodies already gone again when the build returns.
        const std::vector<Node*> before = layer();
        make();
        return new_bodies(before);
    }
};

TEST_F(CreaturesTest, ASophitsSizeSetsItsTacticsScoreMarkerAndTailLegs) {
    struct Case {
        float size;
        int tactics;
        int score;
        float marker_scale;
        bool marker;
        int tail_segments_with_legs;
    };
    // The sizes sit on both sides of each step: the tactics change just above 0.4, the marker goes
    // out just above 0.6. The score is 250 times the size squared, cut to a whole number and held
    // within 20 and 150: 0.41 gives 42, 0.2 would give 10 and gets 20, 0.8 would give 160 and gets
    // 150. The marker scale is 1.33 times the size, held within 0.4 and 1.
    const Case cases[] = {
        {0.2f, 0x58, 20, 0.4f, true, 0},      {0.4f, 0x58, 40, 0.532f, true, 1},
        {0.41f, 0x5a, 42, 0.5453f, true, 1},  {0.6f, 0x5a, 90, 0.798f, true, 3},
        {0.61f, 0x5a, 93, 0.8113f, false, 3}, {0.8f, 0x5a, 150, 1.0f, false, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        Polypod* core = nullptr;
        const std::vector<Body*> made = build([&] { core = make_sophit({0, 0}, c.size, 1, 1, 1, 1); });
        ASSERT_TRUE(core);
        EXPECT_EQ(core->m_tactics, c.tactics);
        EXPECT_EQ(core->m_scores, c.score);
        EXPECT_NEAR(core->m_marker_scale, c.marker_scale, 1e-4f);
        EXPECT_EQ(core->m_marker, c.marker);
        EXPECT_NEAR(core->m_tembr, 1.55f - c.size, 1e-6f);
        const std::vector<Body*> tail = with_sprite(made, "sophit_tail_01");
        ASSERT_EQ(tail.size(), 4u);
        // A tail leg is a chain of four pieces: its first piece is jointed to a tail segment.
        int with_legs = 0;
        for (Body* segment : tail) {
            int legs = 0;
            // Only joints whose second body is a leg piece count, so each leg is seen once, at its
            // first piece.
            for (Joint* j : segment->m_joints)
                if (Body* b = as_body(j->m_b.get()); b && b->m_spritename == "sophit_leg_02") ++legs;
            // Legs come in pairs, so a segment with a single one is an error even if the total
            // below happens to fit.
            EXPECT_TRUE(legs == 0 || legs == 2);
            with_legs += legs > 0;
        }
        EXPECT_EQ(with_legs, c.tail_segments_with_legs);
        // Body, 4 tail segments, 2 x 3 jaw-leg pieces, 6 x 2 walking-leg pieces, 8 per tail pair.
        EXPECT_EQ(made.size(), 1u + 1 + 4 + 6 + 12 + 8 * size_t(c.tail_segments_with_legs));
    }
}

TEST_F(CreaturesTest, ARagDollFlingsItsPiecesAgainstThePushAndOnlyTorsoAndTrousersCollide) {
    // The zero push shows that the pieces get no motion of their own; the other has a different
    // sign on each axis, so a swapped or mirrored axis would fail.
    for (const Vec2 push : {Vec2(0, 0), Vec2(30, -50)}) {
        SCOPED_TRACE(push.x);
        Body* torso = nullptr;
        const std::vector<Body*> made = build([&] {
            torso = make_rag_doll({100, 50}, int(0xFF336699u), push, 1.0f);
        });
        ASSERT_TRUE(torso);
        // One head, two arms and two legs are counted at the end; the torso and the trousers make
        // up the seven.
        ASSERT_EQ(made.size(), 7u);
        for (Body* b : made) {
            const bool big = b == torso || b->m_spritename == "rag_pants";
            const bool limb = b->m_spritename == "rag_arm" || b->m_spritename == "rag_leg";
            SCOPED_TRACE(b->m_spritename);
            EXPECT_EQ(b->m_layer != 0, big) << "only torso and trousers collide";
            // The old position is taken minus the new one, the reverse of the motion. A push of
            // (30, -50) leaves the torso's old position off by (3, -5), so it sets off by (-3, 5);
            // an arm or a leg gets half of that.
            const Vec2 moved = b->old_position() - b->position();
            const float f = limb ? 0.05f : 0.1f;
            EXPECT_NEAR(moved.x, push.x * f, 1e-4f);
            EXPECT_NEAR(moved.y, push.y * f, 1e-4f);
            if (big) {
                EXPECT_EQ(b->m_coloring, int(0xFF336699u));
            }
        }
        EXPECT_EQ(with_sprite(made, "rag_head").size(), 1u);
        EXPECT_EQ(with_sprite(made, "rag_arm").size(), 2u);
        EXPECT_EQ(with_sprite(made, "rag_leg").size(), 2u);
    }
}

TEST_F(CreaturesTest, ABreakingBodyWithMeta0x20LeavesOneRagDollWhereItWas) {
    // Checked first, so that a missing hook fails here by name and not as a missing torso further
    // down.
    ASSERT_TRUE(g_builder_hooks.make_rag_doll) << "the content's registration installs the rag doll";
    Body* crate = m_world.add(40, -20, 20, 20, 1);
    crate->m_meta = 0x20;
    // The crate is already in the layer when the snapshot is taken, so it cannot be among the
    // bodies returned. After destroy() it is not read again; the position is compared with the
    // numbers it was added with.
    const std::vector<Body*> made = build([&] { crate->destroy(); });
    const std::vector<Body*> torsos = with_sprite(made, "rag_torso");
    ASSERT_EQ(torsos.size(), 1u);
    EXPECT_NEAR(torsos[0]->position().x, 40, 1e-3f);
    EXPECT_NEAR(torsos[0]->position().y, -20, 1e-3f);
    EXPECT_EQ(with_sprite(made, "rag_head").size(), 1u);
}

TEST_F(CreaturesTest, TheFirstRedRobotKeepsTheStageLinks) {
    Polypod* first = make_red_robot({0, 0}, 2, 1, 1, 1);
    ASSERT_TRUE(first);
    // The four links are globals of the stage. Their targets are remembered here to be compared
    // once a second robot exists.
    Node* left = LINK9.get();
    Node* right = LINK5.get();
    Node* arm = STAGE_OBJECT_C.get();
    Node* gun = LINK8.get();
    ASSERT_TRUE(left && right && arm && gun);
    EXPECT_EQ(as_body(gun)->m_spritename, "firegun_01");
    EXPECT_EQ(as_body(gun)->m_arm, 106);
    EXPECT_EQ(as_body(left)->position().x, -57);
    EXPECT_EQ(as_body(right)->position().x, 57);
    EXPECT_EQ(first->m_bonus_factor, 0.5f) << "thrown items hurt the console half";
    // The second robot finds the links taken and must leave them alone; otherwise they would lead
    // to the pieces of whichever robot was built last.
    ASSERT_TRUE(make_red_robot({300, 0}, 2, 1, 1, 1));
    EXPECT_EQ(LINK9.get(), left);
    EXPECT_EQ(LINK5.get(), right);
    EXPECT_EQ(STAGE_OBJECT_C.get(), arm);
    EXPECT_EQ(LINK8.get(), gun);
    STAGE::clear();
    EXPECT_FALSE(STAGE_OBJECT_C.get()) << "the gun arm's link goes with the stage";
}

TEST_F(CreaturesTest, ARedRobotOfScaleTwoDoublesItsPiecesButNotItsBoosterOffsetsOrCans) {
    std::vector<Body*> at_scale[2];
    Polypod* cores[2] = {};
    // Pass 0 builds at scale 1 and pass 1 at scale 2, 500 units apart. Positions are therefore
    // compared as offsets from each robot's own core.
    for (int i = 0; i < 2; ++i)
        at_scale[i] = build([&] { cores[i] = make_red_robot({0, float(i) * 500}, 2, float(i + 1), 1, 1); });
    ASSERT_TRUE(cores[0] && cores[1]);
    // The loop pairs the pieces by index, which holds only if both builds add the same number of
    // pieces in the same order.
    ASSERT_EQ(at_scale[0].size(), at_scale[1].size());
    EXPECT_FLOAT_EQ(cores[1]->m_mesh->m_width, 2 * cores[0]->m_mesh->m_width);
    for (size_t k = 0; k < at_scale[0].size(); ++k) {
        Body* one = at_scale[0][k];
        Body* two = at_scale[1][k];
        // The boosters are told by their animation, other pieces by their sprite, so the trace
        // shows both names.
        SCOPED_TRACE(one->m_spritename + one->m_animationname);
        const Vec2 offset_one = one->position() - cores[0]->position();
        const Vec2 offset_two = two->position() - cores[1]->position();
        // A can keeps both its size and its place; the other pieces double in width.
        if (one->m_spritename == "oilcan_01") {
            EXPECT_FLOAT_EQ(two->m_mesh->m_width, one->m_mesh->m_width);
            EXPECT_NEAR(offset_two.x, offset_one.x, 1e-3f);
            EXPECT_NEAR(offset_two.y, offset_one.y, 1e-3f);
        } else {
            EXPECT_NEAR(two->m_mesh->m_width, 2 * one->m_mesh->m_width, 1e-3f);
        }
        // A booster falls under the doubling above as well: its width grows while its offset
        // stays, with y at -15 from the core.
        if (one->m_animationname == "booster_red") {
            EXPECT_NEAR(offset_two.x, offset_one.x, 1e-3f);
            EXPECT_NEAR(offset_two.y, -15, 1e-3f);
        }
    }
    // The cans' joints keep their anchors.
    int cans = 0;
    for (Joint* j : cores[1]->m_joints)
        if (Body* b = as_body(j->m_b.get()); b && b->m_spritename == "oilcan_01") {
            EXPECT_EQ(j->m_shift_a.y, 24);
            ++cans;
        }
    // Makes sure that the loop met the cans at all; with no match the anchor check would pass
    // without testing anything.
    EXPECT_EQ(cans, 3);
}

TEST_F(CreaturesTest, WithSoundOffTheRobotsBoostersHoldNoSound) {
    // The expected level of -1 holds only without a sound system, so the test stops here if there
    // is one.
    ASSERT_FALSE(SX::instance()) << "the test world runs without sound";
    const std::vector<Body*> made = build([&] { make_red_robot({0, 0}, 2, 1, 1, 1); });
    const std::vector<Body*> boosters = [&] {
        std::vector<Body*> out;
        for (Body* b : made)
            if (b->m_animationname == "booster_red") out.push_back(b);
        return out;
    }();
    ASSERT_EQ(boosters.size(), 2u);
    for (Body* b : boosters) EXPECT_EQ(b->m_sound_level, -1.0f);
    Polypod* cyclon = make_cyclon_robot({0, 300}, 2, 1, 1);
    ASSERT_TRUE(cyclon);
    EXPECT_EQ(cyclon->m_sound_level, -1.0f);
}

TEST_F(CreaturesTest, TheCyclonRobotSwingsTwoRealBlades) {
    const std::vector<Body*> made = build([&] { make_cyclon_robot({0, 0}, 3, 1, 1); });
    int blades = 0;
    // The blades are weapons among plain bodies, so the cast picks them out whatever their sprite.
    for (Body* b : made)
        if (Weapon* w = dynamic_cast<Weapon*>(b)) {
            ++blades;
            EXPECT_EQ(w->m_itemcode, 245);
            // The one is widened before the shift, since shifting a 32-bit int by 47 places is
            // undefined.
            EXPECT_EQ(w->m_lockbit, uint64_t(1) << 47);
            ASSERT_TRUE(w->joineer1());
            EXPECT_EQ(w->joineer1()->m_spritename, "cyclon_arm");
            // Measured against a newly made Weapon, so the check follows the default value and
            // tests only the difference.
            EXPECT_FLOAT_EQ(w->m_sharpness, Weapon().m_sharpness + 1) << "a blade sharper by one";
        }
    EXPECT_EQ(blades, 2);
}

TEST_F(CreaturesTest, FuriesAndWormsBySize) {
    struct Case {
        const char* name;
        std::function<Polypod*()> make;
        float core_scale;
        int score;
        float marker_scale;
        float tembr;
    };
    // The sizes go past both ends of the range: the core's scale stays within 0.1 and 1, so fury 3
    // gets 1 and worm 0.05 gets 0.1. The worm's tembr still follows the size asked for: 1.5 - 0.05
    // = 1.45, where the held scale would give 1.4. A score of 0 in a row means the creature's
    // default.
    const Case cases[] = {
        {"fury 0.1",
         [] {
             return make_fury({0, 0}, 0.1f);
         },
         0.1f, 0, 0.25f, 1},
        {"fury 3",
         [] {
             return make_fury({0, 0}, 3);
         },
         1.0f, 0, 0.5f, 1},
        {"fury2 3",
         [] {
             return make_fury2({0, 0}, 3);
         },
         1.0f, 0, 0.5f, 1},
        {"fury3 0.1",
         [] {
             return make_fury3({0, 0}, 0.1f);
         },
         0.1f, 0, 0.25f, 1},
        {"worm 0.05",
         [] {
             return make_worm({0, 0}, 0.05f, 1, 1, nullptr);
         },
         0.1f, 10, 0.5f, 1.45f},
        {"worm 1",
         [] {
             return make_worm({0, 0}, 1, 1, 1, nullptr);
         },
         1.0f, 25, 0.75f, 0.5f},
        {"armoured worm 1",
         [] {
             return make_armored_worm({0, 0}, 1, 1, 1);
         },
         1.0f, 25, 0.75f, 0.35f},
    };
    const int creature_score = Polypod().m_scores; // furies keep the creature's own
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Polypod* core = nullptr;
        const std::vector<Body*> made = build([&] { core = c.make(); });
        ASSERT_TRUE(core);
        EXPECT_NEAR(core->m_scale_x, c.core_scale, 1e-6f);
        EXPECT_EQ(core->m_scores, c.score ? c.score : creature_score);
        EXPECT_NEAR(core->m_marker_scale, c.marker_scale, 1e-6f);
        EXPECT_NEAR(core->m_tembr, c.tembr, 1e-5f);
    }
    // The fury breathes fire with a loaded clip of 3 per unit of size.
    Polypod* fury = make_fury({0, 0}, 3);
    EXPECT_EQ(fury->m_arm, 106);
    // The clip goes by the size asked for and not by the core's scale, which stops at 1: 3 * 3 =
    // 9.
    EXPECT_EQ(fury->m_ammoclip_size, 9);
    EXPECT_EQ(fury->m_shots_left, 9);
    // The tail narrows to half the size and no further.
    for (bool armoured : {false, true}) {
        const std::vector<Body*> made = build([&] {
            if (armoured)
                make_armored_worm({0, 0}, 1, 1, 1);
            else
                make_worm({0, 0}, 1, 1, 1, nullptr);
        });
        std::vector<float> factors;
        // Takes the scales in drawing order, in which the end of the tail comes last.
        for (Body* b : made)
            if (b->m_spritename.rfind("worm_", 0) == 0) factors.push_back(b->m_scale_x);
        // Has to hold before the indices below count back from the end, since size() - 3 on a
        // shorter list would wrap around.
        ASSERT_EQ(factors.size(), armoured ? 9u : 8u);
        EXPECT_FLOAT_EQ(factors[factors.size() - 1], 0.5f);
        EXPECT_FLOAT_EQ(factors[factors.size() - 2], 0.5f);
        // The third piece from the end is the last one above the floor, which shows that the
        // narrowing is cut off at 0.5 and does not level out earlier.
        EXPECT_NEAR(factors[factors.size() - 3], armoured ? 0.82f : 0.62f, 1e-5f);
    }
}

TEST_F(CreaturesTest, PlantsShrinkSegmentBySegment) {
    // The scales of every segment after the root, in order.
    auto scales = [&](const std::vector<Body*>& made) {
        // Starts at 1 to leave out the root, so entry k belongs to body k + 1. An empty build
        // gives an empty list.
        std::vector<std::pair<float, float>> out;
        for (size_t i = 1; i < made.size(); ++i) out.push_back({made[i]->m_scale_x, made[i]->m_scale_y});
        return out;
    };
    const std::vector<Body*> fern = build([] { make_weed_fern(0, 0, 3); });
    // A root, three segments and a top. The size is asserted because the checks below index up to
    // the top.
    ASSERT_EQ(fern.size(), 5u);
    EXPECT_TRUE(fern[0]->is_static());
    EXPECT_NEAR(fern[0]->m_mesh->m_width, 20, 0.01f);
    const auto f = scales(fern);
    // Each step narrows the width by 0.9 and the height by 0.8, the top included: the third height
    // is 0.8^3 = 0.512, and the top has 0.9^4 = 0.6561 by 0.8^4 = 0.4096.
    EXPECT_NEAR(f[0].first, 0.9f, 1e-5f);
    EXPECT_NEAR(f[2].second, 0.512f, 1e-5f);
    EXPECT_NEAR(f[3].first, 0.6561f, 1e-5f);
    EXPECT_NEAR(f[3].second, 0.4096f, 1e-5f);
    EXPECT_EQ(fern[4]->m_spritename, "weed_fern_top_02");
    EXPECT_EQ(fern[4]->m_layer, 8);

    const auto g = scales(build([] { make_weed_green(0, 0, 1); }));
    ASSERT_EQ(g.size(), 2u);
    // The same factors from a smaller start, 0.555 by 0.5: the first step gives 0.4995 by 0.4, the
    // second 0.44955 by 0.32.
    EXPECT_NEAR(g[0].first, 0.4995f, 1e-5f);
    EXPECT_NEAR(g[0].second, 0.4f, 1e-5f);
    EXPECT_NEAR(g[1].first, 0.44955f, 1e-5f);
    EXPECT_NEAR(g[1].second, 0.32f, 1e-5f);

    // With no segments asked for, the fern and the green weed still get their top, while the
    // elfwood has nothing beyond its root.
    EXPECT_EQ(build([] { make_weed_fern(0, 0, 0); }).size(), 2u) << "root and top";
    EXPECT_EQ(build([] { make_weed_green(0, 0, 0); }).size(), 2u) << "root and top";
    EXPECT_EQ(build([] { make_weed_elfwood(0, 0, 0); }).size(), 1u) << "the root alone";
}

TEST_F(CreaturesTest, OnlyTheFirstElfwoodSegmentsLeavesAreHeldShort) {
    for (int seed = 1; seed <= 12; ++seed) {
        // The leaves vary with the random numbers. Fixed seeds keep each run the same, and twelve
        // of them give more kinds of leaf a chance to turn up.
        g_engine->random_seed(seed);
        const std::vector<Body*> made = build([] { make_weed_elfwood(0, 0, 2); });
        // The second stem wears the root's sprite too, so this finds both, in the order they stand
        // in the layer.
        const std::vector<Body*> stems = with_sprite(made, "weed_elfwood_root");
        ASSERT_EQ(stems.size(), 2u);
        EXPECT_NEAR(stems[0]->m_scale_x, 0.555f, 1e-5f);
        EXPECT_NEAR(stems[1]->m_scale_x, 0.444f, 1e-5f);
        EXPECT_NEAR(stems[1]->m_scale_y, 0.4f, 1e-5f);
        for (int k = 0; k < 2; ++k)
            for (Joint* j : stems[k]->m_joints) {
                Body* leaf = as_body(j->m_b.get());
                // The next stem shares the leaves' name prefix and hangs on the same kind of list,
                // so it has to be ruled out by identity.
                if (!leaf || leaf->m_spritename.rfind("weed_elfwood_", 0) != 0 || leaf == stems[1]) continue;
                if (j->m_type != 0) continue; // the tether
                // Half of each width together is the distance at which stem and leaf just meet
                // side by side. The joint's radius divided by it gives the factor: with widths of
                // 20 and 10 a radius of 14.25 is 0.95 of 15.
                const float half = stems[k]->m_mesh->m_width * 0.5f + leaf->m_mesh->m_width * 0.5f;
                const float factor = j->m_radius / half;
                if (k == 1) {
                    EXPECT_NEAR(factor, 1.0f, 1e-4f);
                    continue;
                }
                const std::string& s = leaf->m_spritename;
                // The factor depends on the leaf's picture; a name other than the first three
                // falls to 0.94.
                const float want = s == "weed_elfwood_1"   ? 0.95f
                                   : s == "weed_elfwood_2" ? 0.96f
                                   : s == "weed_elfwood_3" ? 0.92f
                                                           : 0.94f;
                EXPECT_NEAR(factor, want, 1e-4f) << s;
            }
    }
}

TEST_F(CreaturesTest, GarlandsOverFiftyUnits) {
    Body* left = m_world.add(0, 0, 10, 10, 0);
    Body* right = m_world.add(60, 0, 10, 10, 0);
    struct Case {
        int kind;
        size_t links;
        float spacing;
        const char* plain;
    };
    // The anchors lie at x = 5 and x = 55, a span of 50. Kind 0 fits seven links 7 apart, since 50
    // / 7 is just over 7; kinds 5 and 6 fit three at 13. Kinds 1 and 2 also stand 7 apart but have
    // only three.
    for (const Case& c : {Case{0, 7, 7, "chain_small"}, Case{5, 3, 13, "chain_large"},
                          Case{6, 3, 13, "chain_large"}, Case{1, 3, 7, ""}, Case{2, 3, 7, "lamp"}}) {
        SCOPED_TRACE(c.kind);
        std::vector<Body*> links = build([&] {
            EXPECT_TRUE(make_garland(left, {5, 0}, right, {-5, 0}, c.kind));
        });
        ASSERT_EQ(links.size(), c.links);
        // The build returns drawing order, which need not run from left to right. The index checks
        // and links.back() below rely on this sort.
        std::sort(links.begin(), links.end(),
                  [](Body* a, Body* b) { return a->position().x < b->position().x; });
        for (size_t i = 0; i < links.size(); ++i) {
            EXPECT_NEAR(links[i]->position().x, 5 + float(i) * c.spacing, 1e-4f);
            EXPECT_EQ(links[i]->m_layer, 0);
            if (c.kind == 0 || c.kind == 5) {
                EXPECT_EQ(links[i]->m_spritename, std::string(c.plain) + (i % 2 ? "2" : ""));
            }
        }
        // The last link keeps the end joint to the second body.
        bool end = false;
        // The end joint has the second body as its first member and the link as its second, so the
        // direction is checked along with the link.
        for (Joint* j : links.back()->m_joints) end |= j->m_a.get() == right && j->m_b.get() == links.back();
        EXPECT_TRUE(end);
        // Lamp i of n glows 40 (1 + i / n) and up to 20 more: brighter toward the far end.
        if (c.kind == 2) {
            for (size_t i = 0; i < links.size(); ++i) {
                // With three lamps the lower bounds are 40, 53.3 and 66.7. Both counts are made
                // floats first, as whole-number division would turn each share into 0.
                const float least = 40 * (1 + float(i) / float(links.size()));
                EXPECT_GE(links[i]->m_glow, least - 1e-3f) << i;
                EXPECT_LE(links[i]->m_glow, least + 20 + 1e-3f) << i;
                EXPECT_FLOAT_EQ(links[i]->m_glow_max, 1.25f * links[i]->m_glow);
            }
        }
    }
    EXPECT_FALSE(make_garland(nullptr, {0, 0}, right, {0, 0}, 0));
    EXPECT_FALSE(make_garland(left, {0, 0}, nullptr, {0, 0}, 0));
    // The kinds run from 0 to 6. One past either end has to fail before anything is put into the
    // layer.
    EXPECT_TRUE(build([&] { EXPECT_FALSE(make_garland(left, {0, 0}, right, {0, 0}, 7)); }).empty());
    EXPECT_TRUE(build([&] { EXPECT_FALSE(make_garland(left, {0, 0}, right, {0, 0}, -1)); }).empty());
    // Anchors 5 apart, closer than one link: nothing made, and no joint hangs on nothing.
    const size_t joints = right->m_joints.size() + left->m_joints.size();
    // The anchors are at x = 5 and x = 10, and a link of kind 0 needs 7. This still counts as
    // success, unlike a missing body or an unknown kind.
    EXPECT_TRUE(build([&] { EXPECT_TRUE(make_garland(left, {5, 0}, right, {-50, 0}, 0)); }).empty());
    // The garlands made above still hang on both bodies, so the count is compared with the one
    // before and not with zero.
    EXPECT_EQ(right->m_joints.size() + left->m_joints.size(), joints);
}

TEST_F(CreaturesTest, AFiguresTierDecidesItsTintAndFaction) {
    const std::set<uint32_t> faction3 = {0xFF435F33u, 0xFF84AF6Cu, 0xFFB0E693u, 0xFF85BC94u};
    // The tint and the scale are not the same for each figure, so twenty are made and each has to
    // fall within what is allowed.
    for (int i = 0; i < 20; ++i) {
        Human* h = make_human_figure({float(i) * 20, 0}, 0, 3);
        ASSERT_TRUE(h);
        EXPECT_EQ(h->m_belongs, 3);
        // The colour is stored as a signed int, in which these values are negative; the cast
        // compares the bits.
        EXPECT_TRUE(faction3.count(uint32_t(h->m_coloring)));
        EXPECT_GE(h->m_scale_x, 0.9f);
        EXPECT_LE(h->m_scale_x, 1.0f);
    }
    Human* fallback = make_human_figure({0, 100}, 0, 1);
    // Tier 1 gets a tint outside the set for tier 3, yet keeps its own number as faction.
    EXPECT_EQ(uint32_t(fallback->m_coloring), 0xFFFFFBEBu);
    EXPECT_EQ(fallback->m_belongs, 1);
    Human* plush = make_human_figure({0, 200}, 1, 2);
    EXPECT_EQ(plush->m_genre, 1);
    EXPECT_EQ(plush->m_animationname, "plush_idle1");
    Human* odd = make_human_figure({0, 300}, 5, 2);
    // An unknown genre becomes 0 and leaves the animation name empty, so a bad number still gives
    // a figure.
    EXPECT_EQ(odd->m_genre, 0);
    EXPECT_EQ(odd->m_animationname, "");
}

TEST_F(CreaturesTest, AFigureBuiltInTheEditorGoesUnderItsMasterNode) {
    Node* master = new Node();
    ASSERT_TRUE(sg_add(master, 0));
    static Node* s_master = nullptr;
    // The hook's lambda captures nothing, so it reaches the node through a static variable. The
    // fixture puts the hook table back at the end.
    s_master = master;
    g_placement_hooks.editor_master = [] { return s_master; };
    // The flag is a global and is put back by hand below, ahead of the ASSERT that could leave the
    // test early.
    const bool was_on = g_editor_on;
    g_editor_on = true;
    Human* placed = make_human_figure({0, 0}, 0, 0);
    g_editor_on = false;
    Human* plain = make_human_figure({0, 0}, 0, 0);
    g_editor_on = was_on;
    ASSERT_TRUE(placed && plain);
    EXPECT_EQ(placed->holder(), master);
    EXPECT_EQ(plain->holder(), world());
}

TEST_F(CreaturesTest, ACopterSawAtHalfScale) {
    Polypod* core = nullptr;
    const std::vector<Body*> made = build([&] {
        core = make_copter_saw({10, 20}, 2, 0.5f, 1, 0, 1, nullptr);
    });
    ASSERT_TRUE(core);
    EXPECT_EQ(core->m_scores, 10);
    // The core measures 19 by 24 at full scale; half of that is expected here.
    EXPECT_NEAR(core->m_mesh->m_width, 9.5f, 0.01f);
    EXPECT_NEAR(core->m_mesh->m_height, 12, 0.01f);
    const std::vector<Body*> blades = with_sprite(made, "copter_saw_blade");
    ASSERT_EQ(blades.size(), 1u);
    // A six-cornered blade: 17 across its corners.
    EXPECT_NEAR(std::max(blades[0]->m_mesh->m_width, blades[0]->m_mesh->m_height), 17, 0.01f);
    // The core stands at y = 20 and the blade hangs 9.5 below it, where larger y is further down.
    EXPECT_NEAR(blades[0]->position().y, 29.5f, 1e-4f);
    EXPECT_EQ(blades[0]->m_owner.get(), core);
}

TEST_F(CreaturesTest, EveryPrefabHoldsTogetherAndMovesWithoutNaN) {
    Body* post_a = m_world.add(-400, 300, 10, 40, 0);
    Body* post_b = m_world.add(-340, 300, 10, 40, 0);
    struct Case {
        const char* name;
        std::function<Body*()> make;
        bool owned; // every part's owner link leads to the core
    };
    const Case cases[] = {
        {"sophit",
         [] {
             return make_sophit({0, 0}, 0.7f, 1, 1, 1, 1);
         },
         true},
        {"rag doll",
         [] {
             return make_rag_doll({100, 0}, -1, {3, 4}, 1);
         },
         false},
        {"red robot",
         [] {
             return make_red_robot({200, 0}, 2, 1, 1, 1);
         },
         true},
        {"cyclon robot",
         [] {
             return make_cyclon_robot({400, 0}, 2, 1, 1);
         },
         true},
        {"fury",
         [] {
             return make_fury({0, 200}, 1);
         },
         true},
        {"fury2",
         [] {
             return make_fury2({50, 200}, 1);
         },
         true},
        {"fury3",
         [] {
             return make_fury3({100, 200}, 1);
         },
         true},
        {"worm",
         [] {
             return make_worm({150, 200}, 0.5f, 1, 1, nullptr);
         },
         true},
        {"armoured worm",
         [] {
             return make_armored_worm({250, 200}, 0.5f, 1, 1);
         },
         true},
        {"fern", [] { return make_weed_fern(-200, 0, 3); }, false},
        {"green weed", [] { return make_weed_green(-250, 0, 2); }, false},
        {"elfwood", [] { return make_weed_elfwood(-300, 0, 3); }, false},
        {"figure",
         [] {
             return make_human_figure({-100, 200}, 0, 0);
         },
         false},
        {"copter saw",
         [] {
             return make_copter_saw({-150, 200}, 2, 1, 1, 1, 1, nullptr);
         },
         true},
    };
    std::vector<Body*> all;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Body* core = nullptr;
        const std::vector<Body*> made = build([&] { core = c.make(); });
        ASSERT_TRUE(core);
        for (Body* b : made) {
            // Twins are left out of the run below as well, since they are not added to the list
            // either.
            if (b->m_fx_host_state == 1) continue; // an effect's twin
            if (c.owned) {
                EXPECT_EQ(b->m_owner.get(), core) << b->m_spritename << b->m_animationname;
            }
            // Only bodies that can move need a mass above zero.
            if (!b->is_fixed()) {
                EXPECT_GT(b->m_mass, 0.0f) << b->m_spritename;
            }
            all.push_back(b);
        }
    }
    // Covers each valid kind, all hung between the same two posts.
    for (int kind = 0; kind <= 6; ++kind) {
        const std::vector<Body*> links = build([&] { make_garland(post_a, {0, 10}, post_b, {0, 10}, kind); });
        all.insert(all.end(), links.begin(), links.end());
    }
    // Bodies may break and go during the run: they are followed by links.
    std::vector<Link> links(all.size());
    std::vector<Vec2> start;
    for (size_t i = 0; i < all.size(); ++i) {
        links[i].set(all[i]);
        // Kept at the same index as the body and its link, so all three lists can be read side by
        // side after the run.
        start.push_back(all[i]->position());
    }
    // From here on a pointer in the list may lead to a body that is gone. The list is used only
    // for its size, and bodies are reached through their links.
    m_world.step(120);
    int moved = 0, kept = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        Body* b = as_body(links[i].get());
        if (!b) continue;
        ++kept;
        EXPECT_TRUE(finite(b->position())) << b->m_spritename;
        moved += (b->position() - start[i]).length() > 0.01f;
    }
    // The check for NaN skips bodies that are gone, so it would prove little if most had vanished;
    // more than half must remain.
    EXPECT_GT(kept, int(all.size()) / 2);
    // A world that stood still would pass the check for NaN too, so at least one body must have
    // moved by more than 0.01.
    EXPECT_GT(moved, 0);
}

} // namespace creatures_test
