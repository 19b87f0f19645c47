// The profile's input: a device's motion, clicks, wheel and keys handed to the profile's pilot and to
// its item panel, and the binding of keys to carried items.
#include "core/profile.h"

#include "actors/bonus.h"
#include "actors/pc.h"
#include "core/keybind.h"
#include "ui/barometer.h"

namespace {
// The type is checked before the static cast, so callers get null for a pilot that is not a PC and
// need only the null test.
PC* pilot_of(const Profile& profile) {
    Node* pilot = profile.m_pilot.get();
    return is_a(pilot, PC::CODE) ? static_cast<PC*>(pilot) : nullptr;
}

Barometer* panel_of(const Profile& profile) {
    return dynamic_cast<Barometer*>(profile.m_panel.get());
}

// As Windows virtual-key codes these are Escape, Enter and the four arrows; key_up refuses to bind
// an item to them.
bool is_reserved_key(int keycode) {
    return keycode == 0x1B || keycode == 0x0D || (keycode >= 0x25 && keycode <= 0x28);
}
} // namespace

// The latest motion replaces the previous one rather than adding to it, and a pilot under AI
// control ignores the device.
void Profile::steer(const Vec2& motion, int kind) {
    PC* pilot = pilot_of(*this);
    if (!pilot || pilot->m_ai) return;
    pilot->m_mouse_delta = motion;
    pilot->m_device = kind;
}

void Profile::button_down(int action) {
    Barometer* panel = panel_of(*this);
    if (action == 1) {
        if (panel) panel->activate(1);
        PC* pilot = pilot_of(*this);
        // The grip stays as it is when the pilot has m_repel set and carries a weapon; an unarmed
        // pilot closes it either way.
        if (pilot && !pilot->m_ai && !(pilot->m_repel && !pilot->m_weapons.empty())) pilot->close_grip(true);
        // Recorded even without a panel or pilot, because key_down and key_up read it to choose
        // between using and binding items.
        m_left_pressed = true;
    } else if (action == 3) {
        if (panel) panel->activate(3);
        m_right_pressed = true;
    }
}

void Profile::button_held(int action) {
    if (action != 1 && action != 3) return;
    if (Barometer* panel = panel_of(*this)) panel->push_item(action);
}

void Profile::button_up(int action) {
    Barometer* panel = panel_of(*this);
    PC* pilot = pilot_of(*this);
    switch (action) {
    case 1:
    case 2:
        if (panel) panel->apply_action(action);
        if (pilot) {
            if (action == 1)
                pilot->set_grip(false, true, false);
            else
                pilot->set_grip(true, false, false);
        }
        m_left_pressed = false;
        break;
    case 3:
    case 4:
        // A right release reaches the panel only if button_down saw the press, whereas a left
        // release is passed on unconditionally.
        if (m_right_pressed && panel) panel->apply_action(action);
        m_right_pressed = false;
        break;
    default:
        break;
    }
}

void Profile::wheel(float amount) {
    if (Barometer* panel = panel_of(*this)) panel->scroll(amount);
}

void Profile::use_bound_items(int keycode, bool release) {
    Barometer* panel = panel_of(*this);
    for (size_t i = 0; i < m_keybinds.size();) {
        Keybind* k = m_keybinds[i];
        if (!k || k->is_void()) {
            delete k;
            // The next entry slides into this index, so the loop continues without advancing i.
            m_keybinds.erase(m_keybinds.begin() + long(i));
            continue;
        }
        // The panel may bind or unbind while it uses an item; the list is read again each step.
        if (k->m_keycode == keycode && panel) panel->use_item_code(k->m_itemcode, release);
        ++i;
    }
}

void Profile::key_down(int keycode) {
    // While the left button is held a key press uses nothing, since its release may bind the
    // selected item instead.
    if (keycode == 0 || !panel_of(*this) || m_left_pressed) return;
    use_bound_items(keycode, false);
}

// With the left button up, the release goes to the items bound to the key. With it down, the key
// is bound to the panel's selected item, provided that is a Bonus with a nonzero item code.
void Profile::key_up(int keycode) {
    Barometer* panel = panel_of(*this);
    if (keycode == 0 || !panel) return;
    if (!m_left_pressed) {
        use_bound_items(keycode, true);
        return;
    }
    Node* selected = panel->m_selected.get();
    if (!is_a(selected, Bonus::CODE)) return;
    int itemcode = static_cast<Bonus*>(selected)->m_itemcode;
    if (itemcode == 0 || is_reserved_key(keycode)) return;
    // Old bindings of this key are removed from both the panel and the list first, so the key ends
    // up with one item. The match is by key alone, so this loop leaves the item's other keys in
    // place.
    for (size_t i = 0; i < m_keybinds.size();) {
        Keybind* k = m_keybinds[i];
        if (k && k->m_keycode == keycode) {
            panel->unbind_key(keycode);
            delete k;
            m_keybinds.erase(m_keybinds.begin() + long(i));
            continue;
        }
        ++i;
    }
    // The list holds raw pointers, so whoever erases an entry must also delete it, as the loops
    // here do.
    m_keybinds.push_back(new Keybind(keycode, itemcode));
    panel->bind_key(itemcode, keycode);
}
