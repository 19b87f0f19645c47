#include "physics/contact.h"

#include "core/config.h"
#include "core/kernel.h"
#include "physics/body.h"
#include "physics/physics_world.h"
#include "scene/ph_state.h"
#include "scene/sg.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

Contact::Contact(const Vec2* points_a, const Vec2* points_b, int count, const Vec2& normal, float time,
                 Body* a, Body* b, float step)
    : m_a(a), m_b(b), m_normal(normal), m_time(time), m_count(0), m_step(step) {
    for (int i = 0; i < count && m_count < 2; ++i) {
        m_pairs[m_count][0] = points_a[i];
        m_pairs[m_count][1] = points_b[i];
        ++m_count;
    }
}

void Contact::resolve() {
    if (g_contact_settling.is_open()) g_contact_settling.record(*this);
    if (m_time < 0) resolve_overlap();
    resolve_collision();
}

void Contact::resolve_overlap() {
    if (!m_a || !m_b || m_count == 0) return;
    for (int i = 0; i < m_count; ++i) separate_point(m_pairs[i][0], m_pairs[i][1]);
}

namespace {

// Ends of a two-point contact closer in depth than this lie level: they keep their order.
constexpr float LEVEL_ENDS = 0.001f;

} // namespace

void Contact::resolve_collision() {
    if (!m_a || !m_b || m_count == 0) return;
    // The point taken first stops the whole approach on its own and leaves the other little or nothing.
    // The deeper end is the one the body leans on: pushed out first, it levels the body. The shallow end
    // pushed out first would turn the body further onto the deep one, so that a body sliding on a face
    // would tip forward a little more every step until it rolled.
    int first = 0;
    if (m_count == 2) {
        Vec2 d0 = m_pairs[0][0] - m_pairs[0][1], d1 = m_pairs[1][0] - m_pairs[1][1];
        float gap0 = d0.x * m_normal.x + d0.y * m_normal.y;
        float gap1 = d1.x * m_normal.x + d1.y * m_normal.y;
        if (gap1 < gap0 - LEVEL_ENDS) first = 1;
    }
    for (int k = 0; k < m_count; ++k) {
        int i = k == 0 ? first : 1 - first;
        collide_point(m_pairs[i][0], m_pairs[i][1]);
    }
}

namespace {

// Moves A by d and B by -d, shared by inverse mass (a static body stays), position and previous
// position alike, so that no speed is made.
void move_apart(Body* a, Body* b, const Vec2& d) {
    float ma = a->m_inv_mass;
    float mb = b->m_inv_mass;
    float sum = ma + mb;
    if (ma > 0) {
        Vec2 s = d * (ma / sum);
        a->position() += s;
        a->old_position() += s;
    }
    if (mb > 0) {
        Vec2 s = d * (-mb / sum);
        b->position() += s;
        b->old_position() += s;
    }
}

} // namespace

void Contact::separate_point(const Vec2& pa, const Vec2& pb) {
    move_apart(m_a, m_b, (pb - pa) * m_overlap_fraction);
}

void Contact::collide_point(const Vec2& pa, const Vec2& pb) {
    Vec2 n = m_normal * -1.0f;
    Vec2 va = m_a->velocity(), vb = m_b->velocity();
    float wa = m_a->angular_velocity(), wb = m_b->angular_velocity();
    float e = (m_a->m_cur_fCoR + m_b->m_cur_fCoR) * 0.5f;
    float mu = (m_a->m_cur_fCoF + m_b->m_cur_fCoF) * 0.5f;
    solve_impact(n, m_time, mu, e, pb, m_b->position(), m_b->velocity(), m_b->angular_velocity(),
                 m_b->m_inv_mass, m_b->m_inv_inertia, pa, m_a->position(), m_a->velocity(),
                 m_a->angular_velocity(), m_a->m_inv_mass, m_a->m_inv_inertia);
    float h = m_step;
    m_a->old_position() += (va - m_a->velocity()) * h;
    m_a->old_angle() += (wa - m_a->angular_velocity()) * h;
    m_b->old_position() += (vb - m_b->velocity()) * h;
    m_b->old_angle() += (wb - m_b->angular_velocity()) * h;
}

void solve_impact(const Vec2& n, float time, float mu, float e, const Vec2& point1, const Vec2& pos1,
                  Vec2& vel1, float& w1, float inv_mass1, float inv_inertia1, const Vec2& point2,
                  const Vec2& pos2, Vec2& vel2, float& w2, float inv_mass2, float inv_inertia2) {
    float t = time > 0 ? time : 0.0f;
    Vec2 r1 = point1 - (pos1 + vel1 * t);
    Vec2 r2 = point2 - (pos2 + vel2 * t);
    Vec2 u1(vel1.x + w1 * r1.y, vel1.y - w1 * r1.x);
    Vec2 u2(vel2.x + w2 * r2.y, vel2.y - w2 * r2.x);
    Vec2 rel = u1 - u2;
    float vn = rel.x * n.x + rel.y * n.y;
    if (vn > 0) return;
    Vec2 tangent = rel - n * vn;
    float tlen = std::sqrt(tangent.x * tangent.x + tangent.y * tangent.y);
    // A sliding speed below a ten-thousandth of the closing speed is rounding left over from the normal,
    // not sliding: given a direction, it would draw the full friction impulse sideways.
    if (tlen <= 1e-4f * std::fabs(vn)) tlen = 0;
    Vec2 that = tlen != 0 ? tangent * (1.0f / tlen) : Vec2();
    float c1 = r1.x * n.y - r1.y * n.x;
    float c2 = r2.x * n.y - r2.y * n.x;
    float k = inv_mass1 + inv_mass2 + c1 * c1 * inv_inertia1 + c2 * c2 * inv_inertia2;
    if (k == 0) return; // two static bodies: nothing can move
    float j0 = vn / k;
    float j = -(1 + e) * j0;
    Vec2 impulse = n * j + that * (mu * j0);
    if (inv_mass1 > 0) {
        vel1 += impulse * inv_mass1;
        w1 -= inv_inertia1 * (r1.x * impulse.y - r1.y * impulse.x);
    }
    if (inv_mass2 > 0) {
        vel2 -= impulse * inv_mass2;
        w2 += inv_inertia2 * (r2.x * impulse.y - r2.y * impulse.x);
    }
    if (vn < 0 && mu > 0 && tlen / std::fabs(vn) < mu) {
        solve_impact(that * -1.0f, 0, 0, 0.4f, point1, pos1, vel1, w1, inv_mass1, inv_inertia1, point2, pos2,
                     vel2, w2, inv_mass2, inv_inertia2);
    }
}

