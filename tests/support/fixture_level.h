// The frame of the small fixture levels the tests write with the game's own classes, as the level tools
// write the shipped levels: a scene whose world node has id 2, and a daylit outdoor level saved to a file.
#pragma once

#include "core/factory.h"
#include "physics/body.h"
#include "scene/sg.h"

#include <string>

namespace test_support {

// The scene's world node (made after the level defaults are put back and the scene is made).
inline Node* fixture_world(SG& sg) {
    Node* world = new Node();
    world->set_id(2);
    sg.add_to_root(world);
    return world;
}

// A static box of the level drawn with a sprite of sprite_w x sprite_h pixels stretched over it; the caller
// adds it to the scene.
inline Body* fixture_block(float x, float y, float w, float h, const char* sprite, float sprite_w,
                           float sprite_h, float ambient, int64_t id) {
    Body* b = new Body();
    b->set_shape(x, y, w, h, 0, 0, -1);
    b->m_spritename = sprite;
    b->m_scale_x = w / sprite_w;
    b->m_scale_y = h / sprite_h;
    b->m_ambient = ambient;
    b->set_id(id);
    return b;
}

// Saves the scene as an outdoor level at two in the afternoon with the sky drawn, then puts the level
// defaults back; false when it cannot be written.
inline bool save_fixture_level(SG& sg, const std::string& path, int level_id) {
    LEVEL_ID = level_id;
    DAY_TIME = 14;
    RENDER_SKY = true;
    ENV_EXTERNAL = true;
    const bool ok = save_object(&sg, path);
    sg_reset_level_defaults();
    return ok;
}

} // namespace test_support
