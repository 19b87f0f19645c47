/*
 * Draws a short text that fades in real time and drifts upward in game time, then has the scene
 * remove it. A caller fills it through setup, or rewrites the fields of a label already shown, and
 * render does the rest at each draw: count down, move, convert to screen coordinates, draw.
 * Because the countdown runs in render, a label that is not drawn does not age.
 */
#include "ui/lable.h"

#include "core/kernel.h"
#include "core/property.h"
#include "scene/font.h"
#include "scene/font_table.h"
#include "scene/sg.h"

#include <algorithm>
#include <cmath>

Lable::Lable() {
    m_layer = 0;
    m_z = 1.0f;
    m_fontid = 0;
    declare_class(this);
}

Lable::Lable(const Lable& o) : Button(o) {
    declare_class(this);
    m_decay = o.m_decay;
    m_shift = o.m_shift;
    m_render_align = o.m_render_align;
}

void Lable::declare_properties() {
    m_classname = "Lable";
    m_code = CODE;
    add_property(new FloatProperty("m_shift", &m_shift));
    add_property(new FloatProperty("m_decay", &m_decay));
}

void Lable::setup(float x, float y, int font_id, float font_scale, const char* text, float decay,
                  uint32_t color, float shift) {
    set_shape(x, y, 5, 5, 1, 1, 1);
    m_fontid = font_id;
    m_fontscale = font_scale;
    m_text = text ? text : "";
    m_color = color;
    m_decay = decay;
    m_time_left = decay;
    m_shift = shift;
    if (shift != 0) set_density(0);
}

bool Lable::render() {
    m_time_left -= g_real_dt;
    if (m_time_left < 0) {
        if (SG* sg = SG::instance()) sg->kill(this);
        return true;
    }
    // With a decay of 10 and 2.5 seconds left the opacity is 0.25; a zero decay skips the division
    // and gives the floor of 0.01.
    m_opacity = m_decay != 0 ? std::clamp(std::fabs(m_time_left) / m_decay, 0.01f, 1.0f) : 0.01f;
    // Moved, not pushed: the rise gives the body no speed in the physics step.
    position().y -= g_game_dt * m_shift;
    old_position().y -= g_game_dt * m_shift;
    Vec2 p = position();
    if (Node* master = m_master.get(); master && is_a(master, BODY_CODE)) master->local_to_world(p);
    world_to_screen(p);
    p = Vec2(float(std::trunc(p.x)), float(std::trunc(p.y)));
    Font* font = get_font(m_fontid, m_fontscale, m_fontblend, 0);
    if (!font) return false;
    const uint32_t alpha = uint32_t(std::trunc(m_opacity * 255)) & 0xFF;
    font->set_color((alpha << 24) + m_color);
    font->render(p.x, p.y, m_text.c_str(), m_render_align);
    return true;
}
