// Frame: a compound static body. It takes nearby static bodies in as children (they then live in its
// frame of reference) and stands in for all of them with one convex hull: other bodies are tested
// against the hull first and only then against the children.
#pragma once

#include "physics/body.h"

class Frame : public Body {
  public:
    Frame();
    Frame(const Frame& other);
    void declare_properties() override;

    // The hull first; on a touch, every child against the other body held in the frame's coordinates.
    bool collide(Body* other, const StepContext& step) override;
    // The hull first; with flag 1 the first child hit decides.
    bool raycast(const Vec2& from, const Vec2& to, float t_max, Vec2* normal_out, float* t_out,
                 int flag) override;
    // Where the segment enters the first child it meets (1 when it misses the hull or every child).
    float ray_entry(const Vec2& from, const Vec2& to) override;

    // Once per physics step, after the collisions: takes in the static bodies around the frame.
    virtual bool framing();
    // Rebuilds the hull when the number of children has moved far enough since the last rebuild.
    bool reframe();

    // Body children at the last rebuild.
    int m_framed_count = 0;

  private:
    void body_children(std::vector<Body*>& out);
};
