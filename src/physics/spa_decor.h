// SpaDecor: a decoration that grows curling vines with flowers and leaves across the screen in some
// scenes. It never collides; each frame its render grows its child pieces a little before drawing.
#pragma once

#include "physics/body.h"

#include <vector>

class SpaDecor : public Body {
  public:
    static constexpr int MAX_VINES = 30;

    // Static and in no collision layer, with up to 6 vines.
    SpaDecor();
    ~SpaDecor() override;

    // A static box between the corners (the bounds of growth; 0 leaves a side open) and up to 30 new
    // stems at the position.
    void setup(int stems, int max_vines, float opacity, const Vec2& position, const Vec2& corner_a,
               const Vec2& corner_b);
    // Grows the vines on real time, then draws the decor.
    bool render() override;
    bool in_bounds(const Vec2& world) const;

    // The tip segment of each growing vine, with the curl radius and size of its next segment at the
    // same index.
    std::vector<Link> m_vines;
    std::vector<Link> m_sprouts;
    float m_vine_curl[MAX_VINES] = {};
    float m_vine_size[MAX_VINES] = {};
    Vec2 m_bound_max;
    Vec2 m_bound_min;
    int m_max_vines = 6;

  private:
    // Drops the vines and sprouts that are gone or dying, keeping each vine's values with it.
    void prune();
    void grow_vine(int k);
    // A piece of the decor at a world point: shaped, added as a child and loaded.
    Body* piece(const Vec2& at, float width, float height, int where, const char* sprite, const char* fade);
    void sprout(const Vec2& at, float angle, float ambient, float opacity, bool flower);
};
