/*
 * Steps the glass overlay once per frame: the first call raises it, later calls watch it and
 * report when it is done. The state lives in the shared overlay slots, so callers keep calling
 * with the same arguments until they get true.
 */
#include "scenario/transition_steps.h"

#include "core/kernel.h"
#include "physics/body.h"
#include "scenario/script_dialogs.h"
#include "scene/render_state.h"
#include "scene/sky.h"
#include "ui/overlays.h"
#include "ui/dm.h"
#include "ui/menus.h"

namespace {
// The dialogs heard under a veiled caption (the road's tail) and under a veiled title (the hint).
constexpr int CAPTION_TAIL = 46, TITLE_TAIL = 177;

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
    // Slot 0 together with the menu mode means the overlay is up. The menu is left only when slots
    // 1 and 2 are both empty; until then nothing new is shown.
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
    // Zero or negative seconds add 2 at once, which avoids the division and ends the fade on the
    // first call after the one that made the veil.
    veil->m_opacity += seconds > 0 ? g_real_dt / seconds : 2.0f;
    // The test is strict, so an opacity of exactly 1 takes one more frame before true is returned.
    if (veil->m_opacity > 1) {
        veil->m_opacity = 1;
        return true;
    }
    return false;
}

bool veiled_caption(const std::string& text) {
    const bool shown = overlay_text_step(text.c_str(), 3.0f, "black", true);
    play_dialog_at(CAPTION_TAIL, Vec2(320, 240), 0, -1, 1, 0, 0, 0);
    return shown;
}

bool veiled_title(const std::string& text) {
    // Played before the overlay step, so that in the final frame the rewind below comes after the
    // last play call.
    play_dialog_at(TITLE_TAIL, Vec2(320, 240), 0, -1, 1, 0, 0, 0);
    if (!overlay_text_step(text.c_str(), 3.0f, "black", false)) return false;
    DM* dm = DM::instance();
    if (Dialog* d = dm ? dm->get_dialog(TITLE_TAIL) : nullptr) d->m_line = 0;
    return true;
}
