#include "ui/slider.h"

#include "core/log.h"
#include "core/mesh.h"
#include "core/property.h"
#include "scene/font.h"
#include "scene/font_table.h"
#include "scene/resource_manager.h"
#include "scene/sky.h"
#include "scene/sprite.h"
#include "ui/menu_actions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

Slider::Slider() {
    declare_class(this);
}

Slider::Slider(const Slider& o) : Button(o) {
    declare_class(this);
    m_value = o.m_value;
    m_min = o.m_min;
    m_max = o.m_max;
    m_overmax = o.m_overmax;
    m_spritename_slider = o.m_spritename_slider;
}

void Slider::declare_properties() {
    m_classname = "Slider";
    m_code = CODE;
    add_property(new FloatProperty("m_value", &m_value));
    add_property(new FloatProperty("m_min", &m_min));
    add_property(new FloatProperty("m_max", &m_max));
    add_property(new FloatProperty("m_overmax", &m_overmax));
    add_property(new StringProperty("m_spritename_slider", &m_spritename_slider));
}

bool Slider::load() {
    if (!m_spritename_slider.empty()) {
        m_sprite_slider = g_resources ? g_resources->get_sprite(m_spritename_slider.c_str()) : nullptr;
        if (!m_sprite_slider)
            Log::write(0, 3, "ERROR: Slider::load can't get m_sprite_slider = %s",
                       m_spritename_slider.c_str());
    }
    m_loaded = Button::load();
    return m_loaded;
}

void Slider::unload() {
    if (!m_loaded) return;
    m_sprite_slider = nullptr;
    Button::unload();
}

float Slider::fraction() const {
    if (!(m_max != m_min)) return 0;
    return std::clamp((m_value - m_min) / (m_max - m_min), 0.0f, 1.0f);
}

namespace {
// The width the pointer is mapped on; 0 for a slider without a shape.
float track_width(const Mesh* mesh) {
    return mesh && mesh->m_width > 0 ? mesh->m_width : 0.0f;
}
} // namespace

void Slider::set_from_pointer(const Vec2& point) {
    // A slider without a shape has no width to map the pointer on: the value stays.
    const float w = track_width(m_mesh);
    if (w == 0) return;
    Vec2 s = position();
    world_to_screen(s);
    // The pointer is a world point; the frame's world-to-screen translation shows where it is drawn.
    const float t = std::clamp((point.x + g_camera_translation.x - s.x + w / 2) / w, 0.0f, 1.0f);
    m_value = m_min + (m_max - m_min) * t;
}

void Slider::apply_value(const Vec2& point, InputDevice* device) {
    Button::apply_value(point, device);
    // Without a shape or with equal ends the pointer gives no value: nothing changes.
    if (track_width(m_mesh) == 0 || !(m_max != m_min)) return;
    set_from_pointer(point);
    // The top snap is a fraction of the maximum, not of the range.
    if (m_value >= 0.95f * m_max)
        m_value = m_overmax;
    else if (m_value <= m_min + 0.05f * (m_max - m_min))
        m_value = m_min;
    menu_apply_value(this, device);
}

std::string slider_value_text(float value) {
    const double v = std::floor(double(value) * 10) * 0.1;
    const int digits = value <= 99 ? 2 : value <= 999 ? 3 : 4;
    int whole = 1;
    for (double a = std::fabs(v); a >= 10 && whole < 40; a /= 10) ++whole;
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", std::max(0, digits - whole), v);
    std::string out = text;
    if (out.find('.') == std::string::npos) return out + ".";
    while (out.back() == '0') out.pop_back();
    return out;
}

bool Slider::render() {
    menu_show_value(this);
    render_body();
    Vec2 p = position();
    world_to_screen(p);
    // A slider whose ends are equal shows no bar.
    if (m_sprite_slider && m_max != m_min)
        m_sprite_slider->render_ex(p.x - m_sprite_slider->width() / 2, p.y, angle(), fraction() * m_scale_x,
                                   m_scale_y);
    if (m_text.empty()) return true;
    Font* font = get_font(m_fontid, m_fontscale, m_fontblend, 0);
    if (!font) return true;
    const float h = font->height();
    font->set_color(m_color - 0x01000000u);
    const float label_w = font->string_width(m_text.c_str());
    font->render(float(text_trunc(p.x - (label_w - 2) - 55)), float(text_trunc(p.y - h * 0.125f)),
                 m_text.c_str(), FONT_ALIGN_LEFT);
    const std::string value = slider_value_text(m_value);
    font->set_color(0xFF333333u);
    const float value_w = font->string_width(value.c_str());
    font->render(float(text_trunc(p.x - (value_w - 2) * 0.5f)), float(text_trunc(p.y - h * 0.125f)),
                 value.c_str(), FONT_ALIGN_LEFT);
    return true;
}
