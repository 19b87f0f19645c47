#include "ui/registration.h"

#include "actors/barks.h"
#include "actors/bonus.h"
#include "actors/creature.h"
#include "actors/floater.h"
#include "actors/hooks.h"
#include "actors/pc.h"
#include "core/dialog_lines.h"
#include "core/factory.h"
#include "core/hooks.h"
#include "core/profile.h"
#include "physics/hooks.h"
#include "physics/scene_access.h"
#include "scene/hooks.h"
#include "ui/barks.h"
#include "ui/barometer.h"
#include "ui/button.h"
#include "ui/dm.h"
#include "ui/lable.h"
#include "ui/menus.h"
#include "ui/popups.h"
#include "ui/reactions.h"
#include "ui/replica.h"
#include "ui/slider.h"
#include "ui/ui_level.h"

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

// The text table behind every named entry of the dialog lines.
std::string text_table_line(int table, int line) {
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

// A body's speech bubble: closed by a click, lines of at most 190.
Body* new_speech_bubble(Body* speaker, const char* text, float lifetime) {
    return new_text_box(speaker, 0, text, lifetime, 190, true);
}

// A body's help: line `help_index` of the help texts, kept until closed.
Body* new_help_bubble(Body* body, int help_index) {
    return new_text_box(body, 2, dialog_text(dialog_lines::HELP, help_index).c_str(), 999999, 0);
}

// The player's pilot's bubble: rich text that rises from the machine on its own, without a background
// and without collisions; its laid-out height goes to `height`.
Body* new_floating_bubble(const std::string& text, float* height) {
    Replica* box = new Replica();
    box->attach(nullptr, 2, text.c_str(), 3.0f);
    box->m_backname.clear();
    box->set_density(100);
    box->m_layer = 0;
    box->m_z = 1.0f;
    box->m_gui = false;
    box->m_ambient = 1.0f;
    box->m_align = 2;
    box->load();
    if (height) *height = float(box->m_text_height);
    return box;
}

// A profile's item panel behind the node (the core knows it as a node).
Barometer* as_panel(Node* node) {
    return dynamic_cast<Barometer*>(node);
}

Button* as_button(Node* node) {
    return is_a(node, BUTTON_CODE) ? static_cast<Button*>(node) : nullptr;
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
    register_copyable_class<Button>(BUTTON_CODE);
    register_copyable_class<Replica>(REPLICA_CODE);
    register_copyable_class<Slider>(SLIDER_CODE);
    register_copyable_class<Lable>(LABLE_CODE);
    register_class<Dialog>(DIALOG_CODE);
    g_widget_hooks = WidgetHooks{
        .speech_bubble = [] { return g_speech_bubble.get(); },
        .edit_focus = [] { return g_edit_focus.get(); },
        .apply_value =
            [](Node* button, const Vec2& position, InputDevice* device) {
                if (Button* b = as_button(button)) b->apply_value(position, device);
            },
        .edit_char =
            [](Node* button, const InputEvent& event) {
                if (Button* b = as_button(button)) b->edit_char(event);
            },
        .edit_key =
            [](Node* button, const InputEvent& event) {
                if (Button* b = as_button(button)) b->edit_key(event);
            },
        .set_cursor = set_cursor,
        .show_mouse_status = show_mouse_status,
        .show_help_popup = [] { show_help_popup(); },
        .close_help = close_help,
        .close_replica =
            [](Node* box, bool result) {
                if (is_a(box, REPLICA_CODE)) static_cast<Replica*>(box)->close(result ? 1 : 0);
            },
        .dialog_text = text_table_line,
        .is_panel = [](Node* panel) { return as_panel(panel) != nullptr; },
        .panel_press =
            [](Node* panel, int action) {
                if (Barometer* b = as_panel(panel)) b->activate(action);
            },
        .panel_hold =
            [](Node* panel, int action) {
                if (Barometer* b = as_panel(panel)) b->push_item(action);
            },
        .panel_release =
            [](Node* panel, int action) {
                if (Barometer* b = as_panel(panel)) b->apply_action(action);
            },
        .panel_scroll =
            [](Node* panel, float amount) {
                if (Barometer* b = as_panel(panel)) b->scroll(amount);
            },
        .panel_use_item =
            [](Node* panel, int itemcode, bool release) {
                if (Barometer* b = as_panel(panel)) b->use_item_code(itemcode, release);
            },
        .panel_selected_item =
            [](Node* panel) {
                Barometer* b = as_panel(panel);
                Bonus* item = b ? as_bonus(b->m_selected.get()) : nullptr;
                return item ? item->m_itemcode : 0;
            },
        .panel_bind_key =
            [](Node* panel, int itemcode, int keycode) {
                if (Barometer* b = as_panel(panel)) b->bind_key(itemcode, keycode);
            },
        .panel_unbind_key =
            [](Node* panel, int keycode) {
                if (Barometer* b = as_panel(panel)) b->unbind_key(keycode);
            },
    };
    // The screen effects run on the real frame time while the quit menu (or any menu) holds the game.
    g_menu_hooks = MenuHooks{
        .menu_mode = [] { return g_menu_mode; },
        .enter_menu = enter_menu,
    };
    g_feedback_hooks = FeedbackHooks{
        .react = react,
        .new_speech_bubble = new_speech_bubble,
        .new_help_bubble = new_help_bubble,
        .popup_number = popup_number,
        .bark_oh = [](Body* creature, float volume) { bark_creature(creature, BARK_OH, volume); },
        .pilot_health_bar =
            [](Body* pilot, float old_fraction, float new_fraction, bool red) {
                if (!is_a(pilot, PC_CODE)) return;
                if (Barometer* panel = panel_of(static_cast<PC*>(pilot)->m_profile))
                    panel->set_bar(old_fraction, new_fraction, red);
            },
    };
    g_interface_hooks = InterfaceHooks{
        .open_tooltip = open_tooltip,
        .new_floating_bubble = new_floating_bubble,
        .dress_speech_bubble = dress_speech_bubble,
        .offer_to_panel =
            [](Profile* profile, Body* item) {
                if (Barometer* panel = panel_of(profile)) panel->set_held(item);
            },
        .panel_item_count =
            [](Profile* profile) {
                Barometer* panel = panel_of(profile);
                return panel ? panel->item_count() : 0;
            },
        .add_flying_coin = add_flying_coin,
        .bark = bark_creature,
    };
    add_ui_level_part();
}
