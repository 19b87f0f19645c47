// Part of tool_make_levels (included by make_levels.cpp): the line-up arena, a fixture level on which the
// tests line the players and enemy pilots up around the centre marker (id 3001) and let them fight,
// between two walls above a slab.
#pragma once

constexpr float LINE_UP_HALF_WIDTH = 600;
constexpr float LINE_UP_FLOOR_Y = 260;

bool write_line_up_arena(const std::filesystem::path& file) {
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
        return body;
    };
    fixed(101, 0, LINE_UP_FLOOR_Y, LINE_UP_HALF_WIDTH * 2 + 200, 40, "rem_metall_03", 40, 18, 11);
    fixed(102, -LINE_UP_HALF_WIDTH - 80, LINE_UP_FLOOR_Y - 500, 40, 1040, "rem_metall_03", 40, 18, 11);
    fixed(103, LINE_UP_HALF_WIDTH + 80, LINE_UP_FLOOR_Y - 500, 40, 1040, "rem_metall_03", 40, 18, 11);
    // The centre marker the fighters stand around: small, static and not drawn over them.
    fixed(3001, 0, 0, 6, 6, "empty", 2, 2, 0);
    LEVEL_ID = 92;
    DAY_TIME = 15;
    RENDER_SKY = true;
    ENV_EXTERNAL = false;
    LEVEL_HIGHT_X = LINE_UP_HALF_WIDTH;
    LEVEL_HIGHT_Y = LINE_UP_FLOOR_Y;
    LEVEL_LOW_X = -LINE_UP_HALF_WIDTH;
    LEVEL_LOW_Y = -LINE_UP_FLOOR_Y - 200;
    AMBIENT_LIGHT = 0.6f;
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    const bool ok = save_object(&sg, file.string());
    if (!ok) std::fprintf(stderr, "make_levels: can't write %s\n", file.string().c_str());
    sg_reset_level_defaults();
    if (ok) std::printf("%s\n", file.string().c_str());
    return ok;
}
