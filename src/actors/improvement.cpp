/*
 * Builds and copies improvement records, binds their three saved values to named properties and
 * turns a record into a tooltip line. Each constructor, the copying one included, calls
 * declare_class on the new object, because the properties hold the addresses of that object's own
 * fields.
 */
#include "actors/improvement.h"

#include "actors/item_hooks.h"
#include "core/cp1251.h"
#include "core/dialog_lines.h"
#include "core/property.h"

Improvement::Improvement() {
    declare_class(this);
}

Improvement::Improvement(int type, float value) : m_type(type), m_value(value) {
    declare_class(this);
}

Improvement::Improvement(const Improvement& other)
    : ISerializable(other), m_active(other.m_active), m_type(other.m_type), m_value(other.m_value) {
    declare_class(this);
}

Improvement::~Improvement() = default;

void Improvement::declare_properties() {
    m_classname = "Improvement";
    m_code = CODE;
    add_property(new IntProperty("m_active", &m_active));
    add_property(new IntProperty("m_type", &m_type));
    add_property(new FloatProperty("m_value", &m_value));
}

// Tries the magic kinds in the table first and returns on a match; otherwise picks one phrase by
// strength. The key-stone and the unbuilt codes append nothing. Only the phrases use the indent.
void Improvement::describe(std::string& out, const std::string& indent, int palette, bool) const {
    struct Magic {
        int type;
        int line;
        const char* icon;
    };
    static const Magic magic[] = {
        {IMPROVEMENT_FURY, 0, "{sprite=ico_blood2} "},  {IMPROVEMENT_FIRE, 1, "{sprite=ico_fire2} "},
        {IMPROVEMENT_GHOST, 2, "{sprite=ico_ghost2} "}, {IMPROVEMENT_FROST, 3, "{sprite=ico_frost2} "},
        {IMPROVEMENT_HALO, 4, "{sprite=ico_halo2} "},
    };
    for (const Magic& m : magic) {
        if (m.type != m_type) continue;
        out += palette == 1 ? "{color=4292196175}" : "{color=4285342985}";
        out += dialog_text(dialog_lines::IMPROVEMENT_NAMES, m.line);
        out += ":_";
        // One icon for every started unit of strength.
        for (int i = 0; float(i) < m_value; ++i) out += m.icon;
        out += "@5";
        return;
    }
    const char* words = nullptr;
    switch (m_type) {
    case IMPROVEMENT_DECORATION:
        words =
            m_value >= 3 ? "Отделка достойная короля" : (m_value >= 2 ? "Дорогая отделка" : "Красивый декор");
        break;
    // Thresholds run from the highest down: a sharpening of 6 takes the first phrase, 4 the
    // second, 3.9 the third.
    case IMPROVEMENT_SHARPENING:
        words =
            m_value >= 6 ? "Идеальный клинок" : (m_value >= 4 ? "Превосходный клинок" : "Мастерская заточка");
        break;
    // A factor of exactly 1 falls on the lightened side.
    case IMPROVEMENT_WEIGHT:
        words = m_value > 1 ? "Утежеленное" : "Облегченное";
        break;
    default:
        return;
    }
    out += indent;
    out += utf8_to_cp1251(words);
    out += "{color=4287333238}@";
}
