#include "scenario/transition_steps.h"

#include "core/kernel.h"
#include "physics/body.h"
#include "scene/render_state.h"
#include "scene/sky.h"
#include "ui/overlays.h"
#include "ui/menus.h"

namespace {
void run_down(float& value) {
    if (value > 0) value = value > g_real_dt ? value - g_real_dt : 0;
}
} // namespace

void calm_screen() {
    run_down(g_stun_gauge);
    run_down(g_shake.x);
}

bool overlay_text_step(const char* text, float seconds, const char* sprite, bool ring) {
    calm_screen();
    if (g_glass_overlay[0].get() && g_menu_mode) {
        if (!g_glass_overlay[1].get() && !g_glass_overlay[2].get()) {
            leave_menu(nullptr);
            return true;
        }
        return false;
    }
    show_glass_overlay(text ? text : "", sprite ? sprite : "", 1.0f, seconds, ring);
    return false;
}

bool overlay_fade_step(float seconds, const char* sprite) {
    calm_screen();
    Body* veil = as_body(g_glass_overlay[0].get());
    if (!veil) {
        show_glass_overlay("", sprite ? sprite : "", 0, seconds, false);
        return false;
    }
    veil->m_opacity += seconds > 0 ? g_real_dt / seconds : 2.0f;
    if (veil->m_opacity > 1) {
        veil->m_opacity = 1;
        return true;
    }
    return false;
}
