#include "actors/floater.h"

#include "actors/bonus.h"

Floater::Floater() {
    Floater::declare_properties();
}

void Floater::declare_properties() {
    m_classname = "Floater";
    m_code = CODE;
}

void Floater::close_grip(bool) {
    m_grip = true;
}

void Floater::set_grip(bool, bool, bool hold) {
    m_grip = hold && m_grip;
}

int Floater::pickup(Bonus* item, bool) {
    if (!item || !item->m_owner.is_null()) return 0;
    item->m_owner.set(this);
    int kind = item->m_type & 0x3ffff;
    std::vector<Link>& list = kind == 32 ? m_armour : (kind > 63 ? m_weapons : m_items);
    for (const Link& l : list)
        if (l.get() == item) return 1;
    list.emplace_back(item);
    return 1;
}
