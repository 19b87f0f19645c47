#include "actors/creature.h"

Creature::Creature() {
    Creature::declare_properties();
}

void Creature::declare_properties() {
    m_classname = "Creature";
    m_code = CODE;
}