namespace {

// Turning effect of a push along d at r from a body's centre: the push P on a body turns it by
// -(r x P), with r x P = r.x P.y - r.y P.x.
inline float lever(const Vec2& r, const Vec2& d) {
    return r.y * d.x - r.x * d.y;
}

} // namespace

// What the passes read and change of one body.
struct ContactSettling::Flat {
    Vec2 pos, old_pos, vel;
    // What gravity adds to the velocity in the next step: the contacts of a pile are settled against
    // the speed its bodies will have, so that it does not sink a step's fall into its floor every
    // step. Zero for a body that bears on no other movable body.
    Vec2 fall;
    float old_angle = 0, spin = 0;
    float inv_mass = 0, inv_inertia = 0;
    // The values as three rows of four floats (pos, old_pos; vel, fall; old_angle, spin, inv_mass,
    // inv_inertia), for the four-wide passes.
    float* row(int r) { return reinterpret_cast<float*>(this) + 4 * r; }
};

// One entry as the passes see it: its bodies' places in the flat copies and what stays the same
// through the passes (arms and masses do not change in the collision phase), beside the pushes they
// change, so that a pass reads one row per entry.
struct ContactSettling::Row {
    int a = 0, b = 0; // places in m_flat
    int count = 0;
    bool movable = false;
    Vec2 normal; // from B towards A
    float mu = 0;
    float push[2] = {0, 0}, rub[2] = {0, 0};
    Vec2 arm_a[2], arm_b[2];
    // Per point: how hard the two bodies resist a push along the normal and along the face.
    float kn[2] = {0, 0}, kt[2] = {0, 0};
    // The gap the point may close in a step, as a speed.
    float bias[2] = {0, 0};
};

void ContactSettling::clear() {
    m_contacts.clear();
    m_held.clear();
    m_open = false;
}

void ContactSettling::open() {
    m_contacts.clear();
    m_open = true;
}

void ContactSettling::close() {
    m_open = false;
}

void ContactSettling::record(const Contact& c) {
    if (!c.m_a || !c.m_b || c.m_count == 0) return;
    Entry e{};
    e.a = c.m_a;
    e.b = c.m_b;
    e.normal = c.m_normal;
    e.count = c.m_count;
    float t = c.m_time > 0 ? c.m_time : 0.0f;
    Vec2 at_a = c.m_a->position() + c.m_a->velocity() * t;
    Vec2 at_b = c.m_b->position() + c.m_b->velocity() * t;
    for (int i = 0; i < c.m_count; ++i) {
        e.arm_a[i] = c.m_pairs[i][0] - at_a;
        e.arm_b[i] = c.m_pairs[i][1] - at_b;
    }
    m_contacts.push_back(e);
}

void ContactSettling::record_near(Body* a, Body* b, const Vec2* points_a, const Vec2* points_b, int count,
                                  const Vec2& normal) {
    if (!m_open || !a || !b || count <= 0) return;
    Entry e{};
    e.a = a;
    e.b = b;
    e.normal = normal;
    e.count = count > 2 ? 2 : count;
    for (int i = 0; i < e.count; ++i) {
        e.arm_a[i] = points_a[i] - a->position();
        e.arm_b[i] = points_b[i] - b->position();
        Vec2 d = points_a[i] - points_b[i];
        e.gap[i] = std::max(d.x * normal.x + d.y * normal.y, 0.0f);
    }
    m_contacts.push_back(e);
}

namespace {

inline void ask(const void* p) {
    __builtin_prefetch(p, 1, 3);
}

} // namespace

