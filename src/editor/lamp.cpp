#include "editor/lamp.h"

#include "physics/body.h"
#include "physics/joint.h"
#include "scene/sg.h"

namespace {

// Both bodies are boxes centred on the point.
constexpr int BOX = -1;
constexpr int METAL = 0x4;

} // namespace

Body* make_lamp(Vec2 position) {
    // Without a world layer nothing would ever own or kill the two bodies: build nothing.
    if (!g_sg || !g_sg->world()) return nullptr;

    Body* post = new Body();
    post->set_shape(position.x, position.y, 40, 54, 0, 50, BOX);
    post->m_spritename = "whitestoik";
    post->m_meta = METAL;
    post->load();
    g_sg->add(post);

    Body* lamp = new Body();
    // The flame is built inside set_shape from these keys, so they go first.
    lamp->m_effect_type = 3;
    lamp->m_effect_y = -13;
    lamp->m_effect_value = 3;
    lamp->set_shape(position.x, position.y, 22, 22, 70, 0, BOX);
    lamp->m_spritename = "whitelamp_02";
    lamp->m_meta = METAL;
    lamp->load();
    g_sg->add(lamp);

    // Two drawn ropes from the post's top to the lamp's upper corners, correcting nothing, and the
    // slack hold that keeps the lamp within 30 of the post's top and draws the post's front.
    post->create_joint(post, lamp, 1, 30, 1, 0, 0, -27, 9, -7, 0, 0, 0.3f, 1, true, Joint::FOREVER, false,
                       nullptr, false);
    post->create_joint(post, lamp, 1, 30, 1, 0, 0, -27, -9, -7, 0, 0, 0.3f, 1, true, Joint::FOREVER, false,
                       nullptr, false);
    lamp->create_joint(lamp, post, 5, 30, 0, 1, 0, -6, 0, -27, 0, 0, 0, 5, true, Joint::FOREVER, false,
                       "whitestoik_front", false);
    return post;
}
