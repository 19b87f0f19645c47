#include "physics/broad_phase.h"

#include "physics/body.h"

#include <algorithm>
#include <cmath>

namespace {

float body_radius(const Body* b) {
    return b->m_mesh ? b->m_mesh->m_radius : 0.0f;
}

bool finite(const Vec2& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

} // namespace

void BroadPhase::build(Body* const* bodies, int count) {
    m_bodies = bodies;
    m_count = count < 0 ? 0 : count;
    m_entries.clear();
    m_keys.clear();
    m_loose_list.clear();
    m_built_pos.assign(m_count, Vec2());
    m_built_radius.assign(m_count, 0.0f);
    m_loose.assign(m_count, 0);

    // The axis with the larger spread of centres sweeps; the other axis only rejects.
    double sx = 0, sy = 0, sxx = 0, syy = 0;
    int n = 0;
    for (int k = 0; k < m_count; ++k) {
        Body* b = bodies[k];
        if (!b) continue;
        Vec2 p = b->position();
        float r = body_radius(b);
        m_built_pos[k] = p;
        m_built_radius[k] = r;
        if (!finite(p) || !std::isfinite(r)) {
            // A body without a finite place would pass every distance test: keep it out of the sweep
            // and test it against everything.
            m_loose[k] = 1;
            m_loose_list.push_back(k);
            continue;
        }
        sx += p.x;
        sy += p.y;
        sxx += double(p.x) * p.x;
        syy += double(p.y) * p.y;
        ++n;
    }
    bool sweep_x = true;
    if (n > 1) {
        double vx = sxx / n - (sx / n) * (sx / n);
        double vy = syy / n - (sy / n) * (sy / n);
        sweep_x = vx >= vy;
    }

    for (int k = 0; k < m_count; ++k) {
        Body* b = bodies[k];
        if (!b || m_loose[k]) continue;
        const Vec2& p = m_built_pos[k];
        // The filter lets a pair through within both radii + 5 (and picks items up within the first
        // radius + 10); each box takes half of that slack plus the drift margin.
        float h = m_built_radius[k] + 5.0f + MARGIN;
        float a = sweep_x ? p.x : p.y;
        float c = sweep_x ? p.y : p.x;
        m_entries.push_back({a - h, a + h, c - h, c + h, k});
    }
    std::sort(m_entries.begin(), m_entries.end(), [](const Entry& l, const Entry& r) {
        return l.lo < r.lo || (l.lo == r.lo && l.index < r.index);
    });

    for (size_t e = 0; e < m_entries.size(); ++e) {
        const Entry& a = m_entries[e];
        for (size_t f = e + 1; f < m_entries.size(); ++f) {
            const Entry& b = m_entries[f];
            if (b.lo > a.hi) break;
            if (b.lo2 > a.hi2 || a.lo2 > b.hi2) continue;
            uint32_t i = uint32_t(std::min(a.index, b.index));
            uint32_t j = uint32_t(std::max(a.index, b.index));
            m_keys.push_back((uint64_t(i) << 32) | j);
        }
    }
    std::sort(m_keys.begin(), m_keys.end());

    m_pairs.resize(m_keys.size());
    m_row_start.assign(m_count + 1, 0);
    for (size_t q = 0; q < m_keys.size(); ++q) {
        m_pairs[q] = int(m_keys[q] & 0xffffffffu);
        ++m_row_start[(m_keys[q] >> 32) + 1];
    }
    for (int k = 0; k < m_count; ++k) m_row_start[k + 1] += m_row_start[k];
}

void BroadPhase::check_moved(int index) {
    if (index < 0 || index >= m_count || m_loose[index]) return;
    Body* b = m_bodies[index];
    if (!b) return;
    Vec2 p = b->position();
    float r = body_radius(b);
    const Vec2& q = m_built_pos[index];
    bool moved = !finite(p) || !std::isfinite(r) || r > m_built_radius[index] ||
                 std::fabs(p.x - q.x) > MARGIN || std::fabs(p.y - q.y) > MARGIN;
    if (!moved) return;
    m_loose[index] = 1;
    m_loose_list.insert(std::upper_bound(m_loose_list.begin(), m_loose_list.end(), index), index);
}

void BroadPhase::clear() {
    m_count = 0;
    m_bodies = nullptr;
    m_entries.clear();
    m_keys.clear();
    m_pairs.clear();
    m_row_start.clear();
    m_built_pos.clear();
    m_built_radius.clear();
    m_loose.clear();
    m_loose_list.clear();
}