void ContactSettling::gather() {
    if (++m_mark == 0) ++m_mark;
    m_flat.clear();
    m_flat_bodies.clear();
    m_flat_states.clear();
    m_rows.clear();
    m_keys.clear();
    auto slot = [this](Body* b) {
        if (b->m_settle_mark != m_mark) {
            b->m_settle_mark = m_mark;
            b->m_settle_slot = int(m_flat.size());
            Flat f;
            f.pos = b->position();
            f.old_pos = b->old_position();
            f.vel = b->velocity();
            f.old_angle = b->old_angle();
            f.spin = b->angular_velocity();
            f.inv_mass = b->m_inv_mass;
            f.inv_inertia = b->m_inv_inertia;
            m_flat.push_back(f);
            m_flat_bodies.push_back(b);
            m_flat_states.push_back(b->m_state);
        }
        return b->m_settle_slot;
    };
    // Only bodies that bear on one another are settled against the next step's fall: a pile needs it
    // to hold its weight, while a body alone on the ground is stopped well enough by its own impacts,
    // which also give its sliding friction.
    const Vec2 fall(0, PH_G * m_dt);
    auto falls = [](const Body* b) { return b->m_inv_mass > 0 && !(b->m_meta & META_LIFT) && !b->m_stuck; };
    const float h = m_dt;
    // The entries' bodies lie far apart and the collision walk has long left them: the lines read of
    // them are asked for some entries ahead, their states nearer, once the bodies' lines have come.
    auto lines = [](const Body* b) {
        ask(b);
        ask(&b->m_active);
        ask(&b->m_inv_mass);
        ask(&b->m_cur_fCoF);
        ask(&b->m_meta);
        ask(&b->m_stuck);
        ask(&b->m_settle_mark);
    };
    constexpr size_t ahead_body = 8, ahead_state = 4;
    const size_t entries = m_contacts.size();
    for (size_t k = 0; k < entries; ++k) {
        if (k + ahead_body < entries) {
            lines(m_contacts[k + ahead_body].a);
            lines(m_contacts[k + ahead_body].b);
        }
        if (k + ahead_state < entries)
            for (const Body* b : {m_contacts[k + ahead_state].a, m_contacts[k + ahead_state].b})
                if (const phState* s = b->m_state) {
                    ask(&s->m_pos);
                    ask(&s->m_ang_vel);
                }
        const Entry& e = m_contacts[k];
        Row x;
        x.a = slot(e.a);
        x.b = slot(e.b);
        Body* a = e.a;
        Body* b = e.b;
        m_keys.push_back({a->m_iId, b->m_iId});
        x.movable = a->is_active() && b->is_active() && (a->m_inv_mass > 0 || b->m_inv_mass > 0);
        const float ma = a->m_inv_mass > 0 ? a->m_inv_mass : 0;
        const float mb = b->m_inv_mass > 0 ? b->m_inv_mass : 0;
        const float ia = ma > 0 ? a->m_inv_inertia : 0;
        const float ib = mb > 0 ? b->m_inv_inertia : 0;
        x.mu = (a->m_cur_fCoF + b->m_cur_fCoF) * 0.5f;
        x.count = e.count;
        const Vec2 n = e.normal;
        x.normal = n;
        const Vec2 t(-n.y, n.x);
        for (int i = 0; i < e.count; ++i) {
            x.arm_a[i] = e.arm_a[i];
            x.arm_b[i] = e.arm_b[i];
            float la = lever(e.arm_a[i], n), lb = lever(e.arm_b[i], n);
            const float kn = ma + mb + la * la * ia + lb * lb * ib;
            float lta = lever(e.arm_a[i], t), ltb = lever(e.arm_b[i], t);
            const float kt = ma + mb + lta * lta * ia + ltb * ltb * ib;
            x.kn[i] = kn;
            x.kt[i] = kt;
            x.bias[i] = e.gap[i] / h;
        }
        if (x.movable && ma > 0 && mb > 0) {
            if (falls(a)) m_flat[size_t(x.a)].fall = fall;
            if (falls(b)) m_flat[size_t(x.b)].fall = fall;
        }
        m_rows.push_back(x);
    }
}

void ContactSettling::scatter() {
    // The states lie far apart: each is asked for a few bodies ahead of its write.
    constexpr size_t ahead = 8;
    const size_t count = m_flat.size();
    for (size_t k = 0; k < count; ++k) {
        if (k + ahead < count) {
            const phState* next = m_flat_states[k + ahead];
            ask(&next->m_pos);
            ask(&next->m_ang_vel);
        }
        phState* s = m_flat_states[k];
        const Flat& f = m_flat[k];
        s->m_pos = f.pos;
        s->m_prev_pos = f.old_pos;
        s->m_vel = f.vel;
        s->m_prev_angle = f.old_angle;
        s->m_ang_vel = f.spin;
    }
}

namespace {

// Push p at the arms of a contact's two flat bodies (A takes +p, B -p). The velocity change goes into
// the previous pose too, so that the next integration carries it.
template <class Flat>
inline void give(Flat& a, Flat& b, const Vec2& arm_a, const Vec2& arm_b, const Vec2& p, float h) {
    if (a.inv_mass > 0) {
        Vec2 dv = p * a.inv_mass;
        float dw = a.inv_inertia * lever(arm_a, p);
        a.vel += dv;
        a.spin += dw;
        a.old_pos -= dv * h;
        a.old_angle -= dw * h;
    }
    if (b.inv_mass > 0) {
        Vec2 dv = p * -b.inv_mass;
        float dw = -b.inv_inertia * lever(arm_b, p);
        b.vel += dv;
        b.spin += dw;
        b.old_pos -= dv * h;
        b.old_angle -= dw * h;
    }
}

// A zero push given to the two bodies changes not one bit of them: every change it makes is a zero
// (finite masses, arms and step) added to or taken from a value that is not a negative zero (-0 + +0 is +0,
// every other sum with a zero keeps the value). A pass leaves most contacts that do not press as they
// were: skipping their push lets the next contact of the same body start without waiting for it.
inline bool finite(float v) {
    return (std::bit_cast<uint32_t>(v) & 0x7f800000u) != 0x7f800000u;
}
// 1 for a negative zero, else 0: a number, so that several can be or-ed without branches.
inline unsigned negative_zero(float v) {
    return std::bit_cast<uint32_t>(v) == 0x80000000u;
}
template <class Flat> inline bool zero_keeps(const Flat& f, const Vec2& arm) {
    return finite(f.inv_mass) && finite(f.inv_inertia) && finite(arm.x) && finite(arm.y) &&
           !(negative_zero(f.vel.x) | negative_zero(f.vel.y) | negative_zero(f.spin) |
             negative_zero(f.old_pos.x) | negative_zero(f.old_pos.y) | negative_zero(f.old_angle));
}

} // namespace

