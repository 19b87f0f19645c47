/*
 * Builds and steps the closing titles, with the logo's opacity pacing the rest: it starts at 0,
 * the bubbles wait until it passes 0.2, and the last step takes it down again. The march's level
 * lives in the caller's float, whose address goes to the sound player, so it should stay alive
 * while the march plays.
 */
#include "scenario/end_titles.h"

#include "core/config.h"
#include "physics/body.h"
#include "physics/scene_access.h"
#include "scene/sg.h"
#include "scene/sound_levels.h"
#include "scene/sx.h"
#include "scenario/transition_steps.h"
#include "ui/button.h"
#include "ui/replica.h"

#include <algorithm>

namespace {

constexpr const char* LOGO_SPRITE = "logo_title_gl";
constexpr const char* MARCH = "march_finitae";
constexpr const char* MENU_LEVEL = "MENUE.seria";

Node* scene_root_first() {
    Node* root = g_sg ? g_sg->root() : nullptr;
    return root && !root->m_children.empty() ? root->m_children.front() : nullptr;
}

} // namespace

Body* make_title_logo(float y, std::vector<Link>& kept) {
    Body* logo = new Body();
    logo->set_shape(0, y, 400, 70, 0, 0, -1);
    if (!sg_add(logo, 0)) {
        delete logo;
        return nullptr;
    }
    logo->m_layer = 0;
    logo->m_opacity = 0;
    logo->m_ambient = 0.3f;
    logo->m_gui = true;
    logo->m_superlay = true;
    logo->m_spritename = LOGO_SPRITE;
    logo->load();
    kept.emplace_back(logo);
    return logo;
}

void start_title_march(float& level) {
    if (SX* sx = SX::instance())
        sx->play_at(17, MARCH, scene_root_first(), 100, 1.0f, &level, nullptr, &g_effect_volume, true, false);
    // Set after the call, so the march starts from this level whatever play_at wrote to the slot;
    // at half a unit a second it is full after 1.8 seconds.
    level = 0.1f;
}

void raise_title_march(float& level, float dt) {
    level = std::min(1.0f, level < 1 ? level + 0.5f * dt : level);
}

void fade_in_logo(const Link& logo, float most, float dt) {
    if (Body* b = as_body(logo.get()))
        b->m_opacity = std::min(most, b->m_opacity < most ? b->m_opacity + 0.05f * dt : most);
}

void fade_in_title_bubble(const Link& logo, float most, bool superlay, float dt) {
    Button* bubble = dynamic_cast<Button*>(g_speech_bubble.get());
    if (!bubble) return;
    // An opacity above `most` marks a new line. Resetting it to 0 makes the shift happen once a
    // line, since the fade below stops at `most`.
    if (bubble->m_opacity > most) {
        bubble->m_opacity = 0;
        const float drop = float(bubble->m_text_height) / 2;
        bubble->position().y += drop;
        bubble->old_position().y += drop;
        if (superlay) bubble->m_superlay = true;
    }
    const Body* shown = as_body(logo.get());
    if (shown && shown->m_opacity > 0.2f && bubble->m_opacity < most)
        bubble->m_opacity = std::min(most, bubble->m_opacity + 0.5f * dt);
}

bool end_titles_step(const Link& logo, float dt) {
    if (Body* b = as_body(logo.get()); b && b->m_opacity > 0)
        b->m_opacity = std::max(0.0f, b->m_opacity - dt);
    if (!overlay_fade_step(3.0f, "black")) return false;
    CORE_LOAD_LEVEL = MENU_LEVEL;
    return true;
}

Vec2 hover_force(const Vec2& toward, float thrust) {
    if (toward.x == 0 && toward.y == 0) return Vec2(0, 0);
    // The direction has length 1 before the addition: (3, 4) gives (0.6, 0.8), then (0.6, 1.8)
    // times the thrust.
    return (toward.unit() + Vec2(0, 1)) * thrust;
}
