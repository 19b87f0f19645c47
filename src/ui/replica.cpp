#include "ui/replica.h"

#include "scene/sg.h"

Link g_speech_bubble;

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

void Replica::close(bool) {
    if (SG* sg = g_sg) sg->kill(this);
}