void ContactSettling::push(size_t k, int i, const Vec2& p, float h) {
    const Row& x = m_rows[k];
    give(m_flat[size_t(x.a)], m_flat[size_t(x.b)], x.arm_a[i], x.arm_b[i], p, h);
}

Vec2 ContactSettling::relative_velocity(const Flat& a, const Flat& b, const Vec2& ra, const Vec2& rb) {
    const Vec2 va = a.vel + a.fall;
    const Vec2 vb = b.vel + b.fall;
    // A point r of a body turning with w moves with (w r.y, -w r.x).
    return Vec2(va.x + a.spin * ra.y - vb.x - b.spin * rb.y, va.y - a.spin * ra.x - vb.y + b.spin * rb.x);
}

void ContactSettling::settle_one(size_t k, float h) {
    Row& x = m_rows[k];
    if (!x.movable) return;
    Flat& a = m_flat[size_t(x.a)];
    Flat& b = m_flat[size_t(x.b)];
    const Vec2 n = x.normal; // from B towards A
    const Vec2 t(-n.y, n.x);
    for (int i = 0; i < x.count; ++i) {
        if (x.kn[i] <= 0) continue;
        const Vec2& ra = x.arm_a[i];
        const Vec2& rb = x.arm_b[i];
        Vec2 rel = relative_velocity(a, b, ra, rb);
        float vn = rel.x * n.x + rel.y * n.y;
        // Pushes add up over the passes and may be taken back, but their sum never pulls.
        float total = std::max(x.push[i] - (vn + x.bias[i]) / x.kn[i], 0.0f);
        float jn = total - x.push[i];
        x.push[i] = total;
        float vt = rel.x * t.x + rel.y * t.y;
        // Friction stops the sliding, up to mu times the push.
        float limit = x.mu * total;
        const float kt = x.kt[i];
        float rub = clamp(x.rub[i] + (kt > 0 ? -vt / kt : 0), -limit, limit);
        float jt = rub - x.rub[i];
        x.rub[i] = rub;
        const Vec2 p = n * jn + t * jt;
        if (p.x == 0 && p.y == 0 && finite(h) && zero_keeps(a, ra) && zero_keeps(b, rb)) continue;
        give(a, b, ra, rb, p, h);
    }
}

void ContactSettling::separate_one(size_t k, float) {
    const Row& x = m_rows[k];
    if (!x.movable) return;
    Flat& a = m_flat[size_t(x.a)];
    Flat& b = m_flat[size_t(x.b)];
    for (int i = 0; i < x.count; ++i) {
        // Bodies do not turn in the collision phase, so the points keep their arms.
        Vec2 gap = (a.pos + x.arm_a[i]) - (b.pos + x.arm_b[i]);
        float depth = -(gap.x * x.normal.x + gap.y * x.normal.y) - kContactSlop;
        // Like the first overlap correction: half the depth, shared by inverse mass, position and
        // previous position alike.
        if (depth > 0) {
            Vec2 d = x.normal * (depth * 0.5f);
            float ma = a.inv_mass, mb = b.inv_mass;
            float sum = ma + mb;
            if (ma > 0) {
                Vec2 s = d * (ma / sum);
                a.pos += s;
                a.old_pos += s;
            }
            if (mb > 0) {
                Vec2 s = d * (-mb / sum);
                b.pos += s;
                b.old_pos += s;
            }
        }
    }
}

void ContactSettling::make_waves() {
    const int entries = int(m_rows.size());
    std::vector<int>& last = m_wave_start; // per flat body while the waves are made: its last wave
    last.assign(m_flat.size(), -1);
    m_wave_of.resize(size_t(entries));
    int waves = 0;
    for (int k = 0; k < entries; ++k) {
        const Row& x = m_rows[size_t(k)];
        m_wave_of[size_t(k)] = -1; // a pass leaves an entry that cannot move alone
        if (!x.movable) continue;
        // Only a body that moves is changed by a pass; one that does not is read alike by all.
        const bool moves_a = m_flat[size_t(x.a)].inv_mass > 0;
        const bool moves_b = m_flat[size_t(x.b)].inv_mass > 0;
        int wave = 0;
        if (moves_a) wave = std::max(wave, last[size_t(x.a)] + 1);
        if (moves_b) wave = std::max(wave, last[size_t(x.b)] + 1);
        if (moves_a) last[size_t(x.a)] = wave;
        if (moves_b) last[size_t(x.b)] = wave;
        m_wave_of[size_t(k)] = wave;
        waves = std::max(waves, wave + 1);
    }
    // The entries by wave (counting sort, stable).
    m_wave_start.assign(size_t(waves) + 1, 0);
    for (int k = 0; k < entries; ++k)
        if (m_wave_of[size_t(k)] >= 0) ++m_wave_start[size_t(m_wave_of[size_t(k)]) + 1];
    for (int w = 0; w < waves; ++w) m_wave_start[size_t(w) + 1] += m_wave_start[size_t(w)];
    m_waves.resize(size_t(m_wave_start[size_t(waves)]));
    m_order.assign(m_wave_start.begin(), m_wave_start.end() - 1); // fill cursors
    for (int k = 0; k < entries; ++k)
        if (m_wave_of[size_t(k)] >= 0) m_waves[size_t(m_order[size_t(m_wave_of[size_t(k)])]++)] = k;
}

#if defined(__SSE2__)
namespace {

inline __m128 pick(__m128 mask, __m128 yes, __m128 no) {
    return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no));
}

} // namespace
#endif

// Four entries of one wave: their rows' values that the passes only read, and the pushes they change.
struct alignas(16) ContactSettling::Quad {
    float nx[4], ny[4], mu[4];
    struct Point {
        uint32_t on[4]; // all ones where the entry has the point and its kn is not <= 0
        float kn[4], kt[4], bias[4];
        float rax[4], ray[4], rbx[4], rby[4];
        float push[4], rub[4];
    } point[2];
    int entry[4];
    int a[4], b[4]; // the entries' places in m_flat
    bool any[2];    // some lane takes the point
};

