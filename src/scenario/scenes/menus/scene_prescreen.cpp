#include "scenario/scene_interface.h"

#include <algorithm>

// The splash before the menu: on a white veil the studio logo, then the partner's logo with a caption,
// each fading in and out on one timer that runs up and down through the steps; a key cuts it short and
// everything left fades out before the menu loads. Its build opens joining: until the splash has shown
// no mouse may join.
namespace {

// The stage slots this scene keeps its memory in, named by what they hold.
// FLOAT1: the one timer, running up and down across the steps.
float& timer = FLOAT1;
// LINK12: the white veil.
Link& veil_link = LINK12;
// LINK7: the studio's logo.
Link& studio_logo = LINK7;
// LINK6: the second logo.
Link& second_logo = LINK6;
// LINK10: the caption's text box.
Link& caption_link = LINK10;

Body* piece(Link& link) {
    return as_body(link.get());
}

// Drawn over the post-processed picture, through the interface's pass, lit by itself, unseen at first.
void superlay(Body* body) {
    body->m_layer = 0;
    body->m_ambient = 1;
    body->m_opacity = 0;
    body->m_superlay = true;
    body->m_gui = true;
}

Body* add_box(float w, float h, const char* sprite) {
    Body* body = new Body();
    body->set_shape(0, 0, w, h, 0, 0, -1);
    superlay(body);
    body->m_spritename = sprite;
    if (!sg_add(body, 0)) {
        delete body;
        return nullptr;
    }
    body->load();
    return body;
}

void build() {
    const float w = float(LOGICAL_WIDTH) + 20, h = float(LOGICAL_HEIGHT) + 20;
    if (Body* veil = add_box(w, h, "whiteout")) {
        veil->m_scale_x = w / 64;
        veil->m_scale_y = h / 64;
        veil->load();
        veil_link.set(veil);
    }
    studio_logo.set(add_box(400, 200, "logo_studio"));
    second_logo.set(add_box(280, 317, "logo_partner"));

    Replica* caption = new Replica();
    caption->attach(nullptr, 0, dialog_text(dialog_lines::PRESCREEN, 0).c_str(), 999);
    caption->position() = caption->old_position() = Vec2(0, 238);
    caption->m_z = 1;
    superlay(caption);
    caption->load();
    if (sg_add(caption, 0))
        caption_link.set(caption);
    else
        delete caption;

    g_join_locked = false;
    LEVEL_INIT = true;
}

void set_opacity(Link& link, float value) {
    if (Body* b = piece(link)) b->m_opacity = value;
}

} // namespace

void scene_prescreen(Script_ID& record) {
    if (!LEVEL_INIT) build();
    if (g_key_enter || g_key_escape || g_key_space) record.m_step = 4;
    const float dt = g_real_dt;
    Body* veil = piece(veil_link);
    Body* studio = piece(studio_logo);
    Body* partner = piece(second_logo);
    Body* caption = piece(caption_link);
    switch (record.m_step) {
    case 0:
        timer += 0.75f * dt;
        if (timer >= 2) {
            ++record.m_step;
            break;
        }
        if (veil && studio) {
            veil->m_opacity = std::clamp(2 * (timer - 1.5f), 0.0f, 0.8f);
            studio->m_opacity = std::clamp(timer, 0.0f, 1.0f);
        }
        break;
    case 1:
        timer -= 2 * dt;
        set_opacity(studio_logo, std::clamp(timer, 0.0f, 1.0f));
        if (timer <= -0.5f) ++record.m_step;
        break;
    case 2:
        timer += 1.5f * dt;
        set_opacity(second_logo, std::clamp(timer, 0.0f, 1.0f));
        if (timer > 0.5f) set_opacity(caption_link, std::clamp(0.5f * timer - 0.5f, 0.0f, 1.0f));
        if (timer >= 3) ++record.m_step;
        break;
    case 3:
        timer -= dt;
        if (partner && veil) {
            veil->m_opacity = std::clamp(timer, 0.0f, 0.8f);
            partner->m_opacity = std::clamp(timer - 0.5f, 0.0f, 1.0f);
        }
        set_opacity(caption_link, std::clamp(timer - 0.5f, 0.0f, 1.0f));
        if (timer <= 0) ++record.m_step;
        break;
    case 4: {
        if (!veil || !studio || !partner || !caption ||
            (veil->m_opacity == 0 && studio->m_opacity == 0 && partner->m_opacity == 0)) {
            set_level_to_load("MENUE.seria");
            break;
        }
        for (Body* b : {veil, studio, partner, caption})
            if (b->m_opacity != 0) b->m_opacity = std::max(0.0f, b->m_opacity - dt);
        break;
    }
    default:
        break;
    }
}
