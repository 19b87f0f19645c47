/*
 * Binds the fields of two record types to named properties, through which the serialization layer
 * reaches their values. Each constructor ends by running its own class's declaration method, after
 * the member initializers have put defaults or arguments in place. A property receives a field's
 * address, so a record has to stay where it was built; copying is deleted for both types.
 */
#include "core/character.h"

#include "core/property.h"

Character::Character() {
    // The qualified call names this class's version; virtual dispatch would not reach a derived
    // override during base construction anyway.
    Character::declare_properties();
}

Character::~Character() = default;

void Character::declare_properties() {
    m_classname = "Character";
    m_code = CODE;
    // The property kind has to match the field's C++ type. The quoted name is the stored key, so
    // changing it cuts the link to data already saved.
    add_property(new IntProperty("m_id", &m_id));
    add_property(new StringProperty("m_name", &m_name));
    add_property(new StringProperty("m_prefix", &m_prefix));
    add_property(new StringProperty("m_fuseliage", &m_fuseliage));
    add_property(new IntProperty("m_portray", &m_portray));
    add_property(new StringProperty("m_sign", &m_sign));
    add_property(new StringProperty("m_human", &m_human));
    add_property(new IntProperty("m_belongs", &m_belongs));
    add_property(new IntProperty("m_genre", &m_genre));
    add_property(new StringProperty("m_voice", &m_voice));
    add_property(new IntProperty("m_mantype", &m_mantype));
    add_property(new FloatProperty("m_talkative", &m_talkative));
    add_property(new StringProperty("m_prop", &m_prop));
    add_property(new FloatProperty("m_tembr", &m_tembr));
    add_property(new IntProperty("m_level", &m_level));
    add_property(new IntProperty("m_weap1", &m_weap1));
    add_property(new IntProperty("m_weap2", &m_weap2));
    add_property(new IntProperty("m_weap3", &m_weap3));
    add_property(new IntProperty("m_plates", &m_plates));
    add_property(new IntProperty("m_plates_type", &m_plates_type));
    add_property(new IntProperty("m_flag1", &m_flag1));
    add_property(new IntProperty("m_flag2", &m_flag2));
    add_property(new IntProperty("m_flag3", &m_flag3));
    add_property(new IntProperty("m_color", &m_color));
    add_property(new FloatProperty("m_scale_x", &m_scale_x));
    add_property(new FloatProperty("m_scale_y", &m_scale_y));
    add_property(new FloatProperty("m_relation", &m_relation));
    add_property(new BoolProperty("m_dead", &m_dead));
    add_property(new BoolProperty("m_killed_by_player", &m_killed_by_player));
    add_property(new BoolProperty("m_killed_with_honor", &m_killed_with_honor));
}

Biography::Biography() {
    Biography::declare_properties();
}

// A null param2 or text becomes an empty string, since building a std::string from a null pointer
// is undefined.
Biography::Biography(int type, int param1, const char* param2, const char* text)
    : m_type(type), m_text(text ? text : ""), m_param1(param1), m_param2(param2 ? param2 : "") {
    Biography::declare_properties();
}

Biography::~Biography() = default;

void Biography::declare_properties() {
    m_classname = "Biography";
    // This code has its top bit set and is negative as an int, so it suits equality and mask
    // tests, not ordering.
    m_code = CODE;
    add_property(new IntProperty("m_type", &m_type));
    add_property(new StringProperty("m_text", &m_text));
    add_property(new IntProperty("m_param1", &m_param1));
    add_property(new StringProperty("m_param2", &m_param2));
}

// With equal codes, two entries (3, "a") match even if their texts differ, while (3, "a") and (4,
// "a") do not.
bool Biography::equals(const Biography& other) const {
    return m_code == other.m_code && m_param1 == other.m_param1 && m_param2 == other.m_param2;
}
