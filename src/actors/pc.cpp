#include "actors/pc.h"

PC::PC() {
    PC::declare_properties();
}

void PC::declare_properties() {
    m_classname = "PC";
    m_code = CODE;
}
