#include "actors/bonus.h"

#include "core/property.h"

Bonus::Bonus() {
    Bonus::declare_properties();
}

Bonus::Bonus(const Bonus& other)
    : Body(other), m_type(other.m_type), m_itemcode(other.m_itemcode), m_lockbit(other.m_lockbit),
      m_new(other.m_new) {
    Bonus::declare_properties();
}

void Bonus::declare_properties() {
    m_classname = "Bonus";
    m_code = CODE;
    add_property(new IntProperty("m_type", &m_type));
    add_property(new IntProperty("m_itemcode", &m_itemcode));
}

void Bonus::info_text(std::string& first, std::string& second, bool, bool) {
    first = "item " + std::to_string(m_itemcode);
    second.clear();
}

Weapon::Weapon() {
    Weapon::declare_properties();
}

void Weapon::declare_properties() {
    m_classname = "Weapon";
    m_code = CODE;
}
