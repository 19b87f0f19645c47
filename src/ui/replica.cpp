#include "ui/replica.h"

#include "engine/engine.h"
#include "scene/font.h"
#include "scene/resource_manager.h"
#include "scene/sg.h"
#include "ui/ui_level.h"

Link& g_speech_bubble = g_ui_level.speech_bubble;

Replica::Replica() {
    m_savable = false;
    declare_class(this);
}

void Replica::declare_properties() {
    m_classname = "Replica";
    m_code = REPLICA_CODE;
}

void Replica::attach(Body* speaker, int font, const char* text, float lifetime) {
    m_owner.set(speaker);
    m_font = font;
    m_text = text ? text : "";
    m_lifetime = lifetime;
    m_ttl = lifetime;
}

void Replica::close(bool) {
    if (SG* sg = g_sg) sg->kill(this);
}

bool Replica::render() {
    Body* speaker = as_body(m_owner.get());
    Font* font = g_resources ? g_resources->get_font("font_text4") : nullptr;
    Body::render();
    if (!is_active() || !speaker || !font || !g_engine || m_text.empty()) return true;
    constexpr float SCALE = 0.3f, PAD = 6, LIFT = 40;
    font->set_scale(SCALE);
    font->set_rotation(0);
    font->set_z(0);
    font->set_blend_mode(BLEND_DEFAULT);
    font->set_color(0xFFFFFFFF);
    Vec2 p = speaker->position();
    speaker->world_to_screen(p);
    float width = font->string_width(m_text.c_str());
    float height = font->height() * SCALE;
    float left = p.x - width / 2 - PAD, right = p.x + width / 2 + PAD;
    float bottom = p.y - speaker->mesh_radius() - LIFT, top = bottom - height - 2 * PAD;
    Engine::Quad panel;
    const float xs[4] = {left, right, right, left}, ys[4] = {top, top, bottom, bottom};
    for (int i = 0; i < 4; ++i) {
        panel.v[i].x = xs[i];
        panel.v[i].y = ys[i];
        panel.v[i].col = 0xD0182030;
    }
    g_engine->gfx_render_quad(&panel);
    font->render(p.x, top + PAD, m_text.c_str(), FONT_ALIGN_CENTER);
    return true;
}
