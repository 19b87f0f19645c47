// The scripts' arena, a fixture level written by the level tool (`tool_make_levels --scripts-arena FILE`)
// on which the tests stage a fight of the player against two grunts between two walls above a floor, and
// end it with the victory sequence. The player's spot (id 3101) and the grunts' spots (3102, 3103) are
// small static markers.
#include "level_generator.h"

#include "scene/sg.h"

namespace {

constexpr float SCRIPTS_ARENA_HALF_WIDTH = 500;
constexpr float SCRIPTS_ARENA_FLOOR_Y = 240;

bool write_scripts_arena(const std::filesystem::path& file) {
    SG sg;
    level_generator::start_fixture(sg);
    auto fixed = [&](int64_t id, float x, float y, float w, float h, const char* sprite, float sw, float sh,
                     int layer) { level_generator::add_fixed(sg, id, x, y, w, h, sprite, sw, sh, layer); };
    const float w = SCRIPTS_ARENA_HALF_WIDTH, floor = SCRIPTS_ARENA_FLOOR_Y;
    level_generator::add_walled_slab(sg, w, floor, floor - 500, 1040);
    // Where the player and the two grunts start: small, static and in no collision layer.
    fixed(3101, -250, 0, 6, 6, "empty", 2, 2, 0);
    fixed(3102, 200, -40, 6, 6, "empty", 2, 2, 0);
    fixed(3103, 320, 20, 6, 6, "empty", 2, 2, 0);
    level_generator::set_fixture_keys(96, 14, w, -floor - 200, floor);
    return level_generator::save_fixture(sg, file);
}

const level_generator::FixtureWriter scripts_arena_writer("--scripts-arena", write_scripts_arena);

} // namespace