// Made and dropped where the four-wide entries' type is complete.
ContactSettling::ContactSettling() = default;
ContactSettling::~ContactSettling() = default;

void ContactSettling::make_quads() {
    const int waves = int(m_wave_start.size()) - 1;
    m_wave_quads.assign(size_t(waves) + 1, 0);
    size_t quads = 0;
    for (int w = 0; w < waves; ++w) {
        m_wave_quads[size_t(w)] = int(quads);
        quads += size_t(m_wave_start[size_t(w) + 1] - m_wave_start[size_t(w)]) / 4;
    }
    m_wave_quads[size_t(waves)] = int(quads);
    m_quads.resize(quads);
    size_t at = 0;
    for (int w = 0; w < waves; ++w) {
        const int* e = m_waves.data() + m_wave_start[size_t(w)];
        const int* end = m_waves.data() + m_wave_start[size_t(w) + 1];
        for (; end - e >= 4; e += 4) {
            Quad& q = m_quads[at++];
            for (int l = 0; l < 4; ++l) {
                const Row& x = m_rows[size_t(e[l])];
                q.entry[l] = e[l];
                q.a[l] = x.a;
                q.b[l] = x.b;
                q.nx[l] = x.normal.x;
                q.ny[l] = x.normal.y;
                q.mu[l] = x.mu;
                for (int i = 0; i < 2; ++i) {
                    Quad::Point& p = q.point[i];
                    p.on[l] = x.count > i && !(x.kn[i] <= 0) ? ~0u : 0u;
                    p.kn[l] = x.kn[i];
                    p.kt[l] = x.kt[i];
                    p.bias[l] = x.bias[i];
                    p.rax[l] = x.arm_a[i].x;
                    p.ray[l] = x.arm_a[i].y;
                    p.rbx[l] = x.arm_b[i].x;
                    p.rby[l] = x.arm_b[i].y;
                    p.push[l] = x.push[i];
                    p.rub[l] = x.rub[i];
                }
            }
            for (int i = 0; i < 2; ++i) {
                const uint32_t* on = q.point[i].on;
                q.any[i] = (on[0] | on[1] | on[2] | on[3]) != 0;
            }
        }
    }
}

void ContactSettling::unmake_quads() {
    for (const Quad& q : m_quads)
        for (int l = 0; l < 4; ++l) {
            Row& x = m_rows[size_t(q.entry[l])];
            for (int i = 0; i < 2; ++i) {
                x.push[i] = q.point[i].push[l];
                x.rub[i] = q.point[i].rub[l];
            }
        }
}

