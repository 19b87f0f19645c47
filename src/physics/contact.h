// Where two bodies touch after the swept polygon test, and how the touch is resolved: overlap pushed
// apart, then an impulse with restitution and friction written into velocities and previous poses.
#pragma once

#include "core/maths.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class Body;
class phState;
struct StepContext;

class Contact {
  public:
    Body* m_a = nullptr;  // the body that ran the test (the first polygon)
    Body* m_b = nullptr;  // the other body
    Vec2 m_pairs[2][2];   // [pair][0 on A, 1 on B], world points
    Vec2 m_normal;        // unit world normal, from B towards A
    float m_time = 0;     // time of impact within the step (> 0), or minus the penetration depth
    int m_count = 0;      // valid pairs, 0..2
    float m_step = 0.02f; // length of the step the contact was found in

    // Both working constants stay as they are; they are fields so that a debugger shows them.
    float m_overlap_fraction = 0.5f;
    float m_stick_restitution = 0.4f;

    Contact() = default;
    // Copies the normal and time, then up to two pairs in order (further pairs are ignored).
    Contact(const Vec2* points_a, const Vec2* points_b, int count, const Vec2& normal, float time, Body* a,
            Body* b, float step = 0.02f);

    // resolve_overlap when time < 0, then resolve_collision.
    void resolve();
    void resolve_overlap();
    void resolve_collision();
    void separate_point(const Vec2& pa, const Vec2& pb);
    void collide_point(const Vec2& pa, const Vec2& pb);
};

// The contacts resolved during one collision phase, settled again together once every pair has had its
// blow. A single pass, one pair after another, cannot carry weight down a stack: the push that stops a
// box sends the box below it into the floor, which is stopped only the next step, so stacks sink and
// topple. Further passes take out what approach speed the later pairs left at the earlier ones (no new
// bounce, no impact effects), each pair starting from the pushes that held it in the last step; a last
// pass from the ground up stops what approach is left in a pile at once; then a few passes close what
// overlap the first correction left under the weight above.
class ContactSettling {
  public:
    ContactSettling();
    ~ContactSettling();
    ContactSettling(const ContactSettling&) = delete;
    ContactSettling& operator=(const ContactSettling&) = delete;
    // Forgets the recorded contacts and the pushes held from earlier steps.
    void clear();
    // Recording starts empty; `Contact::resolve` adds every contact while it is open.
    void open();
    void close();
    // Opens again after a close, keeping what was recorded.
    void resume() { m_open = true; }
    bool is_open() const { return m_open; }
    void record(const Contact& c);
    // Two bodies that do not touch yet but lie `gap` apart (points on each, the normal from B towards
    // A): the passes let them close that gap in a step and no more. Bodies falling side by side never
    // collide with each other, so a column dropped onto the floor would otherwise be stopped one layer
    // per step, each layer sinking a step's fall into the one below.
    void record_near(Body* a, Body* b, const Vec2* points_a, const Vec2* points_b, int count,
                     const Vec2& normal);
    // The extra passes, alternately backwards and forwards over the recorded contacts; bodies no
    // longer active are left alone.
    void settle(int passes, const StepContext& step);
    // Off: the velocity passes take the entries of a wave one at a time instead of four at once (for
    // comparisons; the same result).
    bool m_four_wide = true;
    int count() const { return int(m_contacts.size()); }

