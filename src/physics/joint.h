// Joint: the saved constraint between two bodies A and B, kept by the node that made it (normally A).
// Here: its saved fields, its links and its relink; the solver and the drawing come with the physics step.
#pragma once

#include "core/link.h"
#include "core/maths.h"
#include "core/serializable.h"

#include <string>

class Body;

class Joint : public ISerializable {
  public:
    static constexpr int CODE = 0x20000003;
    static constexpr float FOREVER = 1000000.0f;

    int m_state = 1; // 1 live, -1 dead (the node deletes dead joints at its next purge)
    Link m_a;
    Link m_b;
    float m_renderable = 0;
    int m_necess = 999;
    int m_type = 5;
    float m_radius = 10;
    float m_strength;
    float m_fake = 0;
    Vec2 m_shift_a;
    Vec2 m_shift_b;
    float m_angle = 0;
    float m_angle_constrain = 0;
    float m_life = FOREVER;
    bool m_carry = false;
    bool m_isoverlay = false;
    bool m_softup = false;
    float m_softup_necess = 0;
    std::string m_overlay_sprite;

    Joint();
    Joint(Body* a, Body* b, int type, float radius, float fake, float strength, float shift_a_x,
          float shift_a_y, float shift_b_x, float shift_b_y, float angle, float angle_constrain,
          float renderable, int necess, float life, bool carry, const char* overlay_sprite, bool softup);
    ~Joint() override;
    Joint(const Joint&) = delete;
    Joint& operator=(const Joint&) = delete;

    void declare_properties() override;
    // Resolves A and B by id after a load or a copy.
    virtual bool relink();
    // One relaxation pass; false when the joint is to be removed (a body is missing).
    bool update();
};