// settle_one for the four entries of a quad at once, each lane doing the operations of one entry in
// the same order: the four share no moving body, so each ends as it would alone. A zero push is given
// too, which changes a body as little as skipping it does (see zero_keeps) or is what settle_one does.
void ContactSettling::settle_four(Quad& q, float h) {
#if defined(__SSE2__)
    Flat* fa[4];
    Flat* fb[4];
    for (int l = 0; l < 4; ++l) {
        fa[l] = &m_flat[size_t(q.a[l])];
        fb[l] = &m_flat[size_t(q.b[l])];
    }
    static_assert(sizeof(Flat) == 12 * sizeof(float) && std::is_standard_layout_v<Flat>,
                  "a flat body is read as three rows of four floats");
    // Each body's values come in three vectors (see Flat), the four lanes' turned into one vector per
    // value: the same floats, fetched a row at a time instead of one by one.
    __m128 a_row[3][4], b_row[3][4];
    for (int l = 0; l < 4; ++l)
        for (int r = 0; r < 3; ++r) {
            a_row[r][l] = _mm_loadu_ps(fa[l]->row(r));
            b_row[r][l] = _mm_loadu_ps(fb[l]->row(r));
        }
    for (int r = 0; r < 3; ++r) {
        _MM_TRANSPOSE4_PS(a_row[r][0], a_row[r][1], a_row[r][2], a_row[r][3]);
        _MM_TRANSPOSE4_PS(b_row[r][0], b_row[r][1], b_row[r][2], b_row[r][3]);
    }
    // Row 0: pos, old_pos; row 1: vel, fall; row 2: old_angle, spin, inv_mass, inv_inertia.
    __m128 a_vx = a_row[1][0], a_vy = a_row[1][1], a_w = a_row[2][1];
    __m128 a_px = a_row[0][2], a_py = a_row[0][3], a_pw = a_row[2][0];
    const __m128 a_fx = a_row[1][2], a_fy = a_row[1][3], a_m = a_row[2][2], a_i = a_row[2][3];
    __m128 b_vx = b_row[1][0], b_vy = b_row[1][1], b_w = b_row[2][1];
    __m128 b_px = b_row[0][2], b_py = b_row[0][3], b_pw = b_row[2][0];
    const __m128 b_fx = b_row[1][2], b_fy = b_row[1][3], b_m = b_row[2][2], b_i = b_row[2][3];
    const __m128 nx = _mm_load_ps(q.nx);
    const __m128 ny = _mm_load_ps(q.ny);
    const __m128 mu = _mm_load_ps(q.mu);
    const __m128 zero = _mm_setzero_ps();
    const __m128 sign = _mm_set1_ps(-0.0f);
    const __m128 hh = _mm_set1_ps(h);
    // t = (-n.y, n.x); the negation flips the sign bit only, as the scalar one does.
    const __m128 tx = _mm_xor_ps(ny, sign);
    const __m128 ty = nx;
    const __m128 moves_a = _mm_cmpgt_ps(a_m, zero);
    const __m128 moves_b = _mm_cmpgt_ps(b_m, zero);
    const __m128 neg_b_m = _mm_xor_ps(b_m, sign);
    const __m128 neg_b_i = _mm_xor_ps(b_i, sign);
    for (int i = 0; i < 2; ++i) {
        if (!q.any[i]) continue;
        Quad::Point& pt = q.point[i];
        const __m128 on = _mm_load_ps(reinterpret_cast<const float*>(pt.on));
        const __m128 kn = _mm_load_ps(pt.kn);
        const __m128 rax = _mm_load_ps(pt.rax);
        const __m128 ray = _mm_load_ps(pt.ray);
        const __m128 rbx = _mm_load_ps(pt.rbx);
        const __m128 rby = _mm_load_ps(pt.rby);
        const __m128 push = _mm_load_ps(pt.push);
        const __m128 rub = _mm_load_ps(pt.rub);
        const __m128 kt = _mm_load_ps(pt.kt);
        const __m128 bias = _mm_load_ps(pt.bias);
        // relative_velocity
        const __m128 vax = _mm_add_ps(a_vx, a_fx), vay = _mm_add_ps(a_vy, a_fy);
        const __m128 vbx = _mm_add_ps(b_vx, b_fx), vby = _mm_add_ps(b_vy, b_fy);
        const __m128 relx =
            _mm_sub_ps(_mm_sub_ps(_mm_add_ps(vax, _mm_mul_ps(a_w, ray)), vbx), _mm_mul_ps(b_w, rby));
        const __m128 rely =
            _mm_add_ps(_mm_sub_ps(_mm_sub_ps(vay, _mm_mul_ps(a_w, rax)), vby), _mm_mul_ps(b_w, rbx));
        const __m128 vn = _mm_add_ps(_mm_mul_ps(relx, nx), _mm_mul_ps(rely, ny));
        // std::max(push - (vn + bias) / kn, 0): 0 > v ? 0 : v.
        const __m128 total = _mm_max_ps(zero, _mm_sub_ps(push, _mm_div_ps(_mm_add_ps(vn, bias), kn)));
        const __m128 jn = _mm_sub_ps(total, push);
        const __m128 vt = _mm_add_ps(_mm_mul_ps(relx, tx), _mm_mul_ps(rely, ty));
        const __m128 limit = _mm_mul_ps(mu, total);
        // kt > 0 ? -vt / kt : 0
        const __m128 slide = _mm_and_ps(_mm_cmpgt_ps(kt, zero), _mm_div_ps(_mm_xor_ps(vt, sign), kt));
        // clamp(v, -limit, limit): v < lo ? lo : (hi < v ? hi : v)
        const __m128 v = _mm_add_ps(rub, slide);
        const __m128 lo = _mm_xor_ps(limit, sign);
        const __m128 rub2 = pick(_mm_cmplt_ps(v, lo), lo, _mm_min_ps(limit, v));
        const __m128 jt = _mm_sub_ps(rub2, rub);
        const __m128 px = _mm_add_ps(_mm_mul_ps(nx, jn), _mm_mul_ps(tx, jt));
        const __m128 py = _mm_add_ps(_mm_mul_ps(ny, jn), _mm_mul_ps(ty, jt));
        // The lanes that take the point keep their new pushes.
        _mm_store_ps(pt.push, pick(on, total, push));
        _mm_store_ps(pt.rub, pick(on, rub2, rub));
        // give(): A takes +p, B -p, each only when it moves.
        {
            const __m128 dvx = _mm_mul_ps(px, a_m), dvy = _mm_mul_ps(py, a_m);
            const __m128 dw = _mm_mul_ps(a_i, _mm_sub_ps(_mm_mul_ps(ray, px), _mm_mul_ps(rax, py)));
            const __m128 on_a = _mm_and_ps(on, moves_a);
            a_vx = pick(on_a, _mm_add_ps(a_vx, dvx), a_vx);
            a_vy = pick(on_a, _mm_add_ps(a_vy, dvy), a_vy);
            a_w = pick(on_a, _mm_add_ps(a_w, dw), a_w);
            a_px = pick(on_a, _mm_sub_ps(a_px, _mm_mul_ps(dvx, hh)), a_px);
            a_py = pick(on_a, _mm_sub_ps(a_py, _mm_mul_ps(dvy, hh)), a_py);
            a_pw = pick(on_a, _mm_sub_ps(a_pw, _mm_mul_ps(dw, hh)), a_pw);
        }
        {
            const __m128 dvx = _mm_mul_ps(px, neg_b_m), dvy = _mm_mul_ps(py, neg_b_m);
            const __m128 dw = _mm_mul_ps(neg_b_i, _mm_sub_ps(_mm_mul_ps(rby, px), _mm_mul_ps(rbx, py)));
            const __m128 on_b = _mm_and_ps(on, moves_b);
            b_vx = pick(on_b, _mm_add_ps(b_vx, dvx), b_vx);
            b_vy = pick(on_b, _mm_add_ps(b_vy, dvy), b_vy);
            b_w = pick(on_b, _mm_add_ps(b_w, dw), b_w);
            b_px = pick(on_b, _mm_sub_ps(b_px, _mm_mul_ps(dvx, hh)), b_px);
            b_py = pick(on_b, _mm_sub_ps(b_py, _mm_mul_ps(dvy, hh)), b_py);
            b_pw = pick(on_b, _mm_sub_ps(b_pw, _mm_mul_ps(dw, hh)), b_pw);
        }
    }
    // Back into the bodies that move (one that does not is shared by several lanes and unchanged), a
    // row at a time; what the passes do not change goes back as it came.
    auto put = [](Flat* const* f, int moves, __m128(&row)[3][4], __m128 vx, __m128 vy, __m128 w, __m128 px,
                  __m128 py, __m128 pw) {
        row[0][2] = px;
        row[0][3] = py;
        row[1][0] = vx;
        row[1][1] = vy;
        row[2][0] = pw;
        row[2][1] = w;
        for (int r = 0; r < 3; ++r) _MM_TRANSPOSE4_PS(row[r][0], row[r][1], row[r][2], row[r][3]);
        for (int l = 0; l < 4; ++l)
            if (moves & (1 << l))
                for (int r = 0; r < 3; ++r) _mm_storeu_ps(f[l]->row(r), row[r][l]);
    };
    put(fa, _mm_movemask_ps(moves_a), a_row, a_vx, a_vy, a_w, a_px, a_py, a_pw);
    put(fb, _mm_movemask_ps(moves_b), b_row, b_vx, b_vy, b_w, b_px, b_py, b_pw);
#else
    for (int l = 0; l < 4; ++l) {
        Row& x = m_rows[size_t(q.entry[l])];
        for (int i = 0; i < 2; ++i) {
            x.push[i] = q.point[i].push[l];
            x.rub[i] = q.point[i].rub[l];
        }
        settle_one(size_t(q.entry[l]), h);
        for (int i = 0; i < 2; ++i) {
            q.point[i].push[l] = x.push[i];
            q.point[i].rub[l] = x.rub[i];
        }
    }
#endif
}

