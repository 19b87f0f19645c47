#include "ui/replica.h"

Replica::Replica() {
    m_savable = false;
    declare_class(this);
}

void Replica::declare_properties() {
    m_classname = "Replica";
    m_code = REPLICA_CODE;
}

void Replica::attach(Body* speaker, int font, const char* text, float lifetime) {
    m_owner.set(speaker);
    m_font = font;
    m_text = text ? text : "";
    m_lifetime = lifetime;
    m_ttl = lifetime;
}
