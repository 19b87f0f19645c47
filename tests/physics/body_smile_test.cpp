// A machine's emblem (its smile) is a body of the level beside it: it goes with the machine, and a level
// unloaded whole takes both away without a word.
#include "physics_world.h"

#include "../support/no_errors.h"
#include "../support/temp_game_dir.h"

#include "physics/scene_access.h"

#include <gtest/gtest.h>

namespace body_smile_test {

TEST(BodySmile, TheEmblemGoesWithItsMachineAndAnUnloadedLevelLogsNothing) {
    test_support::TempGameDir dir;
    {
        physics_test::World world;
        Body* machine = world.add(0, 0, 40, 30, 1);
        Body* smile = world.add(0, -30, 28, 24, 0);
        machine->m_smile.set(smile);
        Body* other = world.add(200, 0, 40, 30, 1);
        Body* other_smile = world.add(200, -30, 28, 24, 0);
        other->m_smile.set(other_smile);

        // A machine that leaves the level kills its emblem with it.
        const Link kept(smile);
        delete world.world()->remove(machine);
        ASSERT_NE(kept.get(), nullptr);
        EXPECT_EQ(kept.get()->m_active, -1);
        EXPECT_TRUE(test_support::no_error_line(dir.errors()));
    }
    // The level unloaded whole: the emblem's layer is going too, and nothing is refused.
    EXPECT_TRUE(test_support::no_error_line(dir.errors()));
}

} // namespace body_smile_test