bool ContactSettling::rank_from_ground() {
    const int bodies = int(m_flat.size());
    const int entries = int(m_contacts.size());
    constexpr int FAR = 1 << 30;
    // The contact graph, and each body's distance in it from the bodies that do not move.
    m_adjacent_at.assign(size_t(bodies) + 1, 0);
    for (int k = 0; k < entries; ++k) {
        const Row& x = m_rows[size_t(k)];
        if (!x.movable) continue;
        ++m_adjacent_at[size_t(x.a) + 1];
        ++m_adjacent_at[size_t(x.b) + 1];
    }
    for (int i = 0; i < bodies; ++i) m_adjacent_at[size_t(i) + 1] += m_adjacent_at[size_t(i)];
    m_adjacent.resize(size_t(m_adjacent_at[size_t(bodies)]));
    m_order.assign(m_adjacent_at.begin(), m_adjacent_at.end() - 1); // fill cursors
    for (int k = 0; k < entries; ++k) {
        const Row& x = m_rows[size_t(k)];
        if (!x.movable) continue;
        m_adjacent[size_t(m_order[size_t(x.a)]++)] = x.b;
        m_adjacent[size_t(m_order[size_t(x.b)]++)] = x.a;
    }
    m_level.assign(size_t(bodies), FAR);
    m_order.clear(); // the breadth-first queue
    for (int i = 0; i < bodies; ++i)
        if (m_flat[size_t(i)].inv_mass <= 0 && m_adjacent_at[size_t(i) + 1] > m_adjacent_at[size_t(i)]) {
            m_level[size_t(i)] = 0;
            m_order.push_back(i);
        }
    if (m_order.empty()) return false;
    for (size_t q = 0; q < m_order.size(); ++q) {
        int i = m_order[q];
        for (int at = m_adjacent_at[size_t(i)]; at < m_adjacent_at[size_t(i) + 1]; ++at) {
            int j = m_adjacent[size_t(at)];
            if (m_level[size_t(j)] == FAR) {
                m_level[size_t(j)] = m_level[size_t(i)] + 1;
                m_order.push_back(j);
            }
        }
    }
    int top = m_level[size_t(m_order.back())];
    // Entries by the level of their lower body (counting sort, stable).
    std::vector<int>& start = m_adjacent_at; // reused: the graph is no longer needed
    start.assign(size_t(top) + 2, 0);
    auto lower = [this](const Row& x) { return std::min(m_level[size_t(x.a)], m_level[size_t(x.b)]); };
    for (int k = 0; k < entries; ++k) {
        const Row& x = m_rows[size_t(k)];
        if (x.movable && lower(x) != FAR) ++start[size_t(lower(x)) + 1];
    }
    for (int l = 0; l <= top; ++l) start[size_t(l) + 1] += start[size_t(l)];
    m_order.resize(size_t(start[size_t(top) + 1]));
    for (int k = 0; k < entries; ++k) {
        const Row& x = m_rows[size_t(k)];
        if (x.movable && lower(x) != FAR) m_order[size_t(start[size_t(lower(x))]++)] = k;
    }
    return true;
}

void ContactSettling::stop_from_ground(float h) {
    for (int k : m_order) {
        const Row& x = m_rows[size_t(k)];
        int la = m_level[size_t(x.a)], lb = m_level[size_t(x.b)];
        if (la == lb) continue; // side by side: left to the ordinary passes
        const bool a_up = la > lb;
        Flat& a = m_flat[size_t(x.a)];
        Flat& b = m_flat[size_t(x.b)];
        Flat& up = a_up ? a : b;
        if (up.inv_mass <= 0) continue;
        const Vec2 n = x.normal;
        // The fastest closing point decides; the upper body is moved along the normal without turning
        // it, so that a push at one end does not swing the other end into what lies below.
        float closing = 0;
        for (int i = 0; i < x.count; ++i) {
            Vec2 rel = relative_velocity(a, b, x.arm_a[i], x.arm_b[i]);
            closing = std::max(closing, -(rel.x * n.x + rel.y * n.y + x.bias[i]));
        }
        if (closing <= 0) continue;
        Vec2 dv = n * (a_up ? closing : -closing);
        up.vel += dv;
        up.old_pos -= dv * h;
    }
}

