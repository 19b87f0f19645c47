// A rod or rope between an anchor on each of two bodies, solved by position projection in the joint
// passes of the physics step; optionally turns the bodies so that the anchors face each other, ramps
// its strength up softly, wears out after a life time, and is saved with the node that keeps it.
#pragma once

#include "core/class_codes.h"
#include "core/link.h"
#include "core/maths.h"
#include "core/node.h"
#include "core/serializable.h"

#include <string>

class Body;
class Node;
struct StepContext;

// A joint that only pulls two free bodies together (no host or master, no life, no soft start, no
// turning): what it does in a pass is fixed for the whole step, so the passes can run on flat arrays.
struct FlatJoint {
    int a = 0, b = 0; // the bodies' places in the caller's arrays
    int necess = 0;
    Vec2 shift_a, shift_b;
    float radius = 0;
    float pull_a = 0, pull_b = 0; // share times strength
    bool rope = false;
    bool idle = false;  // both bodies static: the pass leaves everything as it is
    bool clank = false; // B clanks at every pass
};

class Joint : public NodeJoint {
  public:
    static constexpr int CODE = JOINT_CODE;
    static constexpr int ROPE = 1;     // pulls only when stretched
    static constexpr int AIM_B = 2;    // B aims at A
    static constexpr int FACE = 4;     // both anchors aim at each other
    static constexpr int FUSE = 0x100; // burns down with A
    static constexpr float FOREVER = 1000000.0f;

    // m_state, m_a and m_b: the node's part (NodeJoint).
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
    bool relink() override;

    Body* body_a() const;
    Body* body_b() const;

    // One relaxation pass within a step; false when the joint is to be removed. Given `clank`, a chain's
    // clank is not played but flagged there, for the caller to play in its own order.
    bool update(const StepContext& step, bool* clank = nullptr);
    // One relaxation pass at the game clock's step.
    bool update() override;
    // The joint's flat form for this step (a and b left to the caller); false when it needs `update`.
    bool flat_form(FlatJoint& out) const;
    // Satisfies the length at once, without giving the bodies speed.
    void align(bool orient_b);
    // Per-frame drawing and side effects (fuse, carried body, ghost sharing); false when a body is missing.
    bool render();
};

// Moves two bodies at once so that their anchors lie `length` apart (optionally turning them so that the
// anchors face each other, and B along the line), without giving them speed.
void pull_bodies(Body* a, Body* b, float length, const Vec2& shift_a, const Vec2& shift_b, bool orient_b,
                 bool turn);
