// The line-up arena, a fixture level written by the level tool (`tool_make_levels --line-up FILE`) on which
// the tests line the players and enemy pilots up around the centre marker (id 3001) and let them fight,
// between two walls above a slab.
#include "level_generator.h"

#include "scene/sg.h"

namespace {

constexpr float LINE_UP_HALF_WIDTH = 600;
constexpr float LINE_UP_FLOOR_Y = 260;

bool write_line_up_arena(const std::filesystem::path& file) {
    SG sg;
    level_generator::start_fixture(sg);
    auto fixed = [&](int64_t id, float x, float y, float w, float h, const char* sprite, float sw, float sh,
                     int layer) { level_generator::add_fixed(sg, id, x, y, w, h, sprite, sw, sh, layer); };
    level_generator::add_walled_slab(sg, LINE_UP_HALF_WIDTH, LINE_UP_FLOOR_Y, LINE_UP_FLOOR_Y - 500, 1040);
    // The centre marker the fighters stand around: small, static and not drawn over them.
    fixed(3001, 0, 0, 6, 6, "empty", 2, 2, 0);
    level_generator::set_fixture_keys(92, 15, LINE_UP_HALF_WIDTH, -LINE_UP_FLOOR_Y - 200, LINE_UP_FLOOR_Y);
    return level_generator::save_fixture(sg, file);
}

const level_generator::FixtureWriter line_up_writer("--line-up", write_line_up_arena);

} // namespace
