// The profile's input: a device's motion, clicks, wheel and keys handed to the profile's pilot and to
// its item panel, and the binding of keys to carried items. The pilot (a player's machine) and the panel
// live above the core; they answer through the machine and widget hooks.
#include "core/profile.h"

#include "core/hooks.h"
#include "core/keybind.h"

namespace {
// The profile's item panel, or null when it has none.
Node* panel_of(const Profile& profile) {
    Node* panel = profile.m_panel.get();
    return panel && g_widget_hooks.is_panel && g_widget_hooks.is_panel(panel) ? panel : nullptr;
}

bool is_reserved_key(int keycode) {
    return keycode == 0x1B || keycode == 0x0D || (keycode >= 0x25 && keycode <= 0x28);
}
} // namespace

void Profile::steer(const Vec2& motion, int kind) {
    Node* pilot = m_pilot.get();
    if (pilot && g_machine_hooks.steer) g_machine_hooks.steer(pilot, motion, kind);
}

void Profile::button_down(int action) {
    Node* panel = panel_of(*this);
    if (action == 1) {
        if (panel && g_widget_hooks.panel_press) g_widget_hooks.panel_press(panel, 1);
        Node* pilot = m_pilot.get();
        if (pilot && g_machine_hooks.press_grip) g_machine_hooks.press_grip(pilot);
        m_left_pressed = true;
    } else if (action == 3) {
        if (panel && g_widget_hooks.panel_press) g_widget_hooks.panel_press(panel, 3);
        m_right_pressed = true;
    }
}

void Profile::button_held(int action) {
    if (action != 1 && action != 3) return;
    if (Node* panel = panel_of(*this))
        if (g_widget_hooks.panel_hold) g_widget_hooks.panel_hold(panel, action);
}

void Profile::button_up(int action) {
    Node* panel = panel_of(*this);
    Node* pilot = m_pilot.get();
    switch (action) {
    case 1:
    case 2:
        if (panel && g_widget_hooks.panel_release) g_widget_hooks.panel_release(panel, action);
        if (pilot && g_machine_hooks.release_grip) g_machine_hooks.release_grip(pilot, action);
        m_left_pressed = false;
        break;
    case 3:
    case 4:
        if (m_right_pressed && panel && g_widget_hooks.panel_release)
            g_widget_hooks.panel_release(panel, action);
        m_right_pressed = false;
        break;
    default:
        break;
    }
}

void Profile::wheel(float amount) {
    if (Node* panel = panel_of(*this))
        if (g_widget_hooks.panel_scroll) g_widget_hooks.panel_scroll(panel, amount);
}

void Profile::use_bound_items(int keycode, bool release) {
    Node* panel = panel_of(*this);
    for (size_t i = 0; i < m_keybinds.size();) {
        Keybind* k = m_keybinds[i];
        if (!k || k->is_void()) {
            delete k;
            m_keybinds.erase(m_keybinds.begin() + long(i));
            continue;
        }
        // The panel may bind or unbind while it uses an item; the list is read again each step.
        if (k->m_keycode == keycode && panel && g_widget_hooks.panel_use_item)
            g_widget_hooks.panel_use_item(panel, k->m_itemcode, release);
        ++i;
    }
}

void Profile::key_down(int keycode) {
    if (keycode == 0 || !panel_of(*this) || m_left_pressed) return;
    use_bound_items(keycode, false);
}

void Profile::key_up(int keycode) {
    Node* panel = panel_of(*this);
    if (keycode == 0 || !panel) return;
    if (!m_left_pressed) {
        use_bound_items(keycode, true);
        return;
    }
    const int itemcode = g_widget_hooks.panel_selected_item ? g_widget_hooks.panel_selected_item(panel) : 0;
    if (itemcode == 0 || is_reserved_key(keycode)) return;
    for (size_t i = 0; i < m_keybinds.size();) {
        Keybind* k = m_keybinds[i];
        if (k && k->m_keycode == keycode) {
            if (g_widget_hooks.panel_unbind_key) g_widget_hooks.panel_unbind_key(panel, keycode);
            delete k;
            m_keybinds.erase(m_keybinds.begin() + long(i));
            continue;
        }
        ++i;
    }
    m_keybinds.push_back(new Keybind(keycode, itemcode));
    if (g_widget_hooks.panel_bind_key) g_widget_hooks.panel_bind_key(panel, itemcode, keycode);
}
