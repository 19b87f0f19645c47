#include "ui/barometer.h"

Barometer::Barometer() {
    Barometer::declare_properties();
}

void Barometer::declare_properties() {
    m_classname = "Barometer";
}
