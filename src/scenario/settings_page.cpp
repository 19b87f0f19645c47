/*
 * Clears the calibration's pieces and returns the settings page to its normal look with the result
 * in a bubble. Everything is reached through links that may be empty, so a widget that is not
 * there is passed over.
 */
#include "scenario/settings_page.h"

#include "core/dialog_lines.h"
#include "scenario/stage.h"
#include "scene/sg.h"
#include "ui/menus.h"
#include "ui/replica.h"
#include "ui/slider.h"

#include <string>

// These are references to menu slots, so they follow whatever widget the slot holds.
Link& g_settings_calibration_button = g_menu_links[27];
Link& g_settings_calibration_count = g_menu_links[26];
Link& g_settings_dpi = g_menu_links[30];

void close_calibration_page() {
    SG* sg = SG::instance();
    for (Link& l : g_calibration_page) {
        if (sg && !l.is_null()) sg->kill(l.get());
        l.set(nullptr);
    }
}

namespace {

void set_opacity(const Link& link, float opacity) {
    if (Graphics* g = dynamic_cast<Graphics*>(link.get())) g->m_opacity = opacity;
}
} // namespace

void calibration_page_finished(int shown_dpi, float speed) {
    set_opacity(g_settings_calibration_button, 1);
    set_opacity(g_settings_calibration_count, 0);
    SG* sg = SG::instance();
    if (sg && !g_speech_bubble.is_null()) sg->kill(g_speech_bubble.get());
    g_speech_bubble.set(nullptr);

    Replica* bubble = new Replica();
    bubble->attach(nullptr, 0, dialog_text(dialog_lines::CALIBRATION_RESULT, 0).c_str(), 999);
    bubble->position() = Vec2(0, -50);
    bubble->old_position() = Vec2(0, -50);
    bubble->m_name = "CLICK_AND_CLOSE";
    bubble->m_z = 1;
    bubble->m_gui = true;
    // The result is appended before load, which has to see the whole text.
    bubble->m_text += std::to_string(shown_dpi) + " dpi" + dialog_text(dialog_lines::CALIBRATION_RESULT, 1);
    bubble->load();
    // The scene owns the bubble once added; a refused one is deleted here and never linked.
    if (sg && sg->add(bubble, 0))
        g_speech_bubble.set(bubble);
    else
        delete bubble;

    // A speed of 2 puts the slider at 1060.
    if (Slider* dpi = dynamic_cast<Slider*>(g_settings_dpi.get())) dpi->m_value = 2120.0f / speed;
    close_calibration_page();
}
