// Where two bodies touch after the swept polygon test, and how the touch is resolved: overlap pushed
// apart, then an impulse with restitution and friction written into velocities and previous poses.
#pragma once

#include "core/maths.h"

class Body;

class Contact {
  public:
    Body* m_a = nullptr; // the body that ran the test (the first polygon)
    Body* m_b = nullptr; // the other body
    Vec2 m_pairs[2][2];  // [pair][0 on A, 1 on B], world points
    Vec2 m_normal;       // unit world normal, from B towards A
    float m_time = 0;    // time of impact within the step (> 0), or minus the penetration depth
    int m_count = 0;     // valid pairs, 0..2

    // Both working constants stay as they are; they are fields so that a debugger shows them.
    float m_overlap_fraction = 0.5f;
    float m_stick_restitution = 0.4f;

    Contact() = default;
    // Copies the normal and time, then up to two pairs in order (further pairs are ignored).
    Contact(const Vec2* points_a, const Vec2* points_b, int count, const Vec2& normal, float time, Body* a,
            Body* b);

    // resolve_overlap when time < 0, then resolve_collision.
    void resolve();
    void resolve_overlap();
    void resolve_collision();
    void separate_point(const Vec2& pa, const Vec2& pb);
    void collide_point(const Vec2& pa, const Vec2& pb);
};

// The velocity change of one contact point between two bodies; velocities and angular velocities are
// changed in place. Body 1 gets +I, body 2 gets -I, each only when its inverse mass is above 0.
void solve_impact(const Vec2& n, float time, float mu, float e, const Vec2& point1, const Vec2& pos1,
                  Vec2& vel1, float& w1, float inv_mass1, float inv_inertia1, const Vec2& point2,
                  const Vec2& pos2, Vec2& vel2, float& w2, float inv_mass2, float inv_inertia2);
