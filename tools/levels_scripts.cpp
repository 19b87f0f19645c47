// Part of tool_make_levels: the scripts' arena, a fixture level on which the tests stage a fight of the
// player against two grunts between two walls above a floor, and end it with the victory sequence. The
// player's spot (id 3101) and the grunts' spots (3102, 3103) are small static markers.
#include "level_generator.h"

#include "core/factory.h"
#include "core/node.h"
#include "physics/body.h"
#include "scene/level_keys.h"
#include "scene/sg.h"

#include <cstdio>
#include <filesystem>

namespace {

constexpr float SCRIPTS_ARENA_HALF_WIDTH = 500;
constexpr float SCRIPTS_ARENA_FLOOR_Y = 240;

bool write_scripts_arena(const std::filesystem::path& file) {
    sg_reset_level_defaults();
    SG sg;
    Node* world = new Node();
    world->set_id(2);
    sg.add_to_root(world);
    auto fixed = [&](int64_t id, float x, float y, float w, float h, const char* sprite, float sw, float sh,
                     int layer) {
        Body* body = new Body();
        body->set_shape(x, y, w, h, 0, 0, -1);
        body->m_spritename = sprite;
        body->m_scale_x = w / sw;
        body->m_scale_y = h / sh;
        body->m_ambient = 0.8f;
        body->m_meta = META_METAL;
        body->m_layer = layer;
        body->set_id(id);
        sg.add(body);
    };
    const float w = SCRIPTS_ARENA_HALF_WIDTH, floor = SCRIPTS_ARENA_FLOOR_Y;
    fixed(101, 0, floor, w * 2 + 200, 40, "rem_metall_03", 40, 18, 11);
    fixed(102, -w - 80, floor - 500, 40, 1040, "rem_metall_03", 40, 18, 11);
    fixed(103, w + 80, floor - 500, 40, 1040, "rem_metall_03", 40, 18, 11);
    // Where the player and the two grunts start: small, static and in no collision layer.
    fixed(3101, -250, 0, 6, 6, "empty", 2, 2, 0);
    fixed(3102, 200, -40, 6, 6, "empty", 2, 2, 0);
    fixed(3103, 320, 20, 6, 6, "empty", 2, 2, 0);
    LEVEL_ID = 96;
    DAY_TIME = 14;
    RENDER_SKY = true;
    ENV_EXTERNAL = false;
    LEVEL_HIGHT_X = w;
    LEVEL_HIGHT_Y = floor;
    LEVEL_LOW_X = -w;
    LEVEL_LOW_Y = -floor - 200;
    AMBIENT_LIGHT = 0.6f;
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    const bool ok = save_object(&sg, file.string());
    if (!ok) std::fprintf(stderr, "make_levels: can't write %s\n", file.string().c_str());
    sg_reset_level_defaults();
    if (ok) std::printf("%s\n", file.string().c_str());
    return ok;
}

const level_generator::FixtureWriter scripts_arena_writer("--scripts-arena", write_scripts_arena);

} // namespace