  private:
    struct Entry {
        Body* a = nullptr;
        Body* b = nullptr;
        Vec2 arm_a[2], arm_b[2]; // contact points from each body's centre at the moment of impact
        Vec2 normal;             // from B towards A
        int count = 0;
        float gap[2] = {0, 0}; // how far apart the points still are along the normal
    };
    struct Key {
        int64_t a, b;
        bool operator==(const Key& o) const { return a == o.a && b == o.b; }
    };
    struct Held {
        Key key;
        Vec2 normal;
        int count;
        float push[2]; // normal push given at each point by the passes
        float rub[2];  // and the friction, along the normal turned a quarter
    };
    // The passes work on flat copies of what they read and change of the bodies, written back after,
    // and on one row per entry holding all that a pass reads and changes of it; both are laid out in
    // the source file alone.
    struct Flat;
    struct Row;
    // How fast the point at ra on A moves against the point at rb on B, the next step's fall included.
    static Vec2 relative_velocity(const Flat& a, const Flat& b, const Vec2& ra, const Vec2& rb);
    void gather();
    void scatter();
    void push(size_t k, int i, const Vec2& p, float h);
    void settle_one(size_t k, float h);
    void separate_one(size_t k, float h);
    // Ranks the bodies by their distance from the ground in the contact graph and orders the entries
    // by it; false when nothing touches a body that does not move.
    bool rank_from_ground();
    // A last velocity pass from the ground up, in which only the upper body of a pair gives way: what
    // approach the passes left is taken out of a whole pile at once instead of over many steps.
    void stop_from_ground(float h);
    std::vector<int> m_level;       // per flat body: contacts away from a body that does not move
    std::vector<int> m_adjacent_at; // per flat body: where its neighbours start in m_adjacent
    std::vector<int> m_adjacent;    // neighbouring flat bodies, grouped by body
    std::vector<int> m_order;       // entries by the level of their lower body
    // The movable entries in waves: every body meets its entries in the recorded order, wave after
    // wave, and no two entries of a wave share a body that moves, so that a wave's entries can be
    // settled side by side.
    void make_waves();
    // Four entries of a wave laid side by side, one vector per value, with the pushes the passes change:
    // made once before the passes, so that a pass reads whole vectors instead of gathering each value
    // from four rows.
    struct Quad;
    void make_quads();
    void settle_four(Quad& q, float h);
    // The pushes of the quads back into their rows.
    void unmake_quads();
    std::vector<Quad> m_quads;
    std::vector<int> m_wave_quads; // where each wave's quads start in m_quads, and the end
    std::vector<int> m_waves;      // entries, wave after wave
    std::vector<int> m_wave_start; // where each wave starts in m_waves, and the end
    std::vector<int> m_wave_of;    // per entry: its wave (-1: none)
    std::vector<Flat> m_flat;
    std::vector<Body*> m_flat_bodies;
    // Per flat body: its physics state, written back without reading the body again.
    std::vector<phState*> m_flat_states;
    // Per entry: its pair's names, taken while gathering reads the bodies (0: a body outside the scene).
    std::vector<Key> m_keys;
    std::vector<Row> m_rows; // one per entry
    uint32_t m_mark = 0;
    float m_dt = 0.02f; // of the step being settled
    // Both kept between steps so that a settled scene allocates nothing.
    std::vector<Entry> m_contacts;
    std::vector<Held> m_held; // in the order the contacts were recorded
    // Places in m_held + 1 by the hash of their pair (0: free), made when a pair is not found near the
    // last one; a pair held twice is found at its first place.
    std::vector<int> m_held_table;
    void make_held_table();
    const Held* find_held(const Key& key);
    uint32_t m_generation = 0; // of the level scene the held pushes belong to
    bool m_open = false;
};

// Settling passes after each collision phase.
constexpr int kContactSettlePasses = 6;
// Overlap passes after them; overlaps below the slop are left, so that resting bodies stay in touch.
constexpr int kContactSeparatePasses = 4;
constexpr float kContactSlop = 0.05f;
// How far apart two bodies may lie and still be settled together as near contacts.
constexpr float NEAR_CONTACT_MARGIN = 0.5f;

// The velocity change of one contact point between two bodies; velocities and angular velocities are
// changed in place. Body 1 gets +I, body 2 gets -I, each only when its inverse mass is above 0.
void solve_impact(const Vec2& n, float time, float mu, float e, const Vec2& point1, const Vec2& pos1,
                  Vec2& vel1, float& w1, float inv_mass1, float inv_inertia1, const Vec2& point2,
                  const Vec2& pos2, Vec2& vel2, float& w2, float inv_mass2, float inv_inertia2);
