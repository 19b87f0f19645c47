#include "ui/registration.h"

#include "actors/ai_scratch.h"
#include "actors/creature.h"
#include "actors/floater.h"
#include "actors/item_hooks.h"
#include "actors/pc.h"
#include "actors/pilot_hooks.h"
#include "core/profile.h"
#include "ui/barometer.h"
#include "ui/ui_level.h"
#include "physics/scene_access.h"
#include "ui/barks.h"
#include "ui/dm.h"
#include "physics/body_hooks.h"
#include "ui/reactions.h"
#include "ui/replica.h"
#include "ui/ui_input.h"

namespace {

// A creature's speech bubble: centred text beside its portrait, on its background.
void dress_speech_bubble(Body* bubble, int portray, int background) {
    if (!is_a(bubble, REPLICA_CODE)) return;
    Replica* r = static_cast<Replica*>(bubble);
    r->m_centered = true;
    r->m_maxlength = 190;
    r->m_portray = portray;
    r->m_background = background;
}

std::string dialog_text(int table, int line) {
    std::string out;
    if (DM* dm = DM::instance()) dm->get_text(out, line, table);
    return out;
}

// A text box attached to the body at `place`, with lines of at most `max_length` (0: no limit), loaded.
Replica* new_text_box(Body* body, int place, const char* text, float lifetime, int max_length,
                      bool close_on_click = false) {
    Replica* box = new Replica();
    box->attach(body, place, text, lifetime);
    box->m_maxlength = max_length;
    box->m_close_on_click = close_on_click;
    box->load();
    return box;
}

// An item's tooltip: a text box that follows the item.
Body* open_tooltip(Body* item, const std::string& text) {
    Replica* box = new_text_box(item, 0, text.c_str(), 999999.0f, 165);
    if (!sg_add(box, 0)) {
        delete box;
        return nullptr;
    }
    return box;
}

void item_react(Body* a, Body* b, int code, float amount, float extra) {
    react(code, a, b, amount, extra);
}

// A body's speech bubble: closed by a click, lines of at most 190.
Body* new_speech_bubble(Body* speaker, const char* text, float lifetime) {
    return new_text_box(speaker, 0, text, lifetime, 190, true);
}

// A body's help: line `help_index` of the help texts, kept until closed.
Body* new_help_bubble(Body* body, int help_index) {
    return new_text_box(body, 2, dialog_text(124, help_index).c_str(), 999999, 0);
}

// The player's pilot's bubble: rich text that rises from the machine on its own, without a background
// and without collisions.
Body* new_floating_bubble(const std::string& text, float* height) {
    Replica* box = new Replica();
    box->attach(nullptr, 2, text.c_str(), 3.0f);
    box->set_density(100);
    box->m_layer = 0;
    box->m_z = 1.0f;
    box->m_gui = false;
    box->m_ambient = 1.0f;
    box->load();
    if (height) *height = 0;
    return box;
}

Barometer* panel_of(Profile* profile) {
    return profile ? dynamic_cast<Barometer*>(profile->m_panel.get()) : nullptr;
}

// The coin sprite flying up from the player's pilot joins the pilot's panel; false: no panel.
bool add_flying_coin(Body* pilot, Body* coin) {
    if (!is_a(pilot, PC_CODE)) return false;
    Barometer* panel = panel_of(static_cast<PC*>(pilot)->m_profile);
    if (!panel) return false;
    panel->add_incoming_coin(coin);
    return true;
}

} // namespace

void register_ui_classes() {
    // Stand-in: nothing of this folder is made by class code yet; Button, Replica, Lable, Slider and Dialog
    // join here as they are built.
    install_ui_input_hooks();
    install_barks();
    g_dress_speech_bubble = dress_speech_bubble;
    g_item_hooks.text = dialog_text;
    g_item_hooks.open_tooltip = open_tooltip;
    g_item_hooks.react = item_react;
    g_body_hooks.react = react;
    g_body_hooks.new_speech_bubble = new_speech_bubble;
    g_body_hooks.new_help_bubble = new_help_bubble;
    g_pilot_hooks.new_floating_bubble = new_floating_bubble;
    g_pilot_hooks.offer_to_panel = [](Profile* profile, Body* item) {
        if (Barometer* panel = panel_of(profile)) panel->set_held(item);
    };
    g_pilot_hooks.panel_item_count = [](Profile* profile) {
        Barometer* panel = panel_of(profile);
        return panel ? panel->item_count() : 0;
    };
    g_floater_hooks.add_flying_coin = add_flying_coin;
    add_ui_level_part();
}
