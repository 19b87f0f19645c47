// A new game's machine: the hammer hull with its wheels, gripper, banner and items, the lamp of its
// player number, and nothing at all without a profile.
#include "scenario/create_player.h"

#include "../content/content_world.h"
#include "../support/fresh_level.h"

#include <gtest/gtest.h>

namespace create_player_test {

class CreatePlayerTest : public content_test::ContentTest {
  protected:
    // The colour of the lamp owned by the machine, or 0 without one.
    unsigned lamp_of(Node* machine) {
        for (Node* n : layer())
            if (Body* b = as_body(n);
                b && b != machine && b->m_owner.get() == machine && b->m_glowcolor != -1)
                return unsigned(b->m_glowcolor);
        return 0;
    }
    Profile* profile() {
        Profile* p = new Profile();
        p->m_name = "Ragnar";
        m_pm.set_slot(0, p);
        return p;
    }
    test_support::FreshLevel m_fresh;
};

TEST_F(CreatePlayerTest, AFreshMachineIsTheHammerHullBoundToItsProfile) {
    EXPECT_EQ(Create_player(Vec2(0, 0), nullptr, 199, 0, 0, nullptr, 1, 1, 1), nullptr);

    Profile* p = profile();
    PC* pc = Create_player(Vec2(100, 50), p, 199, 0, 0, nullptr, 1, 1, 1);
    ASSERT_TRUE(pc);
    EXPECT_EQ(p->m_pilot.get(), pc);
    EXPECT_EQ(pc->m_profile, p);
    EXPECT_EQ(pc->m_animationname, "copter_hammer");
    EXPECT_EQ(pc->m_belongs, 7);
    EXPECT_EQ(pc->m_meta, 66);
    EXPECT_TRUE(pc->m_ai);
    EXPECT_FALSE(pc->m_savable);
    EXPECT_EQ(pc->m_layer, 11);
    EXPECT_FLOAT_EQ(pc->m_ghost_time, 1000000);
    EXPECT_NEAR(pc->position().x, 100, 0.01f);
    EXPECT_NEAR(pc->position().y, 50, 0.01f);
    EXPECT_TRUE(std::find(world()->m_children.begin(), world()->m_children.end(), pc) !=
                world()->m_children.end());

    // Wheels and undercarriage, then the gripper's hub with four claws.
    int wheels = 0;
    for (Node* child : pc->m_children)
        if (Body* b = as_body(child); b && b->m_spritename.rfind("wheel_wood_", 0) == 0) ++wheels;
    EXPECT_EQ(wheels, 4);
    Body* hub = as_body(pc->m_zahvat.get());
    ASSERT_TRUE(hub);
    EXPECT_EQ(hub->m_children.size(), 4u);
    // The weapon item 199 is in hand.
    EXPECT_FALSE(pc->m_weapons.empty());
}

TEST_F(CreatePlayerTest, TheLampTakesThePlayersColourAndNumberZeroHangsNone) {
    struct Case {
        int number;
        bool lamp;
        unsigned colour; // 0: the lamp's own
    };
    const Case cases[] = {{0, false, 0},          {1, true, 0x960090ffu}, {2, true, 0x96ff6779u},
                          {3, true, 0x96209720u}, {4, true, 0x96ffcc00u}, {5, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        PC* pc = Create_player(Vec2(0, 0), profile(), 0, 0, 0, nullptr, 0, 0, c.number);
        ASSERT_TRUE(pc);
        const unsigned lamp = lamp_of(pc);
        EXPECT_EQ(lamp != 0, c.lamp);
        if (c.colour != 0) {
            EXPECT_EQ(lamp, c.colour);
        } else if (c.lamp) {
            for (unsigned player : {0x960090ffu, 0x96ff6779u, 0x96209720u, 0x96ffcc00u})
                EXPECT_NE(lamp, player);
        }
    }
}

} // namespace create_player_test
