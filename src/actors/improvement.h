// Improvement: a small saved record in an item's list that gives the item a magic effect (fire, frost,
// ghost, halo, fury, key-stone) or a quality (decoration, sharpening, weight). Its effects run while the
// item is carried (update), when the item strikes (on_hit) and, for the crowd-charged kinds, as a charge
// that fills from the crowd and bursts.
#pragma once

#include "core/class_codes.h"
#include "core/serializable.h"

#include <string>

class Body;
class Bonus;

// The improvement type codes; 5..8 are never built and do nothing.
enum ImprovementType : int {
    IMPROVEMENT_FIRE = 1,
    IMPROVEMENT_FROST = 2,
    IMPROVEMENT_GHOST = 3,
    IMPROVEMENT_HALO = 4,
    IMPROVEMENT_DECORATION = 9,
    IMPROVEMENT_SHARPENING = 10,
    IMPROVEMENT_WEIGHT = 11,
    IMPROVEMENT_KEYSTONE = 12,
    IMPROVEMENT_FURY = 13,
};

class Improvement : public ISerializable {
  public:
    static constexpr int CODE = IMPROVEMENT_CODE;

    Improvement();
    Improvement(int type, float value);
    // Copies the three saved values; the effect state starts afresh.
    Improvement(const Improvement& other);
    Improvement& operator=(const Improvement&) = delete;
    ~Improvement() override;

    void declare_properties() override;

    // The tooltip line of the improvement, appended to out (the last argument is not used).
    void describe(std::string& out, const std::string& indent, int palette, bool with_description) const;

    // Once a frame while the item is carried; false stops the item's improvements for the frame.
    bool update(Body* holder, Bonus* item);
    // When the item strikes; the part this improvement adds to the reaction sum.
    float on_hit(Body* victim, Body* holder, Bonus* item, float damage);
    // Fills the charge from the crowd while disarmed, drains it while armed.
    void crowd_charge(Body* holder, Bonus* item);
    // The charge is full: arms the improvement and lets its burst go.
    void burst(Body* holder, Bonus* item);

    // ===== saved =====
    int m_active = 1;
    int m_type = 0;
    float m_value = 0;

    // ===== not saved: the effect state =====
    float m_marker_a = -1;
    float m_marker_b = -1;
    float m_marker_c = -1;
    bool m_armed = false;
    float m_charge = 0;
    float m_pending_charge = 0;
};
