#include "physics/contact.h"

#include "core/kernel.h"
#include "physics/body.h"

#include <cmath>

Contact::Contact(const Vec2* points_a, const Vec2* points_b, int count, const Vec2& normal, float time,
                 Body* a, Body* b)
    : m_a(a), m_b(b), m_normal(normal), m_time(time), m_count(0) {
    for (int i = 0; i < count && m_count < 2; ++i) {
        m_pairs[m_count][0] = points_a[i];
        m_pairs[m_count][1] = points_b[i];
        ++m_count;
    }
}

void Contact::resolve() {
    if (m_time < 0) resolve_overlap();
    resolve_collision();
}

void Contact::resolve_overlap() {
    if (!m_a || !m_b || m_count == 0) return;
    for (int i = 0; i < m_count; ++i) separate_point(m_pairs[i][0], m_pairs[i][1]);
}

void Contact::resolve_collision() {
    if (!m_a || !m_b || m_count == 0) return;
    for (int i = 0; i < m_count; ++i) collide_point(m_pairs[i][0], m_pairs[i][1]);
}

void Contact::separate_point(const Vec2& pa, const Vec2& pb) {
    Vec2 d = (pb - pa) * m_overlap_fraction;
    float ma = m_a->m_inv_mass;
    float mb = m_b->m_inv_mass;
    float sum = ma + mb;
    if (ma > 0) {
        Vec2 s = d * (ma / sum);
        m_a->position() += s;
        m_a->old_position() += s;
    }
    if (mb > 0) {
        Vec2 s = d * (-mb / sum);
        m_b->position() += s;
        m_b->old_position() += s;
    }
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
    float h = g_game_dt != 0 ? g_game_dt : 0.02f;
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
