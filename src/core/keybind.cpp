/*
 * Each constructor registers the two codes as properties bound to the object's own fields, by
 * which a binding is saved and read.
 */
#include "core/keybind.h"

#include "core/property.h"

Keybind::Keybind() {
    Keybind::declare_properties();
}

Keybind::Keybind(int keycode, int itemcode) : m_keycode(keycode), m_itemcode(itemcode) {
    Keybind::declare_properties();
}

Keybind::Keybind(const Keybind& other)
    : ISerializable(other), m_keycode(other.m_keycode), m_itemcode(other.m_itemcode) {
    // The properties hold field addresses, so a copy needs its own set.
    Keybind::declare_properties();
}

Keybind::~Keybind() = default;

void Keybind::declare_properties() {
    m_classname = "Keybind";
    m_code = CODE;
    add_property(new IntProperty("m_keycode", &m_keycode));
    add_property(new IntProperty("m_itemcode", &m_itemcode));
}