namespace {

inline uint32_t pair_hash(int64_t a, int64_t b) {
    uint64_t h =
        uint64_t(a) * 0x9E3779B97F4A7C15ull ^ (uint64_t(b) + 0x632BE59BD9B4E019ull) * 0xC2B2AE3D27D4EB4Full;
    return uint32_t(h >> 32) ^ uint32_t(h);
}

} // namespace

void ContactSettling::make_held_table() {
    size_t size = 16;
    while (size < m_held.size() * 2) size *= 2;
    m_held_table.assign(size, 0);
    const size_t mask = size - 1;
    for (size_t h = 0; h < m_held.size(); ++h) {
        size_t at = pair_hash(m_held[h].key.a, m_held[h].key.b) & mask;
        while (m_held_table[at] != 0) {
            if (m_held[size_t(m_held_table[at] - 1)].key == m_held[h].key) break; // the first stays
            at = (at + 1) & mask;
        }
        if (m_held_table[at] == 0) m_held_table[at] = int(h) + 1;
    }
}

const ContactSettling::Held* ContactSettling::find_held(const Key& key) {
    const size_t mask = m_held_table.size() - 1;
    for (size_t at = pair_hash(key.a, key.b) & mask; m_held_table[at] != 0; at = (at + 1) & mask) {
        const Held& h = m_held[size_t(m_held_table[at] - 1)];
        if (h.key == key) return &h;
    }
    return nullptr;
}

void ContactSettling::settle(int passes, const StepContext& step) {
    const float dt = step.step();
    m_dt = dt;
    if (m_generation != g_sg_generation) {
        m_held.clear();
        m_generation = g_sg_generation;
    }
    gather();
    // Start from what held each pair last step: a stack needs as many passes as it is tall to carry
    // its weight from a standing start, but only a few to follow it from one step to the next.
    // The pairs come in much the order they came in the last step: each is looked for a few places on
    // from where the last one was found, and only then in the held pushes sorted by pair.
    size_t cursor = 0;
    bool indexed = false;
    for (size_t k = 0; k < m_contacts.size(); ++k) {
        const Entry& e = m_contacts[k];
        const Key key = m_keys[k];
        if (key.a == 0 || key.b == 0) continue; // bodies outside the scene have no name
        const Held* it = nullptr;
        for (size_t s = cursor; s < m_held.size() && s < cursor + 4; ++s)
            if (m_held[s].key == key) {
                it = &m_held[s];
                cursor = s + 1;
                break;
            }
        if (!it) {
            if (!indexed) {
                make_held_table();
                indexed = true;
            }
            it = find_held(key);
            if (!it) continue;
            cursor = size_t(it - m_held.data()) + 1;
        }
        if (it->count != e.count) continue;
        if (it->normal.x * e.normal.x + it->normal.y * e.normal.y < 0.95f) continue;
        Row& x = m_rows[k];
        if (!x.movable) continue;
        const Vec2 t(-e.normal.y, e.normal.x);
        for (int i = 0; i < e.count; ++i) {
            x.push[i] = it->push[i];
            x.rub[i] = it->rub[i];
            push(k, i, e.normal * x.push[i] + t * x.rub[i], dt);
        }
    }
    // Alternately backwards and forwards, so that no end of a pile is always served last.
    auto sweep = [this](int count, auto one) {
        int n = int(m_contacts.size());
        for (int pass = 0; pass < count; ++pass) {
            if (pass % 2 == 0) {
                for (int i = n - 1; i >= 0; --i) one(size_t(i));
            } else {
                for (int i = 0; i < n; ++i) one(size_t(i));
            }
        }
    };
    // The velocity passes wave by wave: a pass changes only the moving bodies of each entry, and meets
    // them in the same order as entry by entry (the waves backwards on a backward pass), so the sums
    // come out the same to the bit, four entries of a wave at once.
    make_waves();
    if (m_four_wide) {
        make_quads();
    } else {
        m_quads.clear();
        m_wave_quads.assign(m_wave_start.size(), 0);
    }
    const int waves = int(m_wave_start.size()) - 1;
    for (int pass = 0; pass < passes; ++pass) {
        for (int step = 0; step < waves; ++step) {
            const int wave = pass % 2 == 0 ? waves - 1 - step : step;
            Quad* q = m_quads.data() + m_wave_quads[size_t(wave)];
            Quad* q_end = m_quads.data() + m_wave_quads[size_t(wave) + 1];
            for (; q != q_end; ++q) {
                // The bodies of the next quad: a wave's entries lie scattered over the bodies.
                if (q + 1 != q_end)
                    for (int l = 0; l < 4; ++l) {
                        ask(&m_flat[size_t(q[1].a[l])]);
                        ask(&m_flat[size_t(q[1].b[l])]);
                    }
                settle_four(*q, dt);
            }
            const int* at = m_waves.data() + m_wave_start[size_t(wave)] +
                            4 * (m_wave_quads[size_t(wave) + 1] - m_wave_quads[size_t(wave)]);
            const int* end = m_waves.data() + m_wave_start[size_t(wave) + 1];
            for (; at != end; ++at) settle_one(size_t(*at), dt);
        }
    }
    unmake_quads();
    bool grounded = rank_from_ground();
    if (grounded) stop_from_ground(dt);
    sweep(kContactSeparatePasses, [this, dt](size_t k) { separate_one(k, dt); });
    scatter();
    m_held.clear();
    for (size_t k = 0; k < m_contacts.size(); ++k) {
        const Entry& e = m_contacts[k];
        const Row& x = m_rows[k];
        Held h{m_keys[k], e.normal, e.count, {x.push[0], x.push[1]}, {x.rub[0], x.rub[1]}};
        m_held.push_back(h);
    }
}
