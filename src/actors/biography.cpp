/*
 * Fills history entries and binds their four fields to named properties, so both constructors end
 * in declare_properties(). Null texts are stored as empty strings.
 */
#include "actors/biography.h"

#include "core/property.h"

Biography::Biography() {
    Biography::declare_properties();
}

Biography::Biography(int type, int param1, const char* param2, const char* text)
    : m_type(type), m_text(text ? text : ""), m_param1(param1), m_param2(param2 ? param2 : "") {
    Biography::declare_properties();
}

void Biography::declare_properties() {
    m_classname = "Biography";
    m_code = CODE;
    add_property(new IntProperty("m_type", &m_type));
    add_property(new StringProperty("m_text", &m_text));
    add_property(new IntProperty("m_param1", &m_param1));
    add_property(new StringProperty("m_param2", &m_param2));
}

// Entries that differ only in m_type or m_text count as equal here.
bool Biography::equals(const Biography& other) const {
    return m_code == other.m_code && m_param1 == other.m_param1 && m_param2 == other.m_param2;
}
